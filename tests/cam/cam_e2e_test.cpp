// The camera road end to end: the page starts zyrgs-cam on its synthetic scene without a
// window, the two talk over the local sockets, and with control on the page forwards the
// targets over UDP on 127.0.0.1 to the simulated flight controller.
#include <gtest/gtest.h>

#include <QLabel>
#include <QProcess>
#include <QPushButton>

#include <cmath>
#include <mutex>

#include "cam/synthetic_paths.h"
#include "cam_fixture.h"
#include "fake_hid.h"
#include "link/link_manager.h"
#include "loopback_udp.h"
#include "sim/simulator.h"
#include "ui/install_paths.h"
#include "ui/radio_group.h"

using namespace zyr;
using namespace zyr::cam;
using namespace zyr::test;

namespace {

class CamEndToEnd : public CamFixture {
protected:
    void SetUp() override {
        CamFixture::SetUp();
        device = std::make_unique<sim::Simulator>();
        ASSERT_TRUE(device->startUdp(0));
        ASSERT_TRUE(openLoopbackUdp(links, device->udpPort()));
        PageContext c = rig.context(dataDir());
        c.sendBytes = links.sendFunction();
        page = std::make_unique<TForm_cam>(c);
        QObject::connect(page.get(), &TForm_cam::reportTaken, [this](const Report& r) { reports.push_back(r); });
        const QString program = companionProgram(QStringLiteral("zyrgs-cam"));
        ASSERT_FALSE(program.isEmpty());
        page->setCompanion(program, {"--source", "test", "--headless", "--frame-interval", "10"});
        // Target 1 green, target 2 blue.
        page->setSettings({{{70, 100, 100, 255, 100, 255}, false}, {{150, 180, 100, 255, 100, 255}, true}});
    }
    void TearDown() override {
        page.reset();
        CamFixture::TearDown();
    }
    std::vector<zyr_dt_camera_t> cameraFrames() {
        return device->withDevice([](sim::SimDevice& d) { return d.cameraFrames; });
    }

    std::unique_ptr<sim::Simulator> device;
    LinkManager links{rig.station, std::make_unique<FakeHidBackend>()};
    std::vector<Report> reports;
};

TEST_F(CamEndToEnd, TracksTheSyntheticDiscsAndForwardsThemUntilTheCompanionDies) {
    page->RzRadioGroup_cam_num->setItemIndex(1);
    page->RzRadioGroup_fbl->setItemIndex(1);  // 800*600
    page->btn_open_cam->click();
    ASSERT_EQ(page->companions().size(), 1u);

    // The first reports may come before the thresholds reached the companion; later ones
    // are all on the discs' paths.
    ASSERT_TRUE(waitUntil([&] { return reports.size() >= 60; }, 20000)) << reports.size();
    const DiscPaths paths{800, 600};
    for (std::size_t i = reports.size() - 30; i < reports.size(); ++i) {
        const Report& r = reports[i];
        SCOPED_TRACE(i);
        ASSERT_TRUE(r.obj1Ok && r.obj2Ok);
        EXPECT_EQ(r.width, 800);
        EXPECT_EQ(r.height, 600);
        const double dx1 = r.x1 - paths.centreX(), dy1 = r.y1 - paths.centreY();
        const double dx2 = r.x2 - paths.centreX(), dy2 = r.y2 - paths.centreY();
        EXPECT_NEAR(std::hypot(dx1, dy1), paths.radius1(), 2.0);
        EXPECT_NEAR(std::hypot(dx2, dy2), paths.radius2(), 2.0);
        // Disc 2 is opposite disc 1 in the same image.
        const double k = paths.radius2() / paths.radius1();
        EXPECT_NEAR(dx2, -k * dx1, 2.0);
        EXPECT_NEAR(dy2, -k * dy1, 2.0);
    }
    EXPECT_EQ(page->lbl_pipiestates->text(), "write 20 Bytes");

    // Control on: the flight controller receives frames carrying reported positions.
    page->setCamControl(true);
    ASSERT_TRUE(waitUntil([&] { return cameraFrames().size() >= 5; }, 10000));
    const zyr_dt_camera_t f = cameraFrames().back();
    const bool fromAReport = std::any_of(reports.begin(), reports.end(), [&](const Report& r) {
        return r.x1 == f.obj1_x && r.y1 == f.obj1_y && r.x2 == f.obj2_x && r.y2 == f.obj2_y;
    });
    EXPECT_TRUE(fromAReport);
    EXPECT_EQ(f.obj1_ok, 1);
    EXPECT_EQ(f.dist_ok, 1);

    // The companion dies: the station goes on with the last positions, and once the reports
    // are overdue it says that neither target is found.
    page->setReportTimeout(300);
    QProcess* companion = page->companions().front();
    companion->kill();
    ASSERT_TRUE(companion->waitForFinished(5000));
    // Reports still in the socket when it died are taken during the next ticks.
    const std::size_t framesAtDeath = cameraFrames().size();
    ASSERT_TRUE(waitUntil([&] { return cameraFrames().size() >= framesAtDeath + 2; }, 10000));
    const std::size_t reportsAtDeath = reports.size();
    ASSERT_TRUE(waitUntil([&] { return cameraFrames().size() >= framesAtDeath + 7; }, 10000));
    EXPECT_EQ(reports.size(), reportsAtDeath);
    const TargetState& last = page->targets();
    const auto frames = cameraFrames();
    for (std::size_t i = frames.size() - 3; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i].obj1_x, last.OBJ1_X);
        EXPECT_EQ(frames[i].obj2_y, last.OBJ2_Y);
    }
    EXPECT_TRUE(page->reportServerListening());
    EXPECT_TRUE(page->lbl_pipiestates->text().startsWith("未发现发送数据连接! "))
        << page->lbl_pipiestates->text().toStdString();
    ASSERT_TRUE(waitUntil([&] { return page->reportsStale(); }, 10000));
    EXPECT_EQ(page->lbl_cam_timeout->text(), "视觉数据超时");
    const std::size_t framesWhenStale = cameraFrames().size();
    ASSERT_TRUE(waitUntil([&] { return cameraFrames().size() >= framesWhenStale + 2; }, 10000));
    const zyr_dt_camera_t g = cameraFrames().back();
    EXPECT_EQ(g.obj1_ok, 0);
    EXPECT_EQ(g.obj2_ok, 0);
    EXPECT_EQ(g.dist_ok, 0);
    EXPECT_EQ(g.obj1_x, last.OBJ1_X);
}

