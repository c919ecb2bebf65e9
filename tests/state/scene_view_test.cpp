#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QTest>

#include <set>

#include "qt_test_support.h"
#include "scene3d/scene_gl_widget.h"
#include "scene3d/scene_view.h"
#include "screenshot.h"
#include "sim/sim_device.h"
#include "state_test_support.h"

using zyr::test::differingPixels;
using zyr::test::StatePageRig;

namespace {

// Looks at every third pixel in both directions, so the result is a lower bound. After the RGB32
// conversion colours are told apart by red, green and blue only, not by alpha.
int distinctColours(const QImage& image) {
    std::set<QRgb> colours;
    const QImage x = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < x.height(); y += 3)
        for (int c = 0; c < x.width(); c += 3) colours.insert(x.pixel(c, y));
    return static_cast<int>(colours.size());
}

class StateScene : public ::testing::Test, protected StatePageRig {
protected:
    void SetUp() override {
        page->resize(1280, 760);
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        ASSERT_TRUE(page->dxScene1->hasOpenGl()) << qPrintable(page->dxScene1->fallbackText());
        page->setRealtime(false);  // frames only when the test asks
    }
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
    EXPECT_LT(differingPixels(level, frame()), 200);  // back to level: the same picture
}

TEST_F(StateScene, BothModelsRender) {
    auto& g = page->dxScene1->graph();
    const auto& s = page->scene();
    // The reference picture has the model's node hidden. No line here shows it again, so the
    // checks against `none` also need setModel() to bring the model back into view.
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
    const float before = g.node(sign).rotation[1].degrees;
    zyr::test::pump(400);
    EXPECT_FLOAT_EQ(g.node(sign).rotation[1].degrees, before);
    page->setRealtime(true);
    EXPECT_TRUE(zyr::test::waitUntil([&] { return g.node(sign).rotation[1].degrees != before; }, 2000));
    page->setRealtime(false);
}

TEST_F(StateScene, RealTimeDrawingDrawsOnlyWhenThePictureChanges) {
    SceneView* view = page->dxScene1;
    auto& g = view->graph();
    const int sign = page->scene().title;
    g.node(sign).visible = false;  // the swinging sign off: nothing moves by itself
    page->setRealtime(true);
    // Settle: the change above is drawn once (frames are drawn on the render thread: none
    // may be on its way).
    SceneGlWidget* gl = view->glWidget();
    int frames = -1;
    ASSERT_TRUE(zyr::test::waitUntil(
        [&] {
            const int now = view->framesDrawn();
            const bool settled = now == frames && !gl->frameInFlight();
            frames = now;
            zyr::test::pump(3 * SceneView::frameInterval);
            return settled;
        },
        3000));
    zyr::test::pump(8 * SceneView::frameInterval);
    EXPECT_EQ(view->framesDrawn(), frames);  // an unchanged picture is not drawn again

    // A turn smaller than a pixel of the view is not drawn either.
    station.snap.ANGLE_X += 0.01f;
    page->tim_uiTimer();
    zyr::test::pump(8 * SceneView::frameInterval);
    EXPECT_EQ(view->framesDrawn(), frames);

    station.snap.ANGLE_X = 20;
    page->tim_uiTimer();
    EXPECT_TRUE(zyr::test::waitUntil([&] { return view->framesDrawn() > frames; }, 2000));

    // The sign in view swings: frames keep coming.
    g.node(sign).visible = true;
    const int before = view->framesDrawn();
    EXPECT_TRUE(zyr::test::waitUntil([&] { return view->framesDrawn() >= before + 3; }, 3000));
    // Hidden page: no frames at all.
    page->hide();
    zyr::test::pump(2 * SceneView::frameInterval);
    ASSERT_TRUE(zyr::test::waitUntil([&] { return !gl->frameInFlight(); }, 2000));
    const int hidden = view->framesDrawn();
    zyr::test::pump(8 * SceneView::frameInterval);
    EXPECT_EQ(view->framesDrawn(), hidden);
    page->setRealtime(false);
}

