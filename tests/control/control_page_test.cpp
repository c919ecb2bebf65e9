// The joystick page as the operator meets it, with SDL virtual joysticks: its controls,
// ControlSet.INI, the tick over real joystick readings, the switch and the frames, the
// button cycle from the joystick and the keyboard, editing the mapping, picking and
// hot-plugging joysticks.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include <csignal>

#include "control/control_settings_core.h"
#include "control_fixture.h"
#include "screenshot.h"
#include "ui/radio_group.h"

using namespace zyr::test;
using namespace zyr::control;

namespace {

TEST_F(ControlPageTest, ControlsAsSpecified) {
    build();
    EXPECT_EQ(page->windowTitle(), QStringLiteral("ZYR地面站-摇杆控制"));
    EXPECT_FALSE(page->grp1->isEnabled());
    EXPECT_EQ(page->grp1->title(), QStringLiteral("控制数据"));
    EXPECT_FALSE(page->grp2->isEnabled());
    EXPECT_EQ(page->grp2->title(), QStringLiteral("数据设置"));
    const char* names[] = {"thr", "yaw", "rol", "pit", "aux1", "aux2", "aux3", "aux4", "aux5", "aux6"};
    for (int ch = 0; ch < kChannels; ++ch) {
        const QString n = QString::fromLatin1(names[ch]);
        auto* bar = page->findChild<QSlider*>(QStringLiteral("AdvTrackBar_") + n);
        ASSERT_NE(bar, nullptr) << names[ch];
        EXPECT_EQ(bar->minimum(), 1000);
        EXPECT_EQ(bar->maximum(), 2000);
        EXPECT_EQ(bar->value(), 1500);
        EXPECT_EQ(page->lbl_val[ch]->text(), QStringLiteral("Val： 1500"));
        auto* joy = page->findChild<QComboBox*>(QStringLiteral("cbb_joy_") + n);
        ASSERT_NE(joy, nullptr);
        EXPECT_EQ(joy->count(), 6);
        EXPECT_EQ(joy->itemText(3), "R");
        auto* rev = page->findChild<QCheckBox*>(QStringLiteral("chk_joy_f_") + n);
        ASSERT_NE(rev, nullptr);
        EXPECT_EQ(rev->text(), QStringLiteral("数据反向"));
        if (ch < AUX1) continue;
        auto* type = page->findChild<RadioGroup*>(QStringLiteral("rdg_control_type_") + n);
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->item(0)->text(), QStringLiteral("摇杆"));
        EXPECT_EQ(type->item(1)->text(), QStringLiteral("按键"));
        auto* btn = page->findChild<QComboBox*>(QStringLiteral("cbb_button_") + n);
        ASSERT_NE(btn, nullptr);
        EXPECT_EQ(btn->count(), 20);
        EXPECT_EQ(btn->itemText(19), "Button20");
    }
    // The value label follows its bar.
    page->AdvTrackBar[PIT]->setValue(1234);
    EXPECT_EQ(page->lbl_val[PIT]->text(), QStringLiteral("Val： 1234"));
    EXPECT_FALSE(page->tim_updata->isActive()) << "control starts off";
    EXPECT_EQ(page->tim_updata->interval(), 20);
}

