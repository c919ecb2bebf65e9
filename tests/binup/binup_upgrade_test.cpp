// The upgrade end to end: the page, the real link manager and the simulated loader, over
// UDP on 127.0.0.1 and over a pty. Failure cases use short time-outs; every case waits for
// the run to end, never for a clock.
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>

#include "binup/firmware_image.h"
#include "binup_fixture.h"
#include "fake_hid.h"
#include "link/link_manager.h"
#include "protocol/command_sender.h"
#include "protocol/frame.h"
#include "qt_test_support.h"
#include "sim/simulator.h"
#include "ui/radio_group.h"

using namespace zyr;
using namespace zyr::test;
using namespace std::chrono_literals;
using zyr::binup::UpgradeResult;

namespace {

// Runs whole upgrades against a simulated device and checks both ends: the page's result, logs and
// banners, and what the device received and stored. Each test calls start() to bring up the
// simulator, the link and then the page, loads an image, and calls upgrade() or clicks the buttons
// itself. Requests travel from the page through the link manager to the simulator, and its replies
// come back the same way, so the event loop must run while a test waits. Received-frame counts add
// up over all runs of a test, which is why later expectations are written as sums.
class BinupUpgradeTest : public BinupFixture {
protected:
    void start(std::string_view mode, const sim::SimConfig& cfg = quietDevice()) {
        device = std::make_unique<sim::Simulator>(cfg);
        LinkSettings s;
        s.rdg_linkmode = std::string(mode);
        if (mode == link_mode::UDP) {
            // Port 0 lets the system pick a free port, so parallel test runs do not collide;
            // udpPort() then tells the link where to send.
            ASSERT_TRUE(device->startUdp(0));
            s.nbe_socket1_ip = {127, 0, 0, 1};
            s.nbe_socket1_host_port = device->udpPort();
            s.nbe_socket1_local_port = 0;
        } else {
            ASSERT_TRUE(device->startPty()) << device->errorString().toStdString();
            s.nrDeviceBox_com = device->ptyPath().toStdString();
        }
        // Routes what the rig sends into the real link, in place of a mere record.
        rig.send = links.sendFunction();
        links.setSettings(s);
        links.btn_linkClick();
        ASSERT_TRUE(links.Link_OK());
        makePage();
        // The restart frame gets 3 tries of 200 ms, and each image frame 8 tries of 200 ms.
        // Failure tests count on exactly these numbers.
        page->setUpgradeTiming({200ms, 3, 10s, 200ms, 8, 5s});
    }
    // The common base: each failure test takes this and changes one field, so that field alone
    // explains its result.
    static sim::SimConfig quietDevice() {
        sim::SimConfig c;
        c.rateHz = 0;
        return c;
    }
    // Clicks "写入固件" and waits for that run's end.
    UpgradeResult upgrade() {
        // Created before the click so that even a run that ends very early is caught.
        QSignalSpy ended(page.get(), &TForm_binup::upgradeFinished);
        page->btn_link->click();
        EXPECT_TRUE(page->btn_stop->isEnabled());
        EXPECT_TRUE(waitUntil([&] { return !ended.isEmpty(); }, 60000));
        // Running is no end result, so after a time-out the caller's comparison fails instead of
        // reading an empty spy.
        if (ended.isEmpty()) return UpgradeResult::Running;
        return ended.first().first().value<UpgradeResult>();
    }
    // Returns a copy, so the values stay put while a test checks them.
    sim::UpgradeState loader() {
        return device->withDevice([](sim::SimDevice& d) { return d.upgrade; });
    }
    int received(uint8_t code) {
        return device->withDevice([code](sim::SimDevice& d) { return d.framesReceived[code]; });
    }

