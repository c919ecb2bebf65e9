// Ending the program from outside the window: SIGTERM, SIGINT and SIGHUP take the close
// button's path (settings written, running work asked about or stopped), a second signal
// ends at once, and a settings file that cannot be written at the close is reported.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

#include "app/exit_signals.h"
#include "app/main_window.h"
#include "app/program_settings_page.h"
#include "app/status_bar.h"
#include "binup/binup_page.h"
#include "page_lookup.h"
#include "protocol/frame.h"
#include "protocol/station.h"
#include "qt_test_support.h"
#include "sim/simulator.h"
#include "ui/radio_group.h"
#include "window_rig.h"

using namespace zyr::test;

namespace {

// Standard error of this process, caught in a file while the object lives.
class StderrCatcher {
public:
    StderrCatcher() {
        EXPECT_TRUE(file_.open());
        std::fflush(stderr);
        saved_ = dup(2);
        dup2(file_.handle(), 2);
    }
    ~StderrCatcher() { restore(); }
    QString text() {
        restore();
        file_.seek(0);
        return QString::fromUtf8(file_.readAll());
    }

private:
    void restore() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, 2);
        ::close(saved_);
        saved_ = -1;
    }
    QTemporaryFile file_;
    int saved_ = -1;
};

// True once the process has a handler of its own for `signo` (its SigCgt mask in /proc).
bool catchesSignal(qint64 pid, int signo) {
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return false;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("SigCgt:")) {
            bool ok = false;
            const qulonglong mask = line.mid(7).trimmed().toULongLong(&ok, 16);
            return ok && (mask >> (signo - 1) & 1U) != 0;
        }
    return false;
}

class Exit : public ::testing::Test {
protected:
    QTemporaryDir dir;
};

TEST_F(Exit, EachSignalEndsTheProgramThroughItsCloseAndWritesTheSettings) {
    for (const int signo : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signo);
        QTemporaryDir data;
        QProcess p;
        p.start(QStringLiteral(ZYRGS_BIN), {QStringLiteral("-fast"), QStringLiteral("--data-dir"), data.path()});
        ASSERT_TRUE(p.waitForStarted());
        ASSERT_TRUE(waitUntil([&] { return catchesSignal(p.processId(), signo); }, 20000));
        ::kill(static_cast<pid_t>(p.processId()), signo);
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0);
        EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError())
                        .contains(QStringLiteral("收到%1：关闭地面站").arg(ExitSignals::name(signo))));
        // The close path wrote the main settings file and the pages' files.
        EXPECT_TRUE(QFile::exists(data.filePath(QStringLiteral("MainSet.INI"))));
    }
}

TEST(StartArguments, AnUnknownOptionIsAnErrorWithTheUsageAndStatus2) {
    for (const QStringList& args :
         {QStringList{"--bogus"}, QStringList{"-platform", "xcb", "--demo", "-fast"}, QStringList{"--replay"}}) {
        QProcess p;
        p.start(QStringLiteral(ZYRGS_BIN), args);
        ASSERT_TRUE(p.waitForFinished(30000)) << args.join(' ').toStdString();
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 2) << args.join(' ').toStdString();
        const QString err = QString::fromUtf8(p.readAllStandardError());
        EXPECT_TRUE(err.contains(QStringLiteral("Usage: zyrgs"))) << err.toStdString();
    }
}

TEST(ExitSignalsDeath, ASecondSignalEndsAtOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ExitSignals s;
            if (!s.installed()) std::_Exit(1);
            std::raise(SIGTERM);  // handled: waits for the event loop
            std::raise(SIGTERM);  // ends the process
            std::_Exit(2);
        },
        ::testing::ExitedWithCode(128 + SIGTERM), "");
}