TEST_F(ControlPageTest, FirstStartDefaultsAndTheFileReadAndWritten) {
    build();
    EXPECT_EQ(page->cbb_joy[THR]->currentText(), "Y");
    EXPECT_TRUE(page->chk_joy_f[THR]->isChecked());
    EXPECT_EQ(page->cbb_joy[PIT]->currentText(), "R");
    EXPECT_TRUE(page->chk_joy_f[PIT]->isChecked());
    for (int a = 0; a < kAuxChannels; ++a) {
        EXPECT_EQ(page->rdg_control_type[a]->itemText(), QStringLiteral("按键"));
        EXPECT_EQ(page->cbb_button[a]->currentText(), "Button1");
    }
    page.reset();

    // A stored file: good values are shown, a bad index falls back to its default, and the
    // file is written back whole, in order, at close.
    writeControlSet("[CONTROL]\nTHR_JOY=5\nYAW_JOY=7\nAUX2_BTN=8\nTHR_F=0\nAUX2_TYPE=0\nAUX3_TYPE=9\n");
    build();
    EXPECT_EQ(page->cbb_joy[THR]->currentText(), "V");
    EXPECT_EQ(page->cbb_joy[YAW]->currentText(), "X");
    EXPECT_FALSE(page->chk_joy_f[THR]->isChecked());
    EXPECT_EQ(page->cbb_button[1]->currentText(), "Button9");
    EXPECT_EQ(page->rdg_control_type[1]->itemText(), QStringLiteral("摇杆"));
    EXPECT_EQ(page->rdg_control_type[2]->itemText(), QStringLiteral("按键"));
    page->formClose();
    // Keys already in the file keep their places; every key is written.
    const QString text = controlSetText();
    for (const char* line :
         {"THR_JOY=5", "YAW_JOY=0", "ROL_JOY=2", "AUX2_BTN=8", "THR_F=0", "AUX2_TYPE=0", "AUX3_TYPE=1", "AUX6_TYPE=1"})
        EXPECT_TRUE(text.contains(QLatin1Char('\n') + QLatin1String(line) + QLatin1Char('\n'))) << line << "\n"
                                                                                                << text.toStdString();
    EXPECT_EQ(text.count(QLatin1Char('=')), 33);
}

TEST_F(ControlPageTest, FirstCloseWritesEveryKeyInOrder) {
    build();
    page->formClose();
    QString want = QStringLiteral("[CONTROL]\n");
    for (const zyr::IniEntry& e : controlSetEntries(ControlMapping::defaults()))
        want += QString::fromStdString(e.key + "=" + e.value + "\n");
    EXPECT_EQ(controlSetText(), want);
}

TEST_F(ControlPageTest, TickMapsTheJoysticksAxesOntoTheChannels) {
    VirtualJoystick& stick = plug();
    build();
    EXPECT_EQ(page->input().current().id, stick.id());
    stick.setAxis(0, 32767);   // X: YAW full right
    stick.setAxis(1, -32768);  // Y: stick fully forward, THR reversed
    stick.setAxis(2, 200);     // Z inside the 1 % dead zone
    stick.setAxis(3, 16384);   // X rotation: PIT reversed
    page->tim_updataTimer();
    EXPECT_EQ(channels(), (Channels{2000, 2000, 1500, 1250, 1500, 1500, 1500, 1500, 1500, 1500}));
    EXPECT_EQ(page->lbl_val[THR]->text(), QStringLiteral("Val： 2000"));
    EXPECT_TRUE(sent.empty()) << "the switch is off";

    stick.setAxis(0, 0);
    stick.setAxis(1, 0);
    stick.setAxis(3, -32768);
    page->tim_updataTimer();
    EXPECT_EQ(channels(), (Channels{1500, 1500, 1500, 2000, 1500, 1500, 1500, 1500, 1500, 1500}));
}

TEST_F(ControlPageTest, FramesFlowOnlyWhileSwitchedOn) {
    VirtualJoystick& stick = plug();
    build();
    stick.setAxis(0, -32768);  // YAW 1000
    pump(60);
    EXPECT_TRUE(sent.empty()) << "nothing is sent before the switch is turned on";

    page->setFlyControl(true);
    EXPECT_TRUE(page->flyControl());
    ASSERT_TRUE(waitUntil([&] { return sent.size() >= 5; }));
    Channels want = kRestChannels;
    want[YAW] = 1000;
    const ControlFrame f = buildControlFrame(want);
    EXPECT_EQ(sent.back(), Bytes(f.begin(), f.end()));

    // A closed link drops frames silently and control goes on.
    linkUp = false;
    const std::size_t before = sent.size();
    ASSERT_TRUE(waitUntil([&] { return sent.size() >= before + 3; }));
    EXPECT_TRUE(rig.boxes().empty());

    page->setFlyControl(false);
    const std::size_t stopped = sent.size();
    pump(80);
    EXPECT_EQ(sent.size(), stopped);
}

