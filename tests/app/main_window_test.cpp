// The main window as a user meets it, under Xvfb with a temporary data folder: first start,
// settings file, start-up options, the link button against the simulator, the status bar,
// the banner, the clear button and floating pages.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QThread>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <vector>

#include "app/main_settings.h"
#include "app/main_window.h"
#include "app/marquee_label.h"
#include "app/page_frame.h"
#include "app/page_table.h"
#include "app/program_settings_page.h"
#include "app/start_options.h"
#include "app/status_bar.h"
#include "app/status_icons.h"
#include "app/title_bar.h"
#include "binup/binup_page.h"
#include "excel/excel_page.h"
#include "mavlink/mavlink_page.h"
#include "page_lookup.h"
#include "protocol/command_sender.h"
#include "protocol/frame.h"
#include "protocol/station.h"
#include "qt_test_support.h"
#include "screenshot.h"
#include "sim/simulator.h"
#include "state/state_page.h"
#include "terminal/rx1_page.h"
#include "terminal/rx2_page.h"
#include "ui/on_off_slider.h"
#include "ui/page_form.h"
#include "ui/radio_group.h"
#include "ui/station_events.h"
#include "window_rig.h"

using namespace zyr::test;

namespace {

// Every test gets its own temporary data folder. The window is declared after the folder and is
// therefore destroyed first, so it never outlives the files it works with.
class MainWindow : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::unique_ptr<TForm_main> w;