TEST_F(Exit, RunningWorkIsAskedAboutOnScreenAndStoppedWhenNobodyCanAnswer) {
    zyr::sim::SimConfig cfg;
    cfg.rateHz = 0;
    cfg.ignoreImageFrame = 1;  // the upgrade waits on its first frame
    zyr::sim::Simulator sim(cfg);
    ASSERT_TRUE(sim.startUdp(0));
    std::unique_ptr<TForm_main> w = openMainWindow(dir.path(), {QStringLiteral("-fast")});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    ProgramSettingsPage* c = w->settingsPage();
    c->rdg_linkmode->setItemIndex(2);
    const int ip[4] = {127, 0, 0, 1};
    for (int i = 0; i < 4; ++i) c->nbe_socket1_ip[i]->setValue(ip[i]);
    c->nbe_socket1_host_port->setValue(sim.udpPort());
    c->nbe_socket1_local_port->setValue(0);
    QTest::mouseClick(w->statusBar()->btn_link, Qt::LeftButton);
    ASSERT_TRUE(w->station().Link_OK.load());
    livePage<TForm_binup>()->setUpgradeTiming({std::chrono::milliseconds(500), 3, std::chrono::seconds(10),
                                               std::chrono::seconds(600), 8, std::chrono::seconds(5)});
    livePage<TForm_binup>()->LoadBinStream(QByteArray(500, '\x5a'), QStringLiteral("image.bin"));
    livePage<TForm_binup>()->btn_link->click();
    ASSERT_TRUE(waitUntil([&] {
        return sim.withDevice([](zyr::sim::SimDevice& d) { return d.framesReceived[zyr::host::IAP_DATA]; }) > 0;
    }));

    // On screen, a signal gets the close button's question; "No" keeps everything going.
    StderrCatcher err;
    EXPECT_FALSE(w->closeOnRequest(QStringLiteral("收到SIGTERM"), true));
    ASSERT_TRUE(waitUntil([&] { return w->closeQuestion() && w->closeQuestion()->isVisible(); }));
    w->closeQuestion()->button(QMessageBox::No)->click();
    ASSERT_TRUE(waitUntil([&] { return !w->closeQuestion(); }));
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(livePage<TForm_binup>()->upgradeRunning());

    // The session ends: nobody can answer, so the upgrade stops and the window closes.
    EXPECT_TRUE(w->closeOnRequest(QStringLiteral("桌面会话结束"), false));
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(waitUntil([&] { return !livePage<TForm_binup>()->upgradeRunning(); }));
    const QString said = err.text();
    EXPECT_TRUE(said.contains(QStringLiteral("收到SIGTERM：关闭地面站")));
    EXPECT_TRUE(said.contains(QStringLiteral("关闭地面站：已停止固件升级")));
    EXPECT_TRUE(w->logPane()->toPlainText().contains(QStringLiteral("关闭地面站：已停止固件升级")));
}

TEST_F(Exit, ASettingsFileThatCannotBeWrittenIsReportedBeforeTheWindowGoes) {
    // A folder where the settings file should be: no save can replace it.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("MainSet.INI")));
    const QString path = QDir::toNativeSeparators(dir.filePath(QStringLiteral("MainSet.INI")));

    // The close button: the report waits for its OK.
    {
        std::unique_ptr<TForm_main> w = openMainWindow(dir.path(), {QStringLiteral("-fast")});
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        QString shown;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || box->objectName() != QLatin1String("saveFailureBox")) return;
            shown = box->text();
            box->button(QMessageBox::Ok)->click();
        });
        poll.start(10);
        StderrCatcher err;
        EXPECT_TRUE(w->close());
        EXPECT_TRUE(shown.contains(path)) << shown.toStdString();
        EXPECT_TRUE(err.text().contains(path));
    }
    // A signal: the report closes itself, so the program still ends.
    {
        std::unique_ptr<TForm_main> w = openMainWindow(dir.path(), {QStringLiteral("-fast")});
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        w->setUnattendedReportMs(20);
        StderrCatcher err;
        EXPECT_TRUE(w->closeOnRequest(QStringLiteral("收到SIGTERM"), true));
        EXPECT_FALSE(w->isVisible());
        EXPECT_TRUE(err.text().contains(path));
    }
}

}  // namespace