TEST_F(ControlPageTest, JoystickButtonStepsOncePerPressAndSharedButtonGoesToAux1) {
    VirtualJoystick& stick = plug();
    build();
    page->setFlyControl(true);
    page->tim_updata->stop();  // ticks by hand from here
    std::vector<int> aux1;
    for (int press = 0; press < 3; ++press) {
        stick.setButton(0, true);
        for (int t = 0; t < 10; ++t) page->tim_updataTimer();
        aux1.push_back(channels()[AUX1]);
        stick.setButton(0, false);
        page->tim_updataTimer();
    }
    EXPECT_EQ(aux1, (std::vector<int>{2000, 1000, 1500}));
    for (int ch = AUX2; ch <= AUX6; ++ch) EXPECT_EQ(channels()[ch], 1500) << "AUX1 takes Button1";
}

TEST_F(ControlPageTest, ButtonHeldWhenControlStartsIsNoPress) {
    VirtualJoystick& stick = plug();
    build();
    stick.setButton(0, true);
    page->setFlyControl(true);
    page->tim_updata->stop();
    page->tim_updataTimer();
    EXPECT_EQ(channels()[AUX1], 1500);
    stick.setButton(0, false);
    page->tim_updataTimer();
    stick.setButton(0, true);
    page->tim_updataTimer();
    EXPECT_EQ(channels()[AUX1], 2000);
}

TEST_F(ControlPageTest, KeysCountAsButtonsExceptInTextFields) {
    // AUX1 on Button1, AUX2 on Button2, AUX3 on Button9.
    writeControlSet("[CONTROL]\nAUX2_BTN=1\nAUX3_BTN=8\n");
    auto* edit = new QLineEdit(&host);
    edit->move(900, 680);
    build();
    host.activateWindow();  // no window manager here gives it the focus
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    QWindow* window = host.windowHandle();
    auto key = [&](Qt::Key k) {
        QTest::keyClick(window, k);
        page->tim_updataTimer();
    };
    key(Qt::Key_Space);
    EXPECT_EQ(channels()[AUX1], 1500) << "keys do nothing while control is off";

    page->setFlyControl(true);
    page->tim_updata->stop();
    // A focused widget that takes no keys itself.
    auto* pad = new QWidget(&host);
    pad->setFocusPolicy(Qt::StrongFocus);
    pad->show();
    pad->setFocus();
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == pad; }))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
    struct Step {
        Qt::Key key;
        Channels want;
    };
    const Step steps[] = {
        {Qt::Key_Space, {1500, 1500, 1500, 1500, 2000, 1500, 1500, 1500, 1500, 1500}},
        {Qt::Key_Z, {1500, 1500, 1500, 1500, 1000, 1500, 1500, 1500, 1500, 1500}},
        {Qt::Key_X, {1500, 1500, 1500, 1500, 1000, 2000, 1500, 1500, 1500, 1500}},
        {Qt::Key_Return, {1500, 1500, 1500, 1500, 1000, 1000, 1500, 1500, 1500, 1500}},
        {Qt::Key_Enter, {1500, 1500, 1500, 1500, 1000, 1500, 1500, 1500, 1500, 1500}},
        {Qt::Key_F2, {1500, 1500, 1500, 1500, 1000, 1500, 2000, 1500, 1500, 1500}},
        {Qt::Key_A, {1500, 1500, 1500, 1500, 1000, 1500, 2000, 1500, 1500, 1500}},
    };
    for (const Step& s : steps) {
        key(s.key);
        EXPECT_EQ(channels(), s.want) << QTest::toString(QKeySequence(s.key).toString());
    }
    // In a text field the keys type.
    edit->clear();
    edit->setFocus();
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == edit; }))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none") << " "
        << edit->isVisible() << " " << QApplication::applicationState();
    key(Qt::Key_Space);
    key(Qt::Key_Z);
    EXPECT_EQ(channels()[AUX1], 1000);
    EXPECT_EQ(edit->text(), QStringLiteral(" z"));

    // A read-only view with the focus (a log, the terminal's receive view) uses no key: they
    // step the channels. A focused button takes Space and Enter (it clicks) but not Z.
    auto* view = new QPlainTextEdit(&host);
    view->setReadOnly(true);
    view->setGeometry(900, 600, 100, 40);
    view->show();
    auto* button = new QPushButton(QStringLiteral("b"), &host);
    button->setGeometry(1010, 600, 60, 30);
    button->show();
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    struct Focused {
        QWidget* widget;
        Qt::Key key;
        int32_t aux1;
        int clicks;
    };
    const Focused cases[] = {
        {view, Qt::Key_Space, 1500, 0},
        {view, Qt::Key_Z, 2000, 0},
        {button, Qt::Key_Space, 2000, 1},
        {button, Qt::Key_Z, 1000, 1},
    };
    for (const Focused& c : cases) {
        c.widget->setFocus();
        ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == c.widget; }));
        key(c.key);
        EXPECT_EQ(channels()[AUX1], c.aux1)
            << c.widget->metaObject()->className() << " " << QKeySequence(c.key).toString().toStdString();
        EXPECT_EQ(clicks, c.clicks);
    }
}

