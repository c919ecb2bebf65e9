/*
 * Drives the 3D attitude scene, first inside the state page and then as a bare SceneView, and
 * judges it mostly by the rendered pixels. The page tests write station.snap or feed simulator
 * bytes through DATA_ANL, run the page's timer handler and then grab an image. Images are compared
 * by the number of differing pixels against loose limits, not for equality. Real-time drawing is
 * switched off in the fixture, so a test that needs it has to turn it on itself. The last tests
 * build their own node graph and check the message shown when OpenGL is unavailable.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QOpenGLWidget>
#include <QTest>

#include <set>

#include "qt_test_support.h"
#include "scene_view.h"
#include "screenshot.h"
#include "sim_device.h"
#include "views_test_support.h"

using zyr::test::differingPixels;
using zyr::test::StatePageRig;

namespace {

// Looks at each third pixel in both directions, so the result is a lower bound on the colours
// present. Converting to RGB32 first drops the alpha channel, so pixels that differ only in alpha
// count as one colour.
int distinctColours(const QImage& image) {
    std::set<QRgb> colours;
    const QImage x = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < x.height(); y += 3)
        for (int c = 0; c < x.width(); c += 3) colours.insert(x.pixel(c, y));
    return static_cast<int>(colours.size());
}

class StateScene : public ::testing::Test, protected StatePageRig {
protected:
    // The window has to be exposed before the OpenGL check and any rendering. A failed ASSERT here
    // makes gtest skip the test body, and the streamed message then gives the view's own reason.
    void SetUp() override {
        page->resize(1280, 760);
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        ASSERT_TRUE(page->dxScene1->hasOpenGl()) << qPrintable(page->dxScene1->fallbackText());
        page->setRealtime(false);  // frames only when the test asks
    }
    // The timer handler runs first so that values a test has just written to station.snap can
    // reach the scene before it is rendered.
    QImage frame() {
        page->tim_uiTimer();
        return page->dxScene1->renderImage();
    }
};

}  // namespace

TEST_F(StateScene, RendersAndFollowsTheAttitude) {
    const QImage level = frame();
    ASSERT_FALSE(level.isNull());
    EXPECT_GT(level.width(), 400);
    EXPECT_GT(distinctColours(level), 50);  // grids, shaded model, sign: not a blank clear colour

    station.snap.ANGLE_X = 35;
    station.snap.ANGLE_Y = -20;
    const QImage banked = frame();
    EXPECT_GT(differingPixels(level, banked), 2000);

    station.snap.ANGLE_X = 0;
    station.snap.ANGLE_Y = 0;
    // The limit is 200 pixels instead of zero, so small rendering differences pass, while it stays
    // far below the 2000 that the banked picture had to exceed.
    EXPECT_LT(differingPixels(level, frame()), 200);  // back to level: the same picture
}

TEST_F(StateScene, BothModelsRender) {
    auto& g = page->dxScene1->graph();
    const auto& s = page->scene();
    // Hiding this node gives a reference picture to compare the models with. Each setModel call
    // must then change more than 3000 pixels against it, and the two models must also differ from
    // each other by that much.
    g.node(s.Dummy_plane_ld).visible = false;
    const QImage none = frame();
    page->setModel(0);
    const QImage quad = frame();
    page->setModel(1);
    const QImage hexa = frame();
    EXPECT_GT(differingPixels(none, quad), 3000);
    EXPECT_GT(differingPixels(none, hexa), 3000);
    EXPECT_GT(differingPixels(quad, hexa), 3000);
    zyr::test::saveScreenshot(page.get(), QStringLiteral("state_scene_model2"));
}

TEST_F(StateScene, RealTimeDrawingAdvancesTheSignOnlyWhileOn) {
    auto& g = page->dxScene1->graph();
    const int sign = page->scene().title;
    // The angle is sampled while drawing is off. It must survive 400 ms of event processing
    // unchanged, and only then is drawing switched on, so the later change can be put down to
    // real-time mode.
    const float before = g.node(sign).rotation[1].degrees;
    zyr::test::pump(400);
    EXPECT_FLOAT_EQ(g.node(sign).rotation[1].degrees, before);
    page->setRealtime(true);
    EXPECT_TRUE(zyr::test::waitUntil([&] { return g.node(sign).rotation[1].degrees != before; }, 2000));
    page->setRealtime(false);
}

TEST_F(StateScene, PageFollowsTheSimulatorStream) {
    zyr::sim::SimDevice device;
    std::vector<uint8_t> out;
    // Plays simulated time in steps of 0.02 s without waiting for the clock. The page is refreshed
    // when t has just passed a multiple of 0.05, which is at about 0, 0.06, 0.10 and 0.16 s. The
    // device and the station keep their state between calls, so each call must start where the
    // previous one ended.
    auto streamUntil = [&](double from, double to) {
        for (double t = from; t < to; t += 0.02) {
            out.clear();
            device.telemetryTick(t, out);
            station.DATA_ANL(out);
            if (std::fmod(t, 0.05) < 0.02) page->tim_uiTimer();
        }
        // The loop may end on a step that did not refresh the page. This extra tick brings the
        // labels up to the last frame before they are compared with station.snap.
        page->tim_uiTimer();
        zyr::test::pump(100);
    };
    streamUntil(0, 1.0);  // locked on the ground
    EXPECT_EQ(page->RzLabel_armed->text(), QStringLiteral("锁定"));
    zyr::test::saveScreenshot(page.get(), QStringLiteral("state_page_sim_ground"));

    streamUntil(1.0, 20.0);  // armed, climbed, attitude mode
    const auto& snap = station.snap;
    EXPECT_TRUE(snap.FLY_ARMED);
    EXPECT_EQ(page->RzLabel_armed->text(), QStringLiteral("解锁"));
    EXPECT_EQ(page->RzLabel_flymodel->text(), QStringLiteral("姿态"));
    EXPECT_EQ(page->RzLabel_fast_rol->text(), QString::number(snap.ANGLE_X, 'f', 1));
    EXPECT_GT(snap.ALT_USE, 5.0f);
    EXPECT_EQ(page->nbe_gps_svnum->text(), QString::number(snap.Gps_Data.Svn));
    EXPECT_TRUE(gpsCell.startsWith(QStringLiteral("STA:")));
    EXPECT_GT(distinctColours(page->dxScene1->renderImage()), 50);
    zyr::test::saveScreenshot(page.get(), QStringLiteral("state_page_sim_flying"));

    // The model is switched in the middle of the flight, so the stream goes on into a page that
    // now shows the other model.
    page->setModel(1);
    streamUntil(20.0, 33.0);  // altitude hold
    EXPECT_EQ(page->RzLabel_flymodel->text(), QStringLiteral("定高"));
    zyr::test::saveScreenshot(page.get(), QStringLiteral("state_page_sim_model2"));
    page->resize(900, 600);
    zyr::test::pump(200);
    zyr::test::saveScreenshot(page.get(), QStringLiteral("state_page_sim_small"));
}

TEST(SceneViewAlone, DrawsASceneOfItsOwn) {
    SceneView view;
    ASSERT_TRUE(view.hasOpenGl());
    auto& g = view.graph();
    // Builds the camera rig as a chain: the tilt node hangs under the pivot and the camera under
    // the tilt, 8 units back along Y. The view is then given the three node numbers in that same
    // order.
    const int pivot = g.addNode("rig_z");
    const int tilt = g.addNode("rig_x", pivot);
    g.node(tilt).rotation = {{zyr::scene::Axis::X, 20}};
    const int cam = g.addNode("camera", tilt);
    g.node(cam).position = {0, -8, 0};
    view.rig() = {pivot, tilt, cam};
    const int box = g.addPart("box", -1, g.addMesh(zyr::scene::makeBox(2, 2, 2)), {0.8f, 0.2f, 0.2f, 1}, {0, 0, 0});
    view.resize(320, 240);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const QImage withBox = view.renderImage();
    g.node(box).visible = false;
    const QImage empty = view.renderImage();
    // With the box hidden nothing but the background is left, so a single colour is expected. This
    // also confirms that the large difference below comes from the box.
    EXPECT_EQ(distinctColours(empty), 1);
    EXPECT_GT(differingPixels(empty, withBox), 5000);
}

TEST(SceneViewAlone, ShowsAMessageWhereOpenGlCannotBeUsed) {
    // The variable is set only while the view is constructed, because that is when the view
    // decides about OpenGL. It is removed at once so that later tests in the same process still
    // get a real view.
    qputenv("ZYRGS_NO_OPENGL", "1");
    SceneView view;
    qunsetenv("ZYRGS_NO_OPENGL");
    EXPECT_FALSE(view.hasOpenGl());
    EXPECT_EQ(view.glWidget(), nullptr);
    EXPECT_TRUE(view.renderImage().isNull());
    auto* message = view.findChild<QLabel*>();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text(), view.fallbackText());
    EXPECT_TRUE(message->text().contains(QStringLiteral("OpenGL")));
    view.resize(320, 240);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_TRUE(message->isVisible());
    view.setRealtime(true);  // harmless without a view
    zyr::test::pump(120);
    view.setRealtime(false);
}
