// The upgrade run on its own thread through a real link to the simulated loader: every
// frame crosses to the link's thread, goes out, and is acknowledged before the next one.
// UDP on 127.0.0.1 and a pty pair. Part of the link suites, so the sanitizer builds run it.
#include <gtest/gtest.h>

#include <atomic>

#include "binup/firmware_image.h"
#include "binup/upgrade_run.h"
#include "fake_hid.h"
#include "link/link_manager.h"
#include "loopback_udp.h"
#include "protocol/frame.h"
#include "qt_test_support.h"
#include "sim/simulator.h"

using namespace zyr;
using namespace zyr::binup;
using namespace zyr::test;
using namespace std::chrono_literals;

namespace {

class QuietHooks : public StationHooks {};

class UpgradeLinkTest : public ::testing::TestWithParam<std::string_view> {
protected:
    void SetUp() override {
        LinkSettings s;
        if (GetParam() == link_mode::UDP) {
            ASSERT_TRUE(device.startUdp(0)) << device.errorString().toStdString();
            s = zyr::test::loopbackUdp(device.udpPort());
        } else {
            ASSERT_TRUE(device.startPty()) << device.errorString().toStdString();
            s.rdg_linkmode = std::string(GetParam());
            s.nrDeviceBox_com = device.ptyPath().toStdString();
        }
        links.setSettings(s);
        links.btn_linkClick();
        ASSERT_TRUE(links.Link_OK()) << links.lastOpenFailure().detail;
    }
    static std::vector<uint8_t> image(std::size_t n) {
        std::vector<uint8_t> b(n);
        for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i * 29 + (i >> 6));
        return b;
    }
    int dataFrames() {
        return device.withDevice([](sim::SimDevice& d) { return d.framesReceived[host::IAP_DATA]; });
    }

    QuietHooks hooks;
    Station station{hooks};
    sim::Simulator device;  // telemetry keeps flowing while the run waits for replies
    LinkManager links{station, std::make_unique<FakeHidBackend>()};
};

TEST_P(UpgradeLinkTest, WholeImageArrivesAndAStopEndsTheNextRunAtOnce) {
    const auto body = image(10000);
    std::atomic<int> ended{0};
    UpgradeCallbacks cb;
    cb.finished = [&](UpgradeResult) { ++ended; };
    {
        TBinUpdataThread run(station, links.sendFunction(), UpgradeJob{body, IdHashCRC16(body), 249, std::nullopt}, cb,
                             UpgradeTiming{500ms, 3, 10s, 500ms, 8, 10ms});
        ASSERT_TRUE(waitUntil([&] { return run.finished(); }, 30000));
        EXPECT_EQ(run.result(), UpgradeResult::Done);
    }
    const sim::UpgradeState up = device.withDevice([](sim::SimDevice& d) { return d.upgrade; });
    EXPECT_EQ(up.image, body);
    EXPECT_TRUE(up.finishOk);
    EXPECT_EQ(dataFrames(), 41);

    device.withDevice([](sim::SimDevice& d) { return d.config().ignoreImageFrame = 2; });
    TBinUpdataThread run(station, links.sendFunction(), UpgradeJob{body, IdHashCRC16(body), 43, std::nullopt}, cb,
                         UpgradeTiming{500ms, 3, 10s, 600s, 8, 10ms});
    ASSERT_TRUE(waitUntil([&] { return dataFrames() == 41 + 2; }));
    run.requestStop();
    ASSERT_TRUE(waitUntil([&] { return run.finished(); }));
    EXPECT_EQ(run.result(), UpgradeResult::Stopped);
    EXPECT_EQ(ended.load(), 2);
    EXPECT_EQ(dataFrames(), 41 + 2);
    EXPECT_TRUE(links.Link_OK());
}

INSTANTIATE_TEST_SUITE_P(Links, UpgradeLinkTest, ::testing::Values(link_mode::UDP, link_mode::COM),
                         [](const auto& info) { return info.param == link_mode::UDP ? "Udp" : "Serial"; });

}  // namespace