    // The rig belongs to the base class and is therefore built before this member takes
    // rig.station. The HID backend is a fake because these tests use UDP and a pty.
    LinkManager links{rig.station, std::make_unique<FakeHidBackend>()};
    std::unique_ptr<sim::Simulator> device;
};

// item is the index in rdg_link_model, which sets the frame length; frames is the image size
// divided by that length, rounded up.
struct WholeCase {
    const char* name;
    std::string_view mode;
    int item;
    int frames;
};
// GoogleTest finds this by argument type and prints the case name on a failure; without it the
// parameter would appear as raw bytes.
void PrintTo(const WholeCase& c, std::ostream* os) { *os << c.name; }

class BinupWholeImageTest : public BinupUpgradeTest, public ::testing::WithParamInterface<WholeCase> {};

TEST_P(BinupWholeImageTest, DeviceHoldsTheImageAndAcceptsLengthAndCrc) {
    const WholeCase& c = GetParam();
    start(c.mode);
    // The size leaves a short last frame on both links: 53876 = 1252 × 43 + 40 makes 1253 frames,
    // and 216 × 249 + 92 makes 217.
    const Bytes body = pattern(53876);
    load(writeFile("fc.zyr", zyrImage(4, 100, 300, body)));
    page->rdg_link_model->item(c.item)->click();
    ASSERT_EQ(upgrade(), UpgradeResult::Done);

    const sim::UpgradeState up = loader();
    EXPECT_EQ(up.image, body);
    EXPECT_EQ(up.blocksWritten, c.frames);
    EXPECT_TRUE(up.finishOk) << "CRC ok";
    EXPECT_EQ(up.finishLen, 53876u);
    EXPECT_EQ(up.finishCrc, binup::IdHashCRC16(body));
    // Together with blocksWritten this rules out a resend, which would raise the received count
    // above the number of frames.
    EXPECT_EQ(received(host::IAP_DATA), c.frames) << "each frame once, none empty";
    EXPECT_EQ(received(host::IAP), 1 + 1 + 3) << "restart, erase, three finish frames";

    EXPECT_TRUE(logged("芯片擦除成功，开始传输固件。。。"));
    EXPECT_TRUE(logged("【固件升级成功！！！】"));
    EXPECT_FALSE(page->btn_stop->isEnabled()) << "nothing left to stop once the finish frames are out";
    // The version report comes after upgradeFinished, so it has to be waited for. The image's 300
    // shows as V3.00.
    EXPECT_TRUE(waitUntil([&] { return logged("新固件版本已确认：V3.00"); })) << "on its own line, after the result";
    EXPECT_EQ(countLogged("等待校验数据超时"), 0);
    // One banner per frame: a frame announced twice or left out changes the count.
    ASSERT_EQ(banners.size(), static_cast<std::size_t>(c.frames));
    EXPECT_EQ(banners.back(), "第" + std::to_string(c.frames) + "帧发送成功！");
    EXPECT_EQ(page->prb_binup->value(), 0);
    EXPECT_FALSE(page->btn_stop->isEnabled());
    EXPECT_TRUE(page->btn_link->isEnabled());
    EXPECT_EQ(page->lbl_bl_ver->text(), "Bootloader版本：V2.00") << "the loader's version report";
}

// GoogleTest accepts just letters, digits and underscores in these names, so the case names have
// no spaces or dashes.
INSTANTIATE_TEST_SUITE_P(Links, BinupWholeImageTest,
                         ::testing::Values(WholeCase{"UdpHid1253Frames", link_mode::UDP, 2, 1253},
                                           WholeCase{"Pty256Wired217Frames", link_mode::COM, 3, 217}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BinupUpgradeTest, ExactMultipleOfTheFrameLengthOverPty) {
    start(link_mode::COM);
    // 747 bytes fill three frames exactly. Rounding that always added one frame would send an
    // empty fourth, which the count of 3 below excludes.
    const Bytes body = pattern(249 * 3);
    load(writeFile("three.bin", body));
    page->rdg_link_model->item(3)->click();
    ASSERT_EQ(upgrade(), UpgradeResult::Done);
    EXPECT_EQ(received(host::IAP_DATA), 3);
    EXPECT_EQ(loader().image, body);
    EXPECT_TRUE(loader().finishOk);
    EXPECT_TRUE(waitUntil([&] { return logged("设备报告固件版本：V3.00"); }))
        << "a custom image has no version to compare";
}

TEST_F(BinupUpgradeTest, EraseFailure) {
    sim::SimConfig cfg = quietDevice();
    cfg.eraseFails = true;
    start(link_mode::UDP, cfg);
    load(writeFile("fc.zyr", zyrImage(4, 100, 300, pattern(500))));
    ASSERT_EQ(upgrade(), UpgradeResult::EraseFailed);
    EXPECT_EQ(rig.logs().back(), "擦除失败，请重试！");
    // The run ends at the erase reply, before the first image frame.
    EXPECT_EQ(received(host::IAP_DATA), 0);
}

TEST_F(BinupUpgradeTest, SilentDevice) {
    sim::SimConfig cfg = quietDevice();
    cfg.silent = true;
    start(link_mode::UDP, cfg);
    load(writeFile("fc.zyr", zyrImage(4, 100, 300, pattern(500))));
    ASSERT_EQ(upgrade(), UpgradeResult::NoRestart);
    const auto l = rig.logs();
    const std::vector<std::string> tail(l.end() - 5, l.end());
    // Every unanswered try logs a retry line, the last one included, so three lines stand for
    // three restart frames and not for one plus three.
    EXPECT_EQ(tail, (std::vector<std::string>{"等待校验数据超时，重试1", "等待校验数据超时，重试2",
                                              "等待校验数据超时，重试3", "发送失败!", "通信失败，请检查连接！"}));
    EXPECT_EQ(received(host::IAP), 3);
}

TEST_F(BinupUpgradeTest, FrameNeverAcknowledgedSendsNoFinishFrame) {
    sim::SimConfig cfg = quietDevice();
    // At 43 bytes a frame, 1000 bytes take 24 frames, so frame 5 is well inside the image.
    cfg.ignoreImageFrame = 5;
    start(link_mode::UDP, cfg);
    load(writeFile("fc.zyr", zyrImage(4, 100, 300, pattern(1000))));
    ASSERT_EQ(upgrade(), UpgradeResult::FrameFailed);
    EXPECT_EQ(countLogged("等待校验数据超时，重试"), 8);
    EXPECT_TRUE(logged("发送失败!"));
    EXPECT_EQ(rig.logs().back(), "第5帧通信出错，请检查连接！");
    // Frames 1 to 4 go out once each, and frame 5 uses up its 8 tries: 12 in all.
    EXPECT_EQ(received(host::IAP_DATA), 4 + 8);
    // The restart and the erase; a finish frame here would ask the device to accept a partial
    // image.
    EXPECT_EQ(received(host::IAP), 2) << "no finish frame";
    EXPECT_FALSE(loader().finished);
}

TEST_F(BinupUpgradeTest, SecondStartStopsTheFirstAndStopButtonStopsAtOnce) {
    sim::SimConfig cfg = quietDevice();
    cfg.ignoreImageFrame = 3;
    start(link_mode::UDP, cfg);
    // With 600 s per image frame the wait for frame 3 cannot run out during the test, so what ends
    // it must be the second start.
    page->setUpgradeTiming({200ms, 3, 10s, 600s, 8, 5s});
    const Bytes body = pattern(2000);
    load(writeFile("fc.zyr", zyrImage(4, 100, 300, body)));
    // Watches from before the first run, so an end reported by that run would be counted too.
    QSignalSpy ended(page.get(), &TForm_binup::upgradeFinished);
    page->btn_link->click();
    ASSERT_TRUE(waitUntil([&] { return received(host::IAP_DATA) == 3; }));

    // A new start while frame 3 waits for its reply: the first run stops and sends nothing more.
    device->withDevice([](sim::SimDevice& d) { return d.config().ignoreImageFrame = 0; });
    page->setUpgradeTiming({200ms, 3, 10s, 200ms, 8, 5s});
    page->btn_link->click();
    ASSERT_TRUE(waitUntil([&] { return !ended.isEmpty(); }, 60000));
    ASSERT_EQ(ended.size(), 1) << "only the second run reports its end";
    EXPECT_EQ(ended.first().first().value<UpgradeResult>(), UpgradeResult::Done);
    EXPECT_EQ(loader().image, body);
    EXPECT_EQ(countLogged("重启APP。。。"), 2);
    EXPECT_EQ(countLogged("【固件升级成功！！！】"), 1);
    EXPECT_EQ(countLogged("等待校验数据超时"), 0) << "the first run's wait ended at the stop";
    // The first run got as far as frame 3; the second starts again at frame 1 and sends all 47
    // (2000 / 43, rounded up).
    EXPECT_EQ(received(host::IAP_DATA), 3 + 47);

    // "停止升级" during a run: it ends at once, and nothing leaves after it ended.
    device->withDevice([](sim::SimDevice& d) { return d.config().ignoreImageFrame = 2; });
    page->setUpgradeTiming({200ms, 3, 10s, 600s, 8, 5s});
    // Without this the result of the second run would satisfy the wait below at once.
    ended.clear();
    page->btn_link->click();
    // Image data follows the restart and erase, so right after the click the count is still that
    // of the earlier runs.
    const int before = received(host::IAP_DATA);
    ASSERT_TRUE(waitUntil([&] { return received(host::IAP_DATA) == before + 2; }));
    page->btn_stop->click();
    ASSERT_TRUE(waitUntil([&] { return !ended.isEmpty(); }));
    EXPECT_EQ(ended.first().first().value<UpgradeResult>(), UpgradeResult::Stopped);
    EXPECT_TRUE(logged("固件升级已停止"));
    EXPECT_FALSE(page->btn_stop->isEnabled());
    EXPECT_EQ(received(host::IAP_DATA), before + 2);
    // Restart and erase from the first run, all five from the second, restart and erase from the
    // stopped third.
    EXPECT_EQ(received(host::IAP), 2 + 5 + 2);
}

// The device reports itself as a radio link module; a flight controller image asks first,
// nothing reaches the device while the operator is asked, and Ok upgrades it as usual.
TEST_F(BinupUpgradeTest, ImageForOtherHardwareAsksFirstAndOkUpgrades) {
    sim::SimConfig cfg = quietDevice();
    cfg.hardwareType = 10;
    start(link_mode::UDP, cfg);
    // The page asks only about a device that has reported its type, so the version report must
    // have arrived before the upgrade is clicked.
    rig.commands.DATA_SEND_COMMAND_02(cmd::REQ_VERSION);
    ASSERT_TRUE(waitUntil([&] { return rig.station.snap.HARDWARE_TYPE == 10; }));
    EXPECT_EQ(page->lbl_hw_type->text(), "硬件名称：ZYR数传");
    const Bytes body = pattern(500);
    load(writeFile("fc.zyr", zyrImage(4, 100, 300, body)));

    page->btn_link->click();
    QMessageBox* box = page->hardwareQuestion();
    ASSERT_TRUE(box);
    EXPECT_NE(box->text().indexOf(QStringLiteral("“ZYRVell飞控”")), -1);
    EXPECT_NE(box->text().indexOf(QStringLiteral("“ZYR数传”")), -1);
    // Leaves time for a frame sent too early to reach the simulator; checking at once could miss
    // it.
    pump(100);
    EXPECT_EQ(received(host::IAP), 0) << "nothing sent while asked";

    QSignalSpy ended(page.get(), &TForm_binup::upgradeFinished);
    box->button(QMessageBox::Ok)->click();
    ASSERT_TRUE(waitUntil([&] { return !ended.isEmpty(); }, 60000));
    EXPECT_EQ(ended.first().first().value<UpgradeResult>(), UpgradeResult::Done);
    EXPECT_EQ(loader().image, body);
    EXPECT_TRUE(loader().finishOk);
}

}  // namespace