    // Builds and shows the window, with mainSet as the stored settings text. A failed assertion
    // here leaves this helper but not the calling test. Call closeWindow before opening again: the
    // new window is built before the assignment releases an old one.
    void open(QStringList args = {}, const QByteArray& mainSet = {}) {
        w = zyr::test::openMainWindow(dir.path(), args, mainSet);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    }
    // Goes through the normal close path before destroying the window. Tests that check the
    // settings file read it after this.
    void closeWindow() {
        w->close();
        w.reset();
    }
    // Gives an empty string for a file that is missing as well as for one that is empty. The file
    // is read without text translation, so the carriage returns stay and can be compared.
    QString mainSetText() {
        QFile f(dir.filePath(QStringLiteral("MainSet.INI")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

// "界面语言" shows the stored choice and writes it back; an unknown one reads as 中文.
TEST_F(MainWindow, TheLanguageChoiceIsKeptInTheSettingsFile) {
    open({QStringLiteral("-fast")}, "[UI]\r\nLanguage=system\r\n");
    EXPECT_EQ(w->settingsPage()->cbb_language->currentText(), QStringLiteral("跟随系统"));
    closeWindow();
    EXPECT_TRUE(mainSetText().contains(QStringLiteral("[UI]\r\nLanguage=system\r\n"))) << mainSetText().toStdString();

    QFile::remove(dir.filePath(QStringLiteral("MainSet.INI")));
    open({QStringLiteral("-fast")}, "[UI]\r\nLanguage=fr\r\n");
    ProgramSettingsPage* c = w->settingsPage();
    EXPECT_EQ(c->cbb_language->currentText(), QStringLiteral("中文"));
    c->cbb_language->setCurrentIndex(c->cbb_language->findText(QStringLiteral("English")));
    closeWindow();
    EXPECT_TRUE(mainSetText().contains(QStringLiteral("[UI]\r\nLanguage=en\r\n"))) << mainSetText().toStdString();
}

TEST_F(MainWindow, FirstStartShowsTheFileDefaultsAndWritesThemBack) {
    open({QStringLiteral("-fast")});
    ProgramSettingsPage* c = w->settingsPage();
    EXPECT_EQ(c->rdg_linkmode->itemText(), "COM");
    EXPECT_EQ(c->cbb_baud->currentText(), "1200");
    for (auto* octet : c->nbe_socket1_ip) EXPECT_EQ(octet->value(), 255);
    EXPECT_EQ(c->nbe_socket1_host_port->value(), 0);
    EXPECT_EQ(c->nbe_socket1_local_port->value(), 0);
    EXPECT_TRUE(c->sSlider_datasumcheck->position());
    EXPECT_FALSE(c->sSlider_mavlink->position());
    EXPECT_EQ(c->rgp_3dmx->itemText(), QStringLiteral("模型1"));
    // The pages exist, in their tabs, with the state page showing.
    ASSERT_NE(livePage<TForm_rx1>(), nullptr);
    EXPECT_EQ(w->pageControl()->currentWidget()->objectName(), "TabSheet_state");
    EXPECT_EQ(w->otherFunControl()->currentWidget()->objectName(), "TabSheet_radiolocation");
    EXPECT_EQ(w->logPane()->toPlainText().split('\n').first(), QStringLiteral("欢迎使用ZYR科创地面站！"));
    saveScreenshot(w.get(), QStringLiteral("main_window_first_start"));
    closeWindow();
    EXPECT_EQ(mainSetText().toStdString(),
              "[LINK]\r\nMode=0\r\n[COM_SET]\r\nCOM_Baud=0\r\n[TCP_SET]\r\nIP_1=255\r\nIP_2=255\r\nIP_3=255\r\n"
              "IP_4=255\r\nHost_Port=0\r\nLocal_Port=0\r\n[UDP_SET]\r\nIP_1=255\r\nIP_2=255\r\nIP_3=255\r\n"
              "IP_4=255\r\nPort=0\r\n[Data_Check]\r\nEnable=1\r\n[MAVLINK]\r\nEnable=0\r\n[3D]\r\nModel=0\r\n"
              "[RAW_DATA]\r\nRecord=0\r\n[UI]\r\nLanguage=zh\r\n");
}

TEST_F(MainWindow, StoredValuesAreAppliedAndClamped) {
    open({QStringLiteral("-fast")},
         "[LINK]\r\nMode=9\r\n[COM_SET]\r\nCOM_Baud=4\r\n[TCP_SET]\r\nIP_1=300\r\nIP_2=0\r\nIP_3=7\r\nIP_4=1\r\n"
         "Host_Port=70000\r\nLocal_Port=9001\r\n[MAVLINK]\r\nEnable=1\r\n[3D]\r\nModel=1\r\n");
    ProgramSettingsPage* c = w->settingsPage();
    EXPECT_EQ(c->rdg_linkmode->itemIndex(), 3);
    EXPECT_EQ(c->cbb_baud->currentText(), "115200");
    EXPECT_EQ(c->nbe_socket1_ip[0]->value(), 255);
    EXPECT_EQ(c->nbe_socket1_ip[2]->value(), 7);
    EXPECT_EQ(c->nbe_socket1_host_port->value(), 65535);
    EXPECT_EQ(c->nbe_socket1_local_port->value(), 9001);
    // MAVLink Enable=1 switches the monitor on during start-up.
    EXPECT_TRUE(c->sSlider_mavlink->position());
    EXPECT_TRUE(w->station().options.sSlider_mavlink);
    EXPECT_TRUE(livePage<TForm_mavlink>()->tmr_mavlink->isActive());
    c->sSlider_mavlink->setPosition(false);
    EXPECT_FALSE(livePage<TForm_mavlink>()->tmr_mavlink->isActive());
    c->sSlider_mavlink->setPosition(true);
    EXPECT_EQ(c->rgp_3dmx->itemIndex(), 1);
}

TEST(StartOptions, FastIsTheExactFirstArgument) {
    struct Case {
        QStringList args;
        bool fast;
    };
    // The comparison is case-sensitive and looks at the first argument alone, so "-fast" after
    // "--demo" has no effect while "-fast" before it does.
    const Case cases[] = {{{"-fast"}, true},           {{"-FAST"}, false},
                          {{"-Fast"}, false},          {{"--demo", "-fast"}, false},
                          {{"-fast", "--demo"}, true}, {{}, false}};
    for (const Case& c : cases)
        EXPECT_EQ(zyr::app::parseStartOptions(c.args, {}).fast, c.fast) << c.args.join(' ').toStdString();
    // The option on the command line wins over the folder passed as second argument, which serves
    // when the option is absent. An option without its value is reported in problem.
    EXPECT_EQ(zyr::app::parseStartOptions({"--data-dir", "/x"}, "/env").dataDir, "/x");
    EXPECT_EQ(zyr::app::parseStartOptions({}, "/env").dataDir, "/env");
    EXPECT_FALSE(zyr::app::parseStartOptions({"--data-dir"}, {}).problem.isEmpty());
}

TEST(StartOptions, QuitAfterTakesMillisecondsFromZero) {
    struct Case {
        QStringList args;
        int quitAfterMs;
        bool problem;
    };
    // -1 means that no automatic quit is set, and it is also what remains after a bad value;
    // problem tells the two apart. 0 is a valid time. The value may follow as its own argument or
    // after an equals sign.
    const Case cases[] = {{{}, -1, false},
                          {{"--demo", "--quit-after-ms", "1500"}, 1500, false},
                          {{"--quit-after-ms=0"}, 0, false},
                          {{"--quit-after-ms"}, -1, true},
                          {{"--quit-after-ms", "-5"}, -1, true},
                          {{"--quit-after-ms=soon"}, -1, true}};
    for (const Case& c : cases) {
        const zyr::app::StartOptions o = zyr::app::parseStartOptions(c.args, {});
        EXPECT_EQ(o.quitAfterMs, c.quitAfterMs) << c.args.join(' ').toStdString();
        EXPECT_EQ(!o.problem.isEmpty(), c.problem) << c.args.join(' ').toStdString();
    }
    EXPECT_TRUE(zyr::app::parseStartOptions({"--demo", "--version"}, {}).version);
    EXPECT_TRUE(zyr::app::parseStartOptions({"-h"}, {}).help);
}

// --lang takes zh, en or system; the start's language is the option, else the stored choice.
TEST(StartOptions, LangOverridesTheStoredLanguageForOneStart) {
    struct Case {
        QStringList args;
        const char* language;
        bool problem;
    };
    const Case cases[] = {{{}, "", false},
                          {{"--lang", "en"}, "en", false},
                          {{"-fast", "--lang=zh"}, "zh", false},
                          {{"--lang", "system"}, "system", false},
                          {{"--lang", "de"}, "de", true},
                          {{"--lang", "EN"}, "EN", true},
                          {{"--lang"}, "", true}};
    for (const Case& c : cases) {
        const zyr::app::StartOptions o = zyr::app::parseStartOptions(c.args, {});
        EXPECT_EQ(!o.problem.isEmpty(), c.problem) << c.args.join(' ').toStdString();
        if (!c.problem) {
            EXPECT_EQ(o.language, QLatin1String(c.language)) << c.args.join(' ').toStdString();
        }
    }
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("MainSet.INI"));
    EXPECT_EQ(main_settings::languageForStart({}, dir.path()), "zh");  // no file
    auto store = [&](const QByteArray& text) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    store("[UI]\r\nLanguage=en\r\n");
    EXPECT_EQ(main_settings::languageForStart({}, dir.path()), "en");
    EXPECT_EQ(main_settings::languageForStart(QStringLiteral("zh"), dir.path()), "zh");
    store("[UI]\r\nLanguage=fr\r\n");
    EXPECT_EQ(main_settings::languageForStart({}, dir.path()), "zh");
}

TEST(StartOptions, AnythingNotUnderstoodIsAProblem) {
    struct Case {
        QStringList args;
        bool problem;
    };
    const Case cases[] = {{{"--demo", "--replay=a.zyrcap", "--data-dir=/d"}, false},
                          {{"-fast", "--data-dir", "/d", "--quit-after-ms", "5"}, false},
                          {{"--demo", "-fast"}, true},
                          {{"-FAST"}, true},
                          {{"--bogus"}, true},
                          {{"-x"}, true},
                          {{"stray.zyrcap"}, true},
                          {{"--replay"}, true}};
    for (const Case& c : cases)
        EXPECT_EQ(!zyr::app::parseStartOptions(c.args, {}).problem.isEmpty(), c.problem)
            << c.args.join(' ').toStdString();
    EXPECT_EQ(zyr::app::parseStartOptions({"--bogus"}, {}).problem.toStdString(), "Unknown option 'bogus'.");
    const zyr::app::StartOptions o = zyr::app::parseStartOptions({"--replay=a.zyrcap", "--data-dir=/d"}, {});
    EXPECT_EQ(o.replayFile, "a.zyrcap");
    EXPECT_EQ(o.dataDir, "/d");
    // Qt's own options are the application object's business, with or without a value.
    EXPECT_EQ(zyr::app::withoutQtArguments({"-platform", "offscreen", "--demo", "-style=fusion", "-reverse", "-fast"}),
              QStringList({"--demo", "-fast"}));
}

// (Which spellings count as "-fast" is the start options' test; a command line they refuse
// never reaches a window, as zyrgs ends with the usage first.)
TEST_F(MainWindow, FastSkipsTheStatusRefreshAndAFullStartDoesNot) {
    open({QStringLiteral("-fast")});
    EXPECT_FALSE(w->statusTimer()->isActive());
    EXPECT_EQ(w->logPane()->blockCount(), 4);  // pages, settings and welcome lines are there
    closeWindow();
    open();
    EXPECT_TRUE(w->statusTimer()->isActive());
    // A second show creates nothing new.
    TForm_rx1* pages = livePage<TForm_rx1>();
    w->hide();
    w->show();
    EXPECT_EQ(livePage<TForm_rx1>(), pages);
    EXPECT_EQ(w->logPane()->blockCount(), 4);
}

TEST_F(MainWindow, LinkButtonOpensUdpToTheSimulatorAndTheStatusBarFollows) {
    zyr::sim::Simulator sim;
    // Port 0 lets the system pick a free port, so the test does not depend on a fixed one being
    // available. udpPort() below returns the number really in use.
    ASSERT_TRUE(sim.startUdp(0));
    open({QStringLiteral("-fast")});
    ProgramSettingsPage* c = w->settingsPage();
    // Index 2 selects UDP, which takes its address and ports from the same nbe_socket1 fields.
    c->rdg_linkmode->setItemIndex(2);
    const int ip[4] = {127, 0, 0, 1};
    for (int i = 0; i < 4; ++i) c->nbe_socket1_ip[i]->setValue(ip[i]);
    c->nbe_socket1_host_port->setValue(sim.udpPort());
    c->nbe_socket1_local_port->setValue(0);
    StatusBar* bar = w->statusBar();
    QTest::mouseClick(bar->btn_link, Qt::LeftButton);
    EXPECT_EQ(bar->btn_link->text(), QStringLiteral("断开连接"));
    // The connection settings are locked while the link is open and released again when it closes,
    // as checked at the end.
    EXPECT_FALSE(c->gpb_linkset->isEnabled());
    EXPECT_TRUE(
        bar->RzLabel_linktype->text().startsWith(QStringLiteral("HostIP:127.0.0.1\nHPort:%1").arg(sim.udpPort())))
        << bar->RzLabel_linktype->text().toStdString();
    // The version request went out twice on opening; its answer fills the labels.
    ASSERT_TRUE(waitUntil([&] { return c->lbl_sw_ver->text() == QStringLiteral("软件版本：V3.00"); }));
    EXPECT_EQ(c->lbl_hw_type->text(), QStringLiteral("硬件名称：ZYRVell飞控"));

    zyr::Station& st = w->station();
    // Both conditions need received telemetry, so the status texts below are compared with real
    // values and not with start-up zeros.
    ASSERT_TRUE(waitUntil([&] { return st.snap.PLANE_VOTAGE > 0 && st.RX_Count > 0; }));
    // With "-fast" the status timer is off, so the refresh is called by hand. Ten calls stand for
    // half a second of 50 ms ticks, long enough for the link light to be evaluated.
    for (int i = 0; i < 10; ++i) w->tim_listItems1Timer();
    EXPECT_EQ(bar->RzLabel_rxtx->text(), QStringLiteral("RX:%1\nTX:%2").arg(st.RX_Count).arg(st.TX_Count.load()));
    EXPECT_GE(st.TX_Count.load(), 12);
    EXPECT_EQ(bar->RzGlyphStatus_armed->text(), st.snap.FLY_ARMED ? QStringLiteral("解锁") : QStringLiteral("锁定"));
    EXPECT_EQ(bar->RzGlyphStatus_votage->text(), voltageText(st.snap.PLANE_VOTAGE));
    // Accepts 10.00V to 12.99V, because the simulated voltage need not be the same in each run.
    EXPECT_TRUE(bar->RzGlyphStatus_votage->text().contains(QRegularExpression(QStringLiteral("^1[0-2]\\.\\d\\dV$"))));
    EXPECT_EQ(bar->RzGlyphStatus_sta_link->image(), status_image::LinkActive);
    EXPECT_EQ(bar->RzGlyphStatus_dataerror->image(), status_image::DataGood);
    saveScreenshot(w.get(), QStringLiteral("main_window_linked"));

    QTest::mouseClick(bar->btn_link, Qt::LeftButton);
    EXPECT_EQ(bar->btn_link->text(), QStringLiteral("打开连接"));
    EXPECT_TRUE(c->gpb_linkset->isEnabled());
    // A closed link shows the COM placeholder text even though UDP is still the selected mode.
    EXPECT_EQ(bar->RzLabel_linktype->text(), QStringLiteral("COM:#\nBAUD:#"));
}

TEST_F(MainWindow, StatusBarIs28PixelsWithNothingClippedAndHintsAreBlue) {
    open({QStringLiteral("-fast")});
    StatusBar* bar = w->statusBar();
    ASSERT_TRUE(waitUntil([&] { return bar->isVisible(); }));
    EXPECT_EQ(bar->height(), 28);
    // Every indicator, label and button lies inside the bar and has the height it needs.
    for (QWidget* child : bar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Hidden children are passed over, as their geometry need not have been laid out. Direct
        // children are enough, and they are the ones whose geometry is given in the bar's own
        // coordinates.
        if (!child->isVisible()) continue;
        EXPECT_TRUE(bar->rect().contains(child->geometry())) << child->objectName().toStdString();
        EXPECT_GE(child->height(), child->minimumSizeHint().height()) << child->objectName().toStdString();
    }
    // Tooltip palette and font belong to the whole application, so they are read from QToolTip and
    // not from the bar.
    EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipBase), QColor(0, 128, 255));
    EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipText), QColor(Qt::white));
    EXPECT_TRUE(QToolTip::font().bold());
}