TEST_F(ControlPageTest, EditMappingUnlocksAfterConfirmationAndSavesAtOnce) {
    VirtualJoystick& stick = plug();
    build();
    page->btn_edit_map->click();
    ASSERT_TRUE(waitUntil([&] { return page->editMapBox() && page->editMapBox()->isVisible(); }));
    page->editMapBox()->button(QMessageBox::No)->click();
    ASSERT_TRUE(waitUntil([&] { return !page->editMapBox(); }));
    EXPECT_FALSE(page->grp2->isEnabled());
    EXPECT_TRUE(controlSetText().isEmpty()) << "nothing changed, nothing written";

    page->btn_edit_map->click();
    ASSERT_TRUE(waitUntil([&] { return page->editMapBox() && page->editMapBox()->isVisible(); }));
    page->editMapBox()->button(QMessageBox::Yes)->click();
    ASSERT_TRUE(waitUntil([&] { return page->grp2->isEnabled(); }));

    // THR to X not reversed, AUX1 to the Z axis reversed.
    page->cbb_joy[THR]->setCurrentIndex(0);
    page->chk_joy_f[THR]->click();
    page->cbb_joy[AUX1]->setCurrentIndex(2);
    page->chk_joy_f[AUX1]->click();
    page->rdg_control_type[0]->item(0)->click();
    const QString text = controlSetText();
    EXPECT_TRUE(text.contains(QStringLiteral("\nTHR_JOY=0\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\nAUX1_JOY=2\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nTHR_F=0\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nAUX1_F=1\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nAUX1_TYPE=0\n")));

    stick.setAxis(0, 32767);
    stick.setAxis(2, 32767);
    page->tim_updataTimer();
    EXPECT_EQ(channels()[THR], 2000);
    EXPECT_EQ(channels()[AUX1], 1000);

    // Locking again needs no confirmation; a new page reads the edited mapping.
    page->btn_edit_map->click();
    EXPECT_FALSE(page->grp2->isEnabled());
    page.reset();
    build();
    EXPECT_EQ(page->cbb_joy[THR]->currentText(), "X");
    EXPECT_EQ(page->rdg_control_type[0]->itemText(), QStringLiteral("摇杆"));
}

TEST_F(ControlPageTest, NamesTheJoystickInUseAndPicksAnother) {
    VirtualJoystick& first = plug("ZYR Stick A");
    VirtualJoystick& second = plug("ZYR Stick B");
    build();
    ASSERT_EQ(page->cbb_joy_device->count(), 2);
    EXPECT_EQ(page->cbb_joy_device->currentText(), "ZYR Stick A");
    EXPECT_EQ(page->lbl_joy_name->text(),
              QStringLiteral("摇杆：ZYR Stick A  GUID：") + QString::fromStdString(first.guid()));
    EXPECT_EQ(first.guid().size(), 32u);

    first.setAxis(0, 32767);
    second.setAxis(0, -32768);
    page->tim_updataTimer();
    EXPECT_EQ(channels()[YAW], 2000);

    page->cbb_joy_device->setCurrentIndex(1);
    emit page->cbb_joy_device->activated(1);
    EXPECT_EQ(page->input().current().id, second.id());
    EXPECT_TRUE(page->lbl_joy_name->text().startsWith(QStringLiteral("摇杆：ZYR Stick B  GUID：")));
    page->tim_updataTimer();
    EXPECT_EQ(channels()[YAW], 1000);
    saveScreenshot(&host, QStringLiteral("control_page"));
}

