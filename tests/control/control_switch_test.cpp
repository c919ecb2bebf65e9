// The "飞行控制" switch on the program-settings page and the joystick page in the main
// window: the switch starts and stops the control timer, starts off after every start, and
// shows the timer's state when the settings tab is shown; ControlSet.INI is written when the
// window closes.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

#include "app/main_window.h"
#include "app/page_frame.h"
#include "app/program_settings_page.h"
#include "app/start_options.h"
#include "cam/cam_page.h"
#include "control/control_page.h"
#include "mavlink/mavlink_page.h"
#include "page_lookup.h"
#include "ui/on_off_slider.h"
#include "window_rig.h"

namespace {

TEST(ControlSwitch, SliderDrivesTheControlTimerAndMirrorsIt) {
    QTemporaryDir dir;
    for (int run = 0; run < 2; ++run) {
        auto w = zyr::test::openMainWindow(dir.path(), {QStringLiteral("-fast")});
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        ASSERT_NE(livePage<TForm_control>(), nullptr);
        OnOffSlider* slider = w->settingsPage()->sSlider_flycontrol;
        EXPECT_FALSE(slider->position()) << "run " << run << ": the switch is not stored";
        EXPECT_FALSE(livePage<TForm_control>()->tim_updata->isActive());

        slider->click();
        EXPECT_TRUE(slider->position());
        EXPECT_TRUE(livePage<TForm_control>()->tim_updata->isActive());

        // Stopped behind the switch's back: the switch follows at once, and showing the
        // settings tab keeps it in line.
        livePage<TForm_control>()->setFlyControl(false);
        EXPECT_FALSE(slider->position());
        w->pageControl()->setCurrentIndex(0);
        w->pageControl()->setCurrentWidget(w->settingsPage());
        EXPECT_FALSE(slider->position());
        livePage<TForm_control>()->setFlyControl(true);
        w->pageControl()->setCurrentIndex(0);
        w->pageControl()->setCurrentWidget(w->settingsPage());
        EXPECT_TRUE(slider->position());

        slider->click();
        EXPECT_FALSE(livePage<TForm_control>()->tim_updata->isActive());
        slider->click();  // left on: the next start still begins with it off
        w->close();
        w.reset();
        EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("ControlSet.INI"))));
    }
}

// A switch flipped through the accessibility interface (a screen reader's toggle action) drives
// its feature exactly as a click does: on starts it, off stops it.
TEST(ControlSwitch, SwitchesFlippedThroughAccessibilityDriveTheirFeature) {
    QTemporaryDir dir;
    auto w = zyr::test::openMainWindow(dir.path(), {QStringLiteral("-fast")});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    struct Case {
        const char* name;
        OnOffSlider* slider;
        std::function<bool()> running;
    };
    ProgramSettingsPage* c = w->settingsPage();
    const Case cases[] = {
        {"飞行控制", c->sSlider_flycontrol, [] { return livePage<TForm_control>()->tim_updata->isActive(); }},
        {"视觉控制", c->sSlider_camcontrol, [] { return livePage<TForm_cam>()->tim_sendcommand->isActive(); }},
        {"MavLink", c->sSlider_mavlink, [] { return livePage<TForm_mavlink>()->tmr_mavlink->isActive(); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(k.slider);
        ASSERT_NE(a, nullptr);
        QAccessibleActionInterface* action = a->actionInterface();
        ASSERT_NE(action, nullptr);
        ASSERT_TRUE(action->actionNames().contains(QAccessibleActionInterface::toggleAction()));
        const bool before = k.slider->position();
        action->doAction(QAccessibleActionInterface::toggleAction());
        EXPECT_NE(k.slider->position(), before);
        EXPECT_EQ(k.running(), k.slider->position()) << "the feature follows the switch";
        action->doAction(QAccessibleActionInterface::toggleAction());
        EXPECT_EQ(k.slider->position(), before);
        EXPECT_EQ(k.running(), before);
    }
}

}  // namespace