TEST_F(MainWindow, StatusRefreshTexts) {
    open({QStringLiteral("-fast")});
    zyr::Station& st = w->station();
    StatusBar* bar = w->statusBar();
    // Red data-error light from start-up until a valid frame.
    w->tim_listItems1Timer();
    // No frame has been fed in yet, so the light has to be red without any error having occurred.
    EXPECT_EQ(bar->RzGlyphStatus_dataerror->image(), status_image::DataError);
    st.RX_Count = 123;
    st.snap.PLANE_VOTAGE = 12.345f;
    st.snap.FLY_ARMED = true;
    w->tim_listItems1Timer();
    EXPECT_EQ(bar->RzLabel_rxtx->text(), "RX:123\nTX:0");
    // 12.345 held as a float is slightly above that value, about 12.3450003, so two decimals round
    // up to 12.35.
    EXPECT_EQ(bar->RzGlyphStatus_votage->text(), "12.35V");
    EXPECT_EQ(bar->RzGlyphStatus_armed->text(), QStringLiteral("解锁"));
    EXPECT_EQ(bar->RzGlyphStatus_armed->image(), status_image::Armed);
    EXPECT_EQ(voltageText(-1.5f), "-1.50V");
    EXPECT_EQ(voltageText(0.0f), "0.00V");

    // Link light over half-second windows: chunks every 100 ms keep it green; after the
    // last chunk it turns grey at the end of the next window.
    const auto frame = zyr::buildDeviceFrame(zyr::dev::POWER, std::vector<uint8_t>{0x04, 0xD2, 0x00, 0x64});
    // -1 means that the light has not turned grey yet. The loop records the first grey tick alone,
    // counted from the last chunk at tick 20.
    int greyAfterTicks = -1;
    for (int tick = 1; tick <= 40; ++tick) {  // 2 s of 50 ms ticks; data for the first second
        // Data is fed on even ticks, that is every 100 ms, and for the last time on tick 20.
        if (tick <= 20 && tick % 2 == 0) st.DATA_ANL(frame);
        w->tim_listItems1Timer();
        const bool green = bar->RzGlyphStatus_sta_link->image() == status_image::LinkActive;
        // The first ten ticks are not checked, because the first half-second window may not have
        // ended by then.
        if (tick > 10 && tick <= 20) {
            EXPECT_TRUE(green) << tick;
        }
        if (tick > 20 && !green && greyAfterTicks < 0) greyAfterTicks = tick - 20;
    }
    // The window that holds the last chunk still ends green, and the empty one after it ends grey.
    // If a window closes on tick 20, grey comes at tick 30, 500 ms later; if it closes on tick 29,
    // grey comes at tick 39, after 950 ms. A light that never turned grey leaves -1 and fails the
    // lower bound.
    EXPECT_GE(greyAfterTicks * 50, 500);
    EXPECT_LE(greyAfterTicks * 50, 1000);
    EXPECT_EQ(bar->RzGlyphStatus_dataerror->image(), status_image::DataGood);
}

