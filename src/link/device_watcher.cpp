/*
 * Compares sorted listings of the watched folders and emits devicesChanged when they differ.
 * Folder notifications reach check() through the settle timer, the periodic timer calls it
 * directly, and both share last_ as the baseline.
 */
#include "link/device_watcher.h"

#include <QDir>
#include <QFileInfo>

namespace zyr {

QStringList DeviceWatcher::defaultFolders() { return {QStringLiteral("/dev"), QStringLiteral("/dev/serial/by-id")}; }

DeviceWatcher::DeviceWatcher(QStringList folders, QObject* parent) : QObject(parent), folders_(std::move(folders)) {
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    connect(&settle_, &QTimer::timeout, this, &DeviceWatcher::check);
    // Each notification restarts the timer: changes at 0, 100 and 200 ms lead to one check at 350
    // ms.
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { settle_.start(); });
    rescan_.setInterval(kRescanMs);
    connect(&rescan_, &QTimer::timeout, this, &DeviceWatcher::check);
    rescan_.start();
    watchFolders();
    // Taken at construction so that devices already present are not reported as a change.
    last_ = snapshot();
}

void DeviceWatcher::watchFolders() {
    // Folders that appeared since the last look are watched from now on.
    const QStringList watched = watcher_.directories();
    for (const QString& folder : folders_)
        if (!watched.contains(folder) && QFileInfo(folder).isDir()) watcher_.addPath(folder);
}

QStringList DeviceWatcher::snapshot() const {
    QStringList all;
    for (const QString& folder : folders_) {
        const QDir dir(folder);
        if (!dir.exists()) continue;
        // QDir::System is needed to list device nodes; sorting by name makes two listings
        // comparable.
        for (const QString& name : dir.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name))
            all << folder + QLatin1Char('/') + name;
    }
    return all;
}

void DeviceWatcher::check() {
    watchFolders();
    QStringList now = snapshot();
    if (now == last_) return;
    last_ = std::move(now);
    emit devicesChanged();
}

}  // namespace zyr