TEST_F(ControlPageTest, PluggedInAfterStartIsUsedAtOnce) {
    build();
    EXPECT_EQ(page->cbb_joy_device->count(), 0);
    EXPECT_EQ(page->lbl_joy_name->text(), QStringLiteral("未使用摇杆"));
    // Control off: the page notices it by itself.
    VirtualJoystick& stick = plug("ZYR Late Stick");
    ASSERT_TRUE(waitUntil([&] { return page->input().current().id == stick.id(); }));
    EXPECT_EQ(page->cbb_joy_device->currentText(), "ZYR Late Stick");
    EXPECT_TRUE(logged("摇杆已连接：ZYR Late Stick"));
    stick.detach();
    ASSERT_TRUE(waitUntil([&] { return page->input().current().id < 0; }));

    // Control on: the next tick uses it.
    page->setFlyControl(true);
    VirtualJoystick& again = plug("ZYR Late Stick 2");
    again.setAxis(1, 32767);
    ASSERT_TRUE(waitUntil([&] { return channels()[THR] == 1000; }));
    EXPECT_EQ(page->input().current().id, again.id());
}

TEST_F(ControlPageTest, PulledOutDuringControlLogsAndRestsTheAxisChannels) {
    VirtualJoystick& stick = plug();
    build();
    page->setFlyControl(true);
    page->tim_updata->stop();
    stick.setAxis(0, 32767);
    stick.setAxis(1, 32767);
    stick.setButton(0, true);
    page->tim_updataTimer();
    stick.setButton(0, false);
    page->tim_updataTimer();
    EXPECT_EQ(channels(), (Channels{1000, 2000, 1500, 1500, 2000, 1500, 1500, 1500, 1500, 1500}));

    sent.clear();
    stick.detach();
    page->tim_updataTimer();
    // Axis channels at rest, the button channel where it was; the frame still goes out.
    EXPECT_EQ(channels(), (Channels{1500, 1500, 1500, 1500, 2000, 1500, 1500, 1500, 1500, 1500}));
    EXPECT_EQ(page->lbl_joy_state->text(), QStringLiteral("摇杆已断开"));
    EXPECT_TRUE(logged("摇杆已断开，摇杆通道已回到中位1500"));
    EXPECT_EQ(page->lbl_joy_name->text(), QStringLiteral("未使用摇杆"));
    ASSERT_EQ(sent.size(), 1u);
    const ControlFrame f = buildControlFrame(channels());
    EXPECT_EQ(sent.back(), Bytes(f.begin(), f.end()));
    // Said where it is seen at once, and kept until a joystick is back.
    EXPECT_TRUE(page->lbl_joy_lost->isVisible());
    EXPECT_EQ(alert, QStringLiteral("摇杆已断开！摇杆通道已回中1500，控制帧继续发送。"));
    EXPECT_EQ(page->lbl_joy_lost->text(), alert);
    page->tim_updataTimer();
    EXPECT_TRUE(page->lbl_joy_lost->isVisible());
    plug("ZYR Second Stick");
    page->tim_updataTimer();
    EXPECT_FALSE(page->lbl_joy_lost->isVisible());
    EXPECT_TRUE(alert.isEmpty());
}