TEST_F(MainWindow, BannerHoldsEachLogLineForFiveSeconds) {
    open({QStringLiteral("-fast")});
    MarqueeLabel* banner = w->titleBar()->RzMarqueeStatus1;
    QTimer* t = w->bannerTimer();
    w->Richedit_AddLine(QStringLiteral("第一行"));
    EXPECT_EQ(banner->caption(), QStringLiteral("第一行"));
    EXPECT_TRUE(t->isActive());
    EXPECT_EQ(t->interval(), 1);
    // The handler is called directly so that the test need not wait. No event loop runs between
    // these calls, so the real timer cannot add a step of its own.
    w->tim_listItems2Timer();  // the 1 ms step: stand still for five seconds
    EXPECT_EQ(banner->scroll(), MarqueeLabel::Scroll::None);
    EXPECT_EQ(t->interval(), 5000);
    EXPECT_TRUE(t->isActive());
    // Two seconds later a second line restarts the cycle from its own arrival.
    w->Richedit_AddLine(QStringLiteral("第二行"));
    EXPECT_EQ(banner->caption(), QStringLiteral("第二行"));
    // The second line replaces the caption at once and puts the interval back to 1 ms, so its own
    // five seconds start afresh instead of using up the rest of the first line's.
    EXPECT_EQ(t->interval(), 1);
    w->tim_listItems2Timer();
    EXPECT_EQ(t->interval(), 5000);
    EXPECT_EQ(banner->caption(), QStringLiteral("第二行"));
    w->tim_listItems2Timer();  // five seconds after the second line
    EXPECT_FALSE(t->isActive());
    EXPECT_EQ(banner->scroll(), MarqueeLabel::Scroll::RightToLeft);
    // When the hold is over the banner moves on to a different text and scrolls, and the timer
    // stays stopped until another line arrives.
    EXPECT_NE(banner->caption(), QStringLiteral("第二行"));
    // Real timers: the 1 ms step runs at once and the hold starts.
    w->Richedit_AddLine(QStringLiteral("第三行"));
    // waitUntil lets events through, so this time the step comes from the timer itself.
    ASSERT_TRUE(waitUntil([&] { return t->interval() == 5000; }, 1000));
    EXPECT_EQ(banner->scroll(), MarqueeLabel::Scroll::None);
}