TEST_F(CamEndToEnd, EveryPressStartsTheCameraWithTheCurrentChoice) {
    // Reports at the image size, with target 1 on its path: the tracking parameters came after
    // the camera start.
    auto tracking = [&](int width, int height) {
        if (reports.empty()) return false;
        const Report& r = reports.back();
        const DiscPaths paths{width, height};
        return r.width == width && r.height == height && r.obj1Ok &&
               std::abs(std::hypot(r.x1 - paths.centreX(), r.y1 - paths.centreY()) - paths.radius1()) < 2.0;
    };
    page->btn_open_cam->click();
    ASSERT_TRUE(waitUntil([&] { return tracking(640, 480); }, 20000));

    // The companion ends; the next press starts a new one on another camera and resolution.
    QProcess* first = page->companions().front();
    first->kill();
    ASSERT_TRUE(first->waitForFinished(5000));
    page->RzRadioGroup_cam_num->setItemIndex(1);
    page->RzRadioGroup_fbl->setItemIndex(1);
    page->btn_open_cam->click();
    ASSERT_EQ(page->companions().size(), 2u);
    ASSERT_TRUE(waitUntil([&] { return tracking(800, 600); }, 20000)) << (reports.empty() ? 0 : reports.back().width);

    // Another resolution while it runs takes effect as well.
    page->RzRadioGroup_fbl->setItemIndex(2);
    ASSERT_TRUE(waitUntil([&] { return tracking(1024, 768); }, 20000));
}

TEST_F(CamEndToEnd, SourceThatCannotOpenShowsOnTheStatusLabel) {
    page->setCompanion(companionProgram(QStringLiteral("zyrgs-cam")),
                       {"--source", data.filePath("missing.avi"), "--headless"});
    page->btn_open_cam->click();
    ASSERT_TRUE(waitUntil([&] { return !reports.empty(); }, 20000));
    EXPECT_EQ(reports.front(), Report{}) << "both targets not found, no image size";
    ASSERT_TRUE(waitUntil([&] { return page->lbl_pipiestates->text() == "摄像头打开失败!"; }));
    EXPECT_EQ(page->targets().WINDOW_WIDTH, 0);
}

TEST_F(CamEndToEnd, CloseCommandEndsTheCompanion) {
    page->btn_open_cam->click();
    ASSERT_TRUE(waitUntil([&] { return !reports.empty(); }, 20000));
    page->formClose();
    ASSERT_TRUE(page->companions().front()->waitForFinished(5000));
    EXPECT_EQ(page->companions().front()->exitCode(), 0);
}

}  // namespace
