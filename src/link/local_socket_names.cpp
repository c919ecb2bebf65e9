#include "link/local_socket_names.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QtGlobal>

#include <cerrno>
#include <cstring>

#include "ui/platform.h"

namespace zyr {

namespace {

#ifdef Q_OS_UNIX
// A real folder (a symbolic link is not followed) that belongs to `uid` and that no one
// else may enter or list. Empty when it is fit, else why not.
QString folderProblem(const QString& path, unsigned uid, bool exactly0700) {
    const platform::FolderFacts f = platform::folderFacts(QFile::encodeName(path).toStdString());
    if (!f.exists)
        return QCoreApplication::translate("LocalSocketNames", "无法检查 %1：%2")
            .arg(path, QString::fromLocal8Bit(std::strerror(ENOENT)));
    if (!f.error.empty())
        return QCoreApplication::translate("LocalSocketNames", "无法检查 %1：%2")
            .arg(path, QString::fromLocal8Bit(f.error.c_str()));
    if (f.isLink) return QCoreApplication::translate("LocalSocketNames", "%1 是符号链接").arg(path);
    if (!f.isFolder) return QCoreApplication::translate("LocalSocketNames", "%1 不是文件夹").arg(path);
    if (f.owner != uid) return QCoreApplication::translate("LocalSocketNames", "%1 不属于当前用户").arg(path);
    if (exactly0700 ? f.mode != 0700 : (f.mode & 077) != 0)
        return QCoreApplication::translate("LocalSocketNames", "%1 的权限为 %2，应为 700")
            .arg(path)
            .arg(f.mode, 3, 8, QLatin1Char('0'));
    return {};
}
#endif

}  // namespace

PrivateSocketFolder privateSocketFolder(const QString& runtimeDir, const QString& tempDir, unsigned uid) {
#ifdef Q_OS_UNIX
    if (!runtimeDir.isEmpty() && QDir::isAbsolutePath(runtimeDir) && folderProblem(runtimeDir, uid, false).isEmpty())
        return {QDir::cleanPath(runtimeDir), {}};
    const QString own = QDir(tempDir).filePath(QStringLiteral("zyrgs-%1").arg(uid));
    // Never follows or replaces what is there; whatever exists is then checked.
    bool existed = false;
    std::string error;
    if (!platform::makePrivateFolder(QFile::encodeName(own).toStdString(), existed, error))
        return {{},
                QCoreApplication::translate("LocalSocketNames", "无法创建 %1：%2")
                    .arg(own, QString::fromLocal8Bit(error.c_str()))};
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
    return privateSocketFolder(qEnvironmentVariable("XDG_RUNTIME_DIR"), QDir::tempPath(), platform::currentUserId());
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

LocalListen listenLocal(QLocalServer& server, const QString& name) {
    LocalListen r;
    if (name.isEmpty()) {
        r.error = static_cast<int>(QAbstractSocket::SocketAccessError);
        r.reason = localSocketProblem();
        return r;
    }
    QLocalSocket probe;
    probe.connectToServer(name);
    const bool live = probe.waitForConnected(kLocalConnectTimeoutMs);
    probe.abort();
    if (live) {
        r.inUse = true;
        r.error = static_cast<int>(QAbstractSocket::AddressInUseError);
        return r;
    }
    QLocalServer::removeServer(name);
    server.setSocketOptions(QLocalServer::UserAccessOption);
    if (server.listen(name)) {
        r.ok = true;
        return r;
    }
    r.error = static_cast<int>(server.serverError());
    r.reason = server.errorString();
    return r;
}

}  // namespace zyr