// With "停止发送" a lost joystick ends control: no frame after the loss, the switch follows,
// and a joystick plugged in again sends nothing until control is switched on again.
TEST_F(ControlPageTest, LostJoystickWithStopEndsControlUntilSwitchedOnAgain) {
    VirtualJoystick& stick = plug();
    writeControlSet("[CONTROL]\nJOY_LOST=1\n");
    build();
    EXPECT_EQ(page->rdg_joy_lost->itemText(), QStringLiteral("停止发送"));
    QSignalSpy switched(page.get(), &TForm_control::flyControlChanged);
    page->setFlyControl(true);
    page->tim_updata->stop();
    page->tim_updataTimer();
    ASSERT_EQ(sent.size(), 1u);

    stick.detach();
    page->tim_updataTimer();
    EXPECT_EQ(sent.size(), 1u) << "nothing sent once the joystick is gone";
    EXPECT_FALSE(page->flyControl());
    ASSERT_EQ(switched.size(), 1);
    EXPECT_FALSE(switched.first().first().toBool());
    EXPECT_EQ(alert, QStringLiteral("摇杆已断开！已停止发送控制帧，由飞控的失控保护接管。"));
    EXPECT_TRUE(page->lbl_joy_lost->isVisible());

    plug("ZYR Second Stick");
    ASSERT_TRUE(waitUntil([&] { return page->input().current().id >= 0; }, 3000));
    page->tim_updataTimer();
    EXPECT_EQ(sent.size(), 1u) << "a joystick back does not switch control on";
    EXPECT_TRUE(alert.isEmpty());
    page->setFlyControl(true);
    page->tim_updataTimer();
    EXPECT_EQ(sent.size(), 2u);

    // Changed on the page, the choice is saved at once (a new file lists it after the
    // specified keys: FirstCloseWritesEveryKeyInOrder).
    page->rdg_joy_lost->setItemIndex(0);
    EXPECT_TRUE(controlSetText().contains(QStringLiteral("\nJOY_LOST=0\n"))) << controlSetText().toStdString();
}

// Axis indexes are not identities. A plain joystick axis whose first value is an end of its
// travel (a gamepad trigger) reads 0 there; a device SDL maps as a game controller is read
// by name. The raw values show live so the user sees what moves.
TEST_F(ControlPageTest, TriggerAxesRestAtZeroAndMappedPadsAreReadByName) {
    {
        VirtualJoystick& stick = plug();
        stick.restAxis(2, -32768);  // Z, the default ROL axis, is a trigger at rest
        build();
        page->tim_updataTimer();
        EXPECT_EQ(channels()[ROL], 1500) << "an untouched trigger is no roll";
        EXPECT_EQ(page->lbl_joy_raw[2]->text(), QStringLiteral("Z: -32768"));
        stick.setAxis(2, 32767);
        page->tim_updataTimer();
        EXPECT_EQ(channels()[ROL], 2000) << "fully pulled";
        EXPECT_EQ(page->lbl_joy_raw[2]->text(), QStringLiteral("Z: 32767"));
        page.reset();
        sticks.clear();
    }
    // A gamepad SDL maps as a game controller: sticks and triggers by name. Its axis 2 is the
    // right stick's X (Z, roll); its triggers (4, 5) rest at -32768 and read 0.
    VirtualJoystick& pad = plug("ZYR Test Pad", SDL_JOYSTICK_TYPE_GAMECONTROLLER);
    pad.restAxis(4, -32768);
    pad.restAxis(5, -32768);
    build();
    pad.setAxis(2, 32767);  // right stick fully right
    page->tim_updataTimer();
    EXPECT_EQ(channels()[ROL], 2000) << "Z is the right stick's X";
    EXPECT_EQ(channels()[YAW], 1500);
    for (std::size_t a : {4u, 5u}) EXPECT_EQ(page->input().readings().axes[a], 0) << "trigger " << a << " at rest";
    pad.setAxis(5, 32767);
    page->tim_updataTimer();
    EXPECT_EQ(page->input().readings().axes[5], 500) << "right trigger fully pulled";
}

TEST_F(ControlPageTest, SdlLeavesTheSignalHandlersAlone) {
    struct sigaction before {};
    sigaction(SIGINT, nullptr, &before);
    // Without the hint SDL takes SIGINT for itself: the check below can see it.
    SDL_ResetHint(SDL_HINT_NO_SIGNAL_HANDLERS);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
    struct sigaction taken {};
    sigaction(SIGINT, nullptr, &taken);
    EXPECT_NE(taken.sa_handler, before.sa_handler);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);

    SDL_ResetHint(SDL_HINT_NO_SIGNAL_HANDLERS);
    build();
    plug();
    page->tim_updataTimer();
    for (int sig : {SIGINT, SIGTERM}) {
        struct sigaction now {};
        sigaction(sig, nullptr, &now);
        EXPECT_EQ(now.sa_handler, sig == SIGINT ? before.sa_handler : SIG_DFL) << sig;
    }
}

}  // namespace
