// The shell's message boxes: each opens without a nested event loop (so the receive road is
// never held up by one), and a burst of them never buries the window.
//
// A text already shown in an open box is not opened again: the open box counts the repeats
// ("text（×3）"). At most kMaxDeviceBoxes boxes opened for the device's message frames are
// open at once; further frame texts open nothing, as each of them is already a line in the
// log. Boxes of the station's other reports and of the pages always open.
#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>

#include <vector>

#include "ui/station_events.h"

class MessageBoxes : public QObject {
    Q_OBJECT
public:
    using Origin = StationEvents::MessageOrigin;
    static constexpr int kMaxDeviceBoxes = 3;

    // Boxes are children of `window` and carry its title.
    explicit MessageBoxes(QWidget* window);

    void show(QMessageBox::Icon icon, const QString& text, Origin origin = Origin::Station);

private:
    struct Open {
        QPointer<QMessageBox> box;
        QString text;  // as asked for, without the count
        int shown = 1;
        Origin origin = Origin::Station;
    };
    void forgetClosed();

    QWidget* window_;
    std::vector<Open> open_;
};