// A standing alert (a control source lost) is a red line in the log and holds the banner,
// in red, through later log lines, until it is cleared; the lines after it are not red.
TEST_F(MainWindow, AStandingAlertIsARedLineAndHoldsTheBannerUntilCleared) {
    open({QStringLiteral("-fast")});
    MarqueeLabel* banner = w->titleBar()->RzMarqueeStatus1;
    // The ordinary colour is noted before the alert so that its return can be checked at the end.
    const QColor normal = banner->palette().color(QPalette::WindowText);
    const QString alert = QStringLiteral("摇杆已断开！");
    w->setAlert(alert);
    w->Richedit_AddLine(QStringLiteral("之后的一行"));
    // These two steps would start and end the hold of an ordinary line, as in the banner test
    // above. Under an alert they must change neither the text nor the standstill.
    w->tim_listItems2Timer();
    w->tim_listItems2Timer();
    EXPECT_EQ(banner->caption(), alert);
    EXPECT_EQ(banner->scroll(), MarqueeLabel::Scroll::None);
    EXPECT_EQ(banner->palette().color(QPalette::WindowText), QColor(0xd0, 0, 0));
    // Finds the log line with exactly this text and returns the colour of its first piece of text.
    // If no line matches, the colour returned is invalid.
    auto colourOf = [&](const QString& line) {
        for (QTextBlock b = w->logPane()->document()->begin(); b.isValid(); b = b.next())
            if (b.text() == line) return b.begin().fragment().charFormat().foreground().color();
        return QColor();
    };
    EXPECT_EQ(colourOf(alert), QColor(0xd0, 0, 0));
    EXPECT_NE(colourOf(QStringLiteral("之后的一行")), QColor(0xd0, 0, 0)) << "the red does not spread";

    // This call ends the alert. The banner has to go back to scrolling and to its ordinary colour
    // at once, without waiting for a timer step.
    w->setAlert(QString());
    EXPECT_NE(banner->caption(), alert);
    EXPECT_EQ(banner->scroll(), MarqueeLabel::Scroll::RightToLeft);
    EXPECT_EQ(banner->palette().color(QPalette::WindowText), normal);
}

