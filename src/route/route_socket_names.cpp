#include "route/route_socket_names.h"

#include <QDir>
#include <QFileInfo>
#include <QtGlobal>

namespace zyr::route {

QString socketName(const QString& base) {
#ifdef Q_OS_UNIX
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) {
        const QFileInfo dir(runtime);
        // Only a folder that is ours alone hides the sockets from other users.
        if (dir.isDir() && dir.isWritable() &&
            (dir.permissions() & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                                  QFileDevice::WriteOther)) == 0)
            return QDir(runtime).filePath(base);
    }
#endif
    return base;
}

}  // namespace zyr::route