TEST(SceneViewRenderer, SoftwareRenderersAreRecognisedAndDrawWithoutMultisampling) {
    for (const char* name : {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Software Rasterizer"})
        EXPECT_TRUE(SceneView::isSoftwareRenderer(QString::fromLatin1(name))) << name;
    for (const char* name : {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "NVIDIA GeForce RTX 3060/PCIe/SSE2", ""})
        EXPECT_FALSE(SceneView::isSoftwareRenderer(QString::fromLatin1(name))) << name;
}

TEST_F(StateScene, MultisamplingOnlyOnAHardwareRenderer) {
    SceneGlWidget* gl = page->dxScene1->glWidget();
    ASSERT_FALSE(page->dxScene1->renderImage().isNull());  // the context is set up by now
    const QString renderer = gl->rendererName();
    ASSERT_FALSE(renderer.isEmpty());
    // QSurfaceFormat gives -1 for samples when none were asked for, hence the test for 0 or less
    // and not for 0.
    if (SceneView::isSoftwareRenderer(renderer))
        EXPECT_LE(gl->format().samples(), 0) << qPrintable(renderer);
    else
        EXPECT_EQ(gl->format().samples(), 4) << qPrintable(renderer);
}

TEST_F(StateScene, PageFollowsTheSimulatorStream) {
    zyr::sim::SimDevice device;
    std::vector<uint8_t> out;
    auto streamUntil = [&](double from, double to) {
        // Telemetry runs at 50 Hz and the page timer on the steps that fall in the first 0.02 s of
        // each 0.05 s: t = 0.06 leaves 0.01 and ticks, t = 0.08 leaves 0.03 and doesn't. That
        // makes about 20 ticks per simulated second, without waiting in real time.
        for (double t = from; t < to; t += 0.02) {
            out.clear();
            device.telemetryTick(t, out);
            station.DATA_ANL(out);
            if (std::fmod(t, 0.05) < 0.02) page->tim_uiTimer();
        }
        // One more tick shows the last frame received, so labels can be compared with station.snap
        // below.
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
    // Turning the pivot or the tilt node carries the camera along, because each is the parent of
    // the next. The camera stands 8 units back along Y, and the tilt of 20 degrees about X swings
    // it round the origin, where the box is.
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
    EXPECT_EQ(distinctColours(empty), 1);
    EXPECT_GT(differingPixels(empty, withBox), 5000);
}

TEST(SceneViewAlone, ShowsAMessageWhereOpenGlCannotBeUsed) {
    qputenv("ZYRGS_NO_OPENGL", "1");
    SceneView view;
    // The variable is set just while the view is constructed; taking it away at once keeps later
    // views in this process unaffected.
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

// The frame comes out the right way up and the right way round: a box above and left of
// the camera's aim is drawn in the image's upper-left quarter, and the background has no
// see-through pixels.
TEST(SceneViewAlone, FrameIsUprightAndOpaque) {
    SceneView view;
    ASSERT_TRUE(view.hasOpenGl());
    auto& g = view.graph();
    // Half transparent on purpose, so an alpha that got through would show up in the check for
    // 255.
    g.background = {0, 0, 0, 0.5f};
    const int pivot = g.addNode("rig_z");
    const int tilt = g.addNode("rig_x", pivot);
    const int cam = g.addNode("camera", tilt);
    g.node(cam).position = {0, -10, 0};
    view.rig() = {pivot, tilt, cam};
    // Looking along +Y with Z up: -X is left, +Z is up.
    g.addPart("box", -1, g.addMesh(zyr::scene::makeBox(1.5f, 1.5f, 1.5f)), {1, 0, 0, 1}, {-2.5f, 0, 2});
    // addPart() added the newest node, so its index is nodeCount() - 1. Unlit, the box keeps its
    // pure red and passes the colour test below, whatever side faces the camera.
    g.node(g.nodeCount() - 1).material.lit = false;
    view.resize(320, 240);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const QImage frame = view.renderImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(frame.isNull());
    double sumX = 0, sumY = 0;
    int red = 0;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x) {
            const QRgb p = frame.pixel(x, y);
            EXPECT_EQ(qAlpha(p), 255);
            // The commas join all three updates into the one statement under the if.
            if (qRed(p) > 200 && qGreen(p) < 50) sumX += x, sumY += y, ++red;
        }
    // Also keeps the divisions below from dividing by zero. The mean position of the red pixels
    // has to lie left of and above the middle, in a 320 by 240 picture below 160 and 120; a
    // mirrored picture would put it right of the middle, a flipped one below.
    ASSERT_GT(red, 200);
    EXPECT_LT(sumX / red, frame.width() / 2.0);
    EXPECT_LT(sumY / red, frame.height() / 2.0);
}