// Closing while an upgrade runs asks first; No keeps the window and the upgrade, Yes stops
// the upgrade, says so and closes.
TEST_F(MainWindow, ClosingDuringAnUpgradeAsksAndStopsItWhenConfirmed) {
    zyr::sim::SimConfig cfg;
    cfg.rateHz = 0;
    cfg.ignoreImageFrame = 1;  // the upgrade waits on its first frame
    zyr::sim::Simulator sim(cfg);
    ASSERT_TRUE(sim.startUdp(0));
    open({QStringLiteral("-fast")});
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

    EXPECT_FALSE(w->close());
    ASSERT_TRUE(waitUntil([&] { return w->closeQuestion() && w->closeQuestion()->isVisible(); }));
    EXPECT_TRUE(w->closeQuestion()->text().startsWith(QStringLiteral("固件升级正在进行")));
    w->closeQuestion()->button(QMessageBox::No)->click();
    ASSERT_TRUE(waitUntil([&] { return !w->closeQuestion(); }));
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(livePage<TForm_binup>()->upgradeRunning());

    EXPECT_FALSE(w->close());
    ASSERT_TRUE(waitUntil([&] { return w->closeQuestion() && w->closeQuestion()->isVisible(); }));
    w->closeQuestion()->button(QMessageBox::Yes)->click();
    ASSERT_TRUE(waitUntil([&] { return !w->isVisible(); }));
    EXPECT_TRUE(waitUntil([&] { return !livePage<TForm_binup>()->upgradeRunning(); }));
    EXPECT_TRUE(w->logPane()->toPlainText().contains(QStringLiteral("关闭地面站：已停止固件升级")));
}

TEST_F(MainWindow, LogLinesFromAnyThreadKeepTheirOrder) {
    open({QStringLiteral("-fast")});
    // Removes the start-up lines so that the count and the indexes below refer to the test's own
    // lines.
    w->logPane()->clear();
    QThread* worker = QThread::create([this] {
        for (int i = 0; i < 200; ++i) w->Richedit_AddLine(QString::number(i));
    });
    worker->start();
    // Waiting this way keeps the window's thread handling events while the worker adds lines. The
    // thread object may be deleted only once the thread has finished.
    ASSERT_TRUE(waitUntil([&] { return worker->isFinished(); }));
    delete worker;
    // Added from the window's own thread after the worker is done. It must still come after the
    // worker's 200 lines, even if some of those are waiting to be delivered.
    w->Richedit_AddLine(QStringLiteral("last"));
    // Gives lines that are still queued the time to reach the pane before its text is read.
    pump(50);
    const QStringList lines = w->logPane()->toPlainText().split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 201);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(lines[i], QString::number(i));
    EXPECT_EQ(lines.last(), "last");
}

TEST_F(MainWindow, LogPaneKeepsTheNewestLinesAndSaysSoOnce) {
    open({QStringLiteral("-fast")});
    w->logPane()->clear();
    w->setLogLineLimit(50);
    const QString note = QStringLiteral("日志超过50行，较早的行已移除。");
    for (int i = 0; i < 60; ++i) w->Richedit_AddLine(QString::number(i));
    QStringList lines = w->logPane()->toPlainText().split('\n');
    // The note about removed lines counts towards the limit: 50 lines in all, the note among them,
    // so 49 are log lines.
    EXPECT_EQ(lines.size(), 50);
    EXPECT_EQ(lines.count(note), 1);
    EXPECT_EQ(lines.last(), QStringLiteral("59"));
    // Later trimming says nothing more: the note scrolls away with the old lines.
    for (int i = 60; i < 160; ++i) w->Richedit_AddLine(QString::number(i));
    lines = w->logPane()->toPlainText().split('\n');
    EXPECT_EQ(lines.size(), 50);
    EXPECT_EQ(lines.count(note), 0);
    // After 160 numbered lines the newest 50 are 110 to 159. The note has left the pane by then
    // and is not repeated.
    EXPECT_EQ(lines.first(), QStringLiteral("110"));
    EXPECT_EQ(lines.last(), QStringLiteral("159"));
}

