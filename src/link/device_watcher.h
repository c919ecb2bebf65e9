// Tells when devices come and go, so the port list can follow and an open serial link
// whose adapter was pulled can be closed.
//
// Linux: device nodes appear in and vanish from /dev (and the by-id links in
// /dev/serial/by-id) as the kernel and udev add and remove them. A QFileSystemWatcher
// (inotify) on those folders reports each change at once; a light re-scan of the same
// folders every few seconds catches what inotify cannot see (a by-id folder created after
// the watch started, or a /dev that does not support it). A burst of changes from one plug
// is reported once. No library beyond Qt Core is needed.
//
// Windows: the same signal would come from the system's device notification: register the
// main window with RegisterDeviceNotification for the COM port and HID interface classes
// (DEV_BROADCAST_DEVICEINTERFACE with GUID_DEVINTERFACE_COMPORT and the HID class GUID),
// receive WM_DEVICECHANGE in a QAbstractNativeEventFilter, and emit devicesChanged() for
// DBT_DEVICEARRIVAL and DBT_DEVICEREMOVECOMPLETE. Nothing above this class changes.
#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QStringList>
#include <QTimer>

namespace zyr {

class DeviceWatcher : public QObject {
    Q_OBJECT
public:
    static constexpr int kRescanMs = 2000;
    static constexpr int kSettleMs = 150;  // changes closer than this are one event

    explicit DeviceWatcher(QStringList folders = defaultFolders(), QObject* parent = nullptr);

    // /dev and /dev/serial/by-id.
    static QStringList defaultFolders();

signals:
    void devicesChanged();

private:
    void check();
    void watchFolders();
    QStringList snapshot() const;

    QStringList folders_;
    QFileSystemWatcher watcher_;
    QTimer settle_;
    QTimer rescan_;
    QStringList last_;
};

}  // namespace zyr
