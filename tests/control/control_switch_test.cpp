// The "飞行控制" switch on the program-settings page and the joystick page in the main
// window: the switch starts and stops the control timer, starts off after every start, and
// shows the timer's state when the settings tab is shown; ControlSet.INI is written when the
// window closes.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/main_window.h"
#include "app/page_frame.h"
#include "app/program_settings_page.h"
#include "app/start_options.h"
#include "control/control_page.h"
#include "ui/on_off_slider.h"
#include "window_rig.h"

namespace {

TEST(ControlSwitch, SliderDrivesTheControlTimerAndMirrorsIt) {
    QTemporaryDir dir;
    for (int run = 0; run < 2; ++run) {
        auto w = zyr::test::openMainWindow(dir.path(), {QStringLiteral("-fast")});
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        ASSERT_NE(Form_control, nullptr);
        OnOffSlider* slider = w->settingsPage()->sSlider_flycontrol;
        EXPECT_FALSE(slider->position()) << "run " << run << ": the switch is not stored";
        EXPECT_FALSE(Form_control->tim_updata->isActive());

        slider->click();
        EXPECT_TRUE(slider->position());
        EXPECT_TRUE(Form_control->tim_updata->isActive());

        // Stopped behind the switch's back: showing the settings tab brings the switch in line.
        Form_control->setFlyControl(false);
        w->pageControl()->setCurrentIndex(0);
        w->pageControl()->setCurrentWidget(w->settingsPage());
        EXPECT_FALSE(slider->position());
        Form_control->setFlyControl(true);
        w->pageControl()->setCurrentIndex(0);
        w->pageControl()->setCurrentWidget(w->settingsPage());
        EXPECT_TRUE(slider->position());

        slider->click();
        EXPECT_FALSE(Form_control->tim_updata->isActive());
        slider->click();  // left on: the next start still begins with it off
        w->close();
        w.reset();
        EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("ControlSet.INI"))));
    }
}

}  // namespace