TEST_F(MainWindow, ClearButtonResetsCountersAndViews) {
    open({QStringLiteral("-fast")});
    zyr::Station& st = w->station();
    st.options.terminalEcho = true;
    st.options.sSlider_funframeshow = true;
    st.DATA_ANL(zyr::buildDeviceFrame(zyr::dev::POWER, std::vector<uint8_t>{0x04, 0xD2, 0x00, 0x64}));
    st.TX_Count = 6;
    w->tim_listItems1Timer();
    EXPECT_EQ(livePage<TForm_rx1>()->edt_rx1->toPlainText(), "AAAA050404D2006497");
    EXPECT_FALSE(livePage<TForm_rx2>()->edt_rx2->toPlainText().isEmpty());
    QTest::mouseClick(w->statusBar()->btn_clear, Qt::LeftButton);
    w->tim_listItems1Timer();
    EXPECT_EQ(w->statusBar()->RzLabel_rxtx->text(), "RX:0\nTX:0");
    EXPECT_TRUE(livePage<TForm_rx1>()->edt_rx1->toPlainText().isEmpty());
    EXPECT_TRUE(livePage<TForm_rx2>()->edt_rx2->toPlainText().isEmpty());
    EXPECT_TRUE(w->logPane()->toPlainText().isEmpty());
    EXPECT_EQ(st.wave.WAVE_XCNT, 0);

    // Bytes that arrived after the last refresh are not lost to the button: the next
    // refresh shows them.
    st.DATA_ANL(std::vector<uint8_t>{0x12, 0x34});
    QTest::mouseClick(w->statusBar()->btn_clear, Qt::LeftButton);
    w->tim_listItems1Timer();
    EXPECT_EQ(livePage<TForm_rx1>()->edt_rx1->toPlainText(), "1234");
}

TEST_F(MainWindow, PagesGoBeforeTheServicesTheyWereBuiltWith) {
    // A page's destructor may use its context (events, command sender): every page, docked or
    // floating, must be gone before the window's events object is.
    open({QStringLiteral("-fast")});
    // A QPointer becomes null when its object is deleted, so pages can be counted as alive or gone
    // without touching freed memory.
    std::vector<QPointer<PageForm>> pages;
    for (const PageRow& row : pageTable()) pages.emplace_back(w->page(QString::fromUtf8(row.objectName)));
    ASSERT_FALSE(pages.empty());
    // The start value -1 tells a handler that never ran apart from one that ran and found no page
    // alive.
    int aliveWhenEventsWent = -1;
    // The handler uses the two locals by reference, so the window has to be destroyed within this
    // test, as the reset below does.
    QObject::connect(&w->events(), &QObject::destroyed, [&] {
        aliveWhenEventsWent =
            static_cast<int>(std::count_if(pages.begin(), pages.end(), [](const auto& p) { return !p.isNull(); }));
    });
    w.reset();
    EXPECT_EQ(aliveWhenEventsWent, 0);
}

TEST_F(MainWindow, FloatedPagesDockBackWhenClosed) {
    open({QStringLiteral("-fast")});
    PageFrame* frame = w->pageControl();
    // Pages that may not float stay put.
    const int excel = frame->indexOf(frame->findChild<QWidget*>(QStringLiteral("TabSheet_excel")));
    w->floatTab(frame, excel);
    EXPECT_FALSE(static_cast<PageForm*>(livePage<TForm_excel>())->isFloating());
    const int stateTab = frame->indexOf(frame->findChild<QWidget*>(QStringLiteral("TabSheet_state")));
    w->floatTab(frame, stateTab);
    ASSERT_TRUE(livePage<TForm_state>()->isFloating());
    EXPECT_EQ(livePage<TForm_state>()->windowTitle(), QStringLiteral("ZYR地面站-飞控状态"));
    // A floated state page keeps refreshing while another tab is shown.
    livePage<TForm_state>()->tim_ui->start();
    frame->setCurrentIndex(0);
    EXPECT_TRUE(livePage<TForm_state>()->tim_ui->isActive());
    EXPECT_TRUE(w->isPageShowing(livePage<TForm_state>()));
    livePage<TForm_state>()->close();
    EXPECT_FALSE(livePage<TForm_state>()->isFloating());
    EXPECT_EQ(PageFrame::sheetPage(frame->widget(stateTab)), livePage<TForm_state>());
    // Docked and hidden: its refresh stops.
    EXPECT_FALSE(livePage<TForm_state>()->tim_ui->isActive());
    EXPECT_FALSE(w->isPageShowing(livePage<TForm_state>()));
    frame->setCurrentIndex(stateTab);
    EXPECT_TRUE(livePage<TForm_state>()->tim_ui->isActive());
}

