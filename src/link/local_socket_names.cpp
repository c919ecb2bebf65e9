#include "link/local_socket_names.h"

#include <QDir>
#include <QFile>
#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

namespace zyr {

namespace {

#ifdef Q_OS_UNIX
// A real folder (lstat: a symbolic link is not followed) that belongs to `uid` and that no
// one else may enter or list. Empty when it is fit, else why not.
QString folderProblem(const QString& path, unsigned uid, bool exactly0700) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("无法检查 %1：%2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    if (S_ISLNK(st.st_mode)) return QStringLiteral("%1 是符号链接").arg(path);
    if (!S_ISDIR(st.st_mode)) return QStringLiteral("%1 不是文件夹").arg(path);
    if (st.st_uid != uid) return QStringLiteral("%1 不属于当前用户").arg(path);
    const auto mode = st.st_mode & 07777;
    if (exactly0700 ? mode != 0700 : (mode & 077) != 0)
        return QStringLiteral("%1 的权限为 %2，应为 700").arg(path).arg(mode, 3, 8, QLatin1Char('0'));
    return {};
}
#endif

}  // namespace

PrivateSocketFolder privateSocketFolder(const QString& runtimeDir, const QString& tempDir, unsigned uid) {
#ifdef Q_OS_UNIX
    if (!runtimeDir.isEmpty() && QDir::isAbsolutePath(runtimeDir) && folderProblem(runtimeDir, uid, false).isEmpty())
        return {QDir::cleanPath(runtimeDir), {}};
    const QString own = QDir(tempDir).filePath(QStringLiteral("zyrgs-%1").arg(uid));
    // mkdir never follows or replaces what is there; whatever exists is then checked.
    const QByteArray ownName = QFile::encodeName(own);
    if (::mkdir(ownName.constData(), 0700) == 0) {
        ::chmod(ownName.constData(), 0700);  // a strict umask may have taken bits away
    } else if (errno != EEXIST) {
        return {{}, QStringLiteral("无法创建 %1：%2").arg(own, QString::fromLocal8Bit(std::strerror(errno)))};
    }
    if (const QString problem = folderProblem(own, uid, true); !problem.isEmpty()) return {{}, problem};
    return {own, {}};
#else
    Q_UNUSED(runtimeDir);
    Q_UNUSED(tempDir);
    Q_UNUSED(uid);
    return {QStringLiteral("."), {}};
#endif
}

PrivateSocketFolder privateSocketFolder() {
#ifdef Q_OS_UNIX
    return privateSocketFolder(qEnvironmentVariable("XDG_RUNTIME_DIR"), QDir::tempPath(), unsigned(::getuid()));
#else
    return privateSocketFolder({}, {}, 0);
#endif
}

QString localSocketPath(const QString& name) {
#ifdef Q_OS_UNIX
    if (name.contains(QLatin1Char('/'))) return name;
    const PrivateSocketFolder folder = privateSocketFolder();
    return folder.ok() ? QDir(folder.path).filePath(name) : QString();
#else
    return name;
#endif
}

QString localSocketProblem() {
#ifdef Q_OS_UNIX
    return privateSocketFolder().error;
#else
    return {};
#endif
}

}  // namespace zyr
