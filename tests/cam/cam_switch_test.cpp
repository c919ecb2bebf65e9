// The "视觉控制" switch on the program-settings page and the camera page in the main window:
// the switch sets the page's control slider (and so its control tick), starts off after
// every start, and shows the page's slider when the settings tab is shown; CAMSET is
// written when the window closes.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/main_window.h"
#include "app/page_frame.h"
#include "app/program_settings_page.h"
#include "app/start_options.h"
#include "cam/cam_page.h"
#include "page_lookup.h"
#include "ui/on_off_slider.h"
#include "window_rig.h"

namespace {

TEST(CamSwitch, SettingsSliderSetsThePageSliderAndMirrorsIt) {
    QTemporaryDir dir;
    for (int run = 0; run < 2; ++run) {
        auto w = zyr::test::openMainWindow(dir.path(), {QStringLiteral("-fast")});
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        ASSERT_NE(livePage<TForm_cam>(), nullptr);
        OnOffSlider* slider = w->settingsPage()->sSlider_camcontrol;
        EXPECT_FALSE(slider->position()) << "run " << run << ": the switch is not stored";
        EXPECT_FALSE(livePage<TForm_cam>()->sSlider_cam_control->position());

        slider->click();
        EXPECT_TRUE(livePage<TForm_cam>()->sSlider_cam_control->position());
        EXPECT_TRUE(livePage<TForm_cam>()->tim_sendcommand->isActive());

        // Turned off on the page: showing the settings tab brings the switch in line.
        livePage<TForm_cam>()->sSlider_cam_control->click();
        EXPECT_FALSE(livePage<TForm_cam>()->tim_sendcommand->isActive());
        EXPECT_FALSE(slider->position());  // the switch follows the page at once
        w->pageControl()->setCurrentIndex(0);
        w->pageControl()->setCurrentWidget(w->settingsPage());
        EXPECT_FALSE(slider->position());

        slider->click();  // left on: the next start still begins with it off
        w->close();
        w.reset();
        QFile f(dir.filePath(QStringLiteral("RX2SET.INI")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll().contains("[CAMSET]"));
    }
}

}  // namespace
