// The private folder of the local sockets: the runtime folder when it is private, otherwise
// a 0700 folder of our own in the temporary folder; anything that another user could have
// prepared there is refused with the reason.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "link/local_socket_names.h"

using namespace zyr;

namespace {

mode_t modeOf(const QString& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st.st_mode & 07777;
}

void makeFolder(const QString& path, mode_t mode) {
    ASSERT_EQ(::mkdir(QFile::encodeName(path).constData(), mode), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

class LocalSocketNames : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        ASSERT_TRUE(runtime.isValid());
        uid = unsigned(::getuid());
        savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        savedTmp = qgetenv("TMPDIR");
    }
    void TearDown() override {
        restore("XDG_RUNTIME_DIR", savedRuntime);
        restore("TMPDIR", savedTmp);
    }
    static void restore(const char* name, const QByteArray& value) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    QString own(unsigned u) const { return tmp.filePath(QStringLiteral("zyrgs-%1").arg(u)); }

    QTemporaryDir tmp;
    QTemporaryDir runtime;  // made with mode 0700
    unsigned uid = 0;
    QByteArray savedRuntime, savedTmp;
};

TEST_F(LocalSocketNames, APrivateRuntimeFolderHoldsTheSocketsAndTheServerListensThere) {
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    const QString path = localSocketPath(QStringLiteral("Zyr_p_cam"));
    EXPECT_EQ(path, QDir(runtime.path()).filePath(QStringLiteral("Zyr_p_cam")));
    EXPECT_FALSE(QFileInfo::exists(own(uid))) << "nothing is made in the temporary folder";

    QLocalServer server;
    server.setSocketOptions(QLocalServer::UserAccessOption);
    ASSERT_TRUE(server.listen(path)) << server.errorString().toStdString();
    EXPECT_EQ(modeOf(path) & 077, 0u) << "only the user may connect";

    // A name that is a path already is kept: a companion given a full path on its command
    // line uses it as it is.
    EXPECT_EQ(localSocketPath(QStringLiteral("/some/where/x.sock")), QStringLiteral("/some/where/x.sock"));
}

TEST_F(LocalSocketNames, WithoutAUsableRuntimeFolderAPrivateFolderIsMadeInTheTemporaryFolder) {
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    // Unset, relative, open to others, or not there at all: all lead to the own folder.
    ASSERT_EQ(::chmod(QFile::encodeName(runtime.path()).constData(), 0755), 0);
    const QString missing = tmp.filePath(QStringLiteral("no-such-folder"));
    for (const QByteArray& value :
         {QByteArray(), QByteArray("relative"), QFile::encodeName(runtime.path()), QFile::encodeName(missing)}) {
        SCOPED_TRACE(value.toStdString());
        restore("XDG_RUNTIME_DIR", value);
        const mode_t mask = ::umask(0077 ^ 0777);  // the folder is 0700 whatever the umask
        const QString path = localSocketPath(QStringLiteral("Zyr_p_swj_dmz"));
        ::umask(mask);
        EXPECT_EQ(path, QDir(own(uid)).filePath(QStringLiteral("Zyr_p_swj_dmz")));
        EXPECT_EQ(modeOf(own(uid)), 0700u);
        EXPECT_TRUE(localSocketProblem().isEmpty());
    }
}

TEST_F(LocalSocketNames, AFolderSomeoneElseCouldHavePreparedIsRefusedWithTheReason) {
    QTemporaryDir elsewhere;
    struct Case {
        const char* what;
        std::function<void(const QString& at)> prepare;
        unsigned owner;  // the user the folder must belong to
        const char* reason;
    };
    const Case cases[] = {
        {"open to others", [](const QString& at) { makeFolder(at, 0755); }, uid, "权限为 755"},
        {"group may enter", [](const QString& at) { makeFolder(at, 0710); }, uid, "权限为 710"},
        {"another user's", [](const QString& at) { makeFolder(at, 0700); }, uid + 1, "不属于当前用户"},
        {"a symbolic link", [&](const QString& at) { ASSERT_TRUE(QFile::link(elsewhere.path(), at)); }, uid,
         "符号链接"},
        {"a file",
         [](const QString& at) {
             QFile f(at);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         },
         uid, "不是文件夹"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir t;
        const QString at = QDir(t.path()).filePath(QStringLiteral("zyrgs-%1").arg(c.owner));
        c.prepare(at);
        const PrivateSocketFolder f = privateSocketFolder({}, t.path(), c.owner);
        EXPECT_FALSE(f.ok());
        EXPECT_TRUE(f.error.contains(QString::fromUtf8(c.reason))) << f.error.toStdString();
        EXPECT_TRUE(f.error.contains(at)) << f.error.toStdString();
    }
    // A runtime folder of another user is passed over, not used.
    const PrivateSocketFolder f = privateSocketFolder(runtime.path(), tmp.path(), uid + 1);
    EXPECT_NE(f.path, runtime.path());

    // The link sees the refusal: no name, and the reason.
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    makeFolder(own(uid), 0777);
    EXPECT_TRUE(localSocketPath(QStringLiteral("Zyr_p_cam")).isEmpty());
    EXPECT_TRUE(localSocketProblem().contains(own(uid)));
}

}  // namespace