// Hidden (gone to the tray) or minimised, the window runs nothing for what nobody sees: the
// page in front stops its refresh and the banner its steps; shown again, both run.
TEST_F(MainWindow, AHiddenWindowStopsThePageInFrontAndTheBanner) {
    open({QStringLiteral("-fast")});
    auto* state = livePage<TForm_state>();
    MarqueeLabel* banner = w->titleBar()->RzMarqueeStatus1;
    banner->setScroll(MarqueeLabel::Scroll::RightToLeft);  // scrolling, not holding a log line
    ASSERT_TRUE(w->isPageShowing(state));
    EXPECT_TRUE(state->tim_ui->isActive());
    EXPECT_TRUE(banner->stepping());
    w->hide();
    EXPECT_FALSE(w->isPageShowing(state));
    EXPECT_FALSE(state->tim_ui->isActive());
    EXPECT_FALSE(banner->stepping());
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    EXPECT_TRUE(state->tim_ui->isActive());
    EXPECT_TRUE(banner->stepping());
    // A minimised window is not seen either.
    w->setWindowState(Qt::WindowMinimized);
    EXPECT_FALSE(state->tim_ui->isActive());
    w->setWindowState(Qt::WindowNoState);
    EXPECT_TRUE(state->tim_ui->isActive());
}

TEST_F(MainWindow, DemoModeConnectsToTheBuiltInDevice) {
    open({QStringLiteral("--demo")});
    ASSERT_TRUE(w->demoRunning());
    EXPECT_EQ(w->statusBar()->btn_link->text(), QStringLiteral("断开连接"));
    // The voltage rises above 0 once telemetry has been received, which shows that the built-in
    // device is really sending.
    ASSERT_TRUE(waitUntil([&] { return w->station().snap.PLANE_VOTAGE > 0; }));
    pump(300);
    saveScreenshot(w.get(), QStringLiteral("main_window_demo"));
    closeWindow();
    EXPECT_TRUE(mainSetText().isEmpty());  // the demo leaves the settings file alone
}

TEST_F(MainWindow, HelpDocumentAndShowPageFollowTheActiveTab) {
    open({QStringLiteral("-fast")});
    PageFrame* frame = w->pageControl();
    PageFrame* other = w->otherFunControl();
    auto select = [](PageFrame* f, const char* sheet) {
        for (int i = 0; i < f->count(); ++i)
            if (f->widget(i)->objectName() == QLatin1String(sheet)) f->setCurrentIndex(i);
    };
    select(frame, "TabSheet_excel");
    EXPECT_EQ(w->helpFileForActivePage(), QStringLiteral("HELP-EXCEL.pdf"));
    EXPECT_FALSE(livePage<TForm_state>()->tim_ui->isActive());  // the flight state page stops when left
    select(frame, "TabSheet_config");
    EXPECT_EQ(w->helpFileForActivePage(), QString());
    select(frame, "TabSheet_other");
    select(other, "TabSheet_cam");
    EXPECT_EQ(w->helpFileForActivePage(), QString());
    select(other, "TabSheet_radiolocation");
    EXPECT_EQ(w->helpFileForActivePage(), QStringLiteral("HELP-LOC.pdf"));

    // A nested page brought to the front shows "其他功能" too.
    select(frame, "TabSheet_rx1");
    w->showPage(QStringLiteral("Form_control"));
    EXPECT_EQ(frame->currentWidget()->objectName(), QStringLiteral("TabSheet_other"));
    EXPECT_EQ(other->currentWidget()->objectName(), QStringLiteral("TabSheet_control"));
    EXPECT_TRUE(w->isPageShowing(w->page(QStringLiteral("Form_control"))));
    EXPECT_EQ(w->helpFileForActivePage(), QStringLiteral("HELP-飞行控制.pdf"));
    w->showPage(QStringLiteral("Form_wave"));
    EXPECT_EQ(frame->currentWidget()->objectName(), QStringLiteral("TabSheet_wave"));
}

TEST_F(MainWindow, ScreenshotsOfEveryPage) {
    open({QStringLiteral("-fast")});
    PageFrame* frame = w->pageControl();
    for (int i = 0; i < frame->count(); ++i) {
        frame->setCurrentIndex(i);
        // Gives the newly selected page a moment to lay itself out and paint before the picture is
        // taken.
        pump(20);
        saveScreenshot(w.get(), QStringLiteral("page_") + frame->widget(i)->objectName());
    }
    // The loop visits the outer tabs; the inner ones are merely counted. Adding or removing a page
    // means changing these numbers.
    EXPECT_EQ(frame->count(), 8);
    EXPECT_EQ(w->otherFunControl()->count(), 7);
}

}  // namespace
