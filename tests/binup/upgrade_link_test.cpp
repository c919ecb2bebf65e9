// The upgrade run on its own thread through a real link to the simulated loader: every
// frame crosses to the link's thread, goes out, and is acknowledged before the next one.
// UDP on 127.0.0.1 and a pty pair. Part of the link suites, so the sanitizer builds run it.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <regex>

#include "binup/firmware_image.h"
#include "binup/iap_frames.h"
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

// Runs TBinUpdataThread against sim::Simulator over UDP or a pty, first on a line without faults,
// then on lines that lose or delay frames. Each test starts the simulator, opens the link through
// LinkManager and gives the run the function from sendFunction(). The run and the link share one
// Station. What the run reports is then compared with the simulator's UpgradeState and with counts
// taken on the way. Simulator state is read through withDevice, and data the callbacks write is
// atomic or under a mutex, because the run works on its own thread while the test waits.
class QuietHooks : public StationHooks {};

class UpgradeLinkTest : public ::testing::TestWithParam<std::string_view> {
protected:
    // The device starts first because the link settings need its UDP port or pty path. Starting
    // UDP on port 0 lets the system choose a free port, which udpPort() then reports. A failed
    // ASSERT here keeps the test body from running without a link.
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
    // The term i >> 6 keeps the pattern from repeating every 256 bytes: byte 0 is 0, while byte
    // 256 is 7424 + 4, which is 4 as a byte. A block stored at the wrong place therefore shows up
    // when the images are compared.
    static std::vector<uint8_t> image(std::size_t n) {
        std::vector<uint8_t> b(n);
        for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i * 29 + (i >> 6));
        return b;
    }
    // The count runs on for the life of the device and is not reset between two runs, so the
    // second run is checked as 41 plus its own frames.
    int dataFrames() {
        return device.withDevice([](sim::SimDevice& d) { return d.framesReceived[host::IAP_DATA]; });
    }

    // Declaration order matters: station is built on hooks and links on station, and destruction
    // goes in reverse, so the link goes away before what it was built on.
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
    // The end is reported right after the result is stored, on the run's thread.
    EXPECT_TRUE(waitUntil([&] { return ended.load() == 2; })) << ended.load();
    EXPECT_EQ(dataFrames(), 41 + 2);
    EXPECT_TRUE(links.Link_OK());
}

INSTANTIATE_TEST_SUITE_P(Links, UpgradeLinkTest, ::testing::Values(link_mode::UDP, link_mode::COM),
                         [](const auto& info) { return info.param == link_mode::UDP ? "Udp" : "Serial"; });

// A lossy line: the seeded simulator loses replies, holds some back past the frame wait (so a
// frame is sent again and answered twice), and loses image frames on the way. Whenever the
// station says done, the loader holds the image, its length and CRC check passed, data frames
// left in order, and each time-out was one retry line.
struct LossyCase {
    const char* name;
    std::string_view mode;
    // Shares between 0 and 1: 0.2 loses about one reply in five.
    double dropReplies, lateReplies, dropImageFrames;
    // Seeds 1 up to this number each drive one whole upgrade.
    int seeds;
};
// GoogleTest finds this overload by its name and prints the case name instead of the raw bytes of
// the struct.
void PrintTo(const LossyCase& c, std::ostream* os) { *os << c.name; }

class UpgradeLossyLineTest : public ::testing::TestWithParam<LossyCase> {};

TEST_P(UpgradeLossyLineTest, DoneOnlyWithTheWholeImageInTheLoader) {
    const LossyCase& c = GetParam();
    constexpr auto kFrameWait = 40ms;
    // 1043 bytes give 24 full frames of 43 and a last one of 11, so 25 frames. The retry count
    // below relies on that 25.
    std::vector<uint8_t> body(43 * 24 + 11);
    for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<uint8_t>(i * 13 + (i >> 5));
    int done = 0;
    for (int seed = 1; seed <= c.seeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        sim::SimConfig cfg;
        cfg.rateHz = 0;
        cfg.seed = static_cast<uint32_t>(seed);
        cfg.dropReplies = c.dropReplies;
        cfg.lateReplies = c.lateReplies;
        cfg.lateReplyMs = 55;  // just past the frame wait, inside two of them
        cfg.dropImageFrames = c.dropImageFrames;
        // Simulator, station and link are new for each seed, so a late reply from one run cannot
        // reach the next.
        sim::Simulator device(cfg);
        QuietHooks hooks;
        Station station{hooks};
        LinkManager links{station, std::make_unique<FakeHidBackend>()};
        LinkSettings s;
        if (c.mode == link_mode::UDP) {
            ASSERT_TRUE(device.startUdp(0));
            s = loopbackUdp(device.udpPort());
        } else {
            ASSERT_TRUE(device.startPty()) << device.errorString().toStdString();
            s.rdg_linkmode = std::string(c.mode);
            s.nrDeviceBox_com = device.ptyPath().toStdString();
        }
        links.setSettings(s);
        links.btn_linkClick();
        ASSERT_TRUE(links.Link_OK());

        std::mutex m;
        std::vector<int> numbers;  // data frame numbers in the order they reached the link
        int restarts = 0;
        std::vector<std::string> lines;
        auto send = links.sendFunction();
        // Stands between the run and the link and notes only frames the link accepted. Byte 2 is
        // the command code, a data frame has its number from byte 4 on, and an IAP frame has its
        // command in byte 5. The lock is taken after send() returns, so it is not held while the
        // frame crosses to the link.
        auto tap = [&](std::span<const uint8_t> b) {
            const bool ok = send(b);
            std::lock_guard lock(m);
            if (ok && b[2] == host::IAP_DATA) numbers.push_back(readU16(&b[4]));
            if (ok && b[2] == host::IAP && b[5] == IAP_RESTART) ++restarts;
            return ok;
        };
        UpgradeCallbacks cb;
        cb.log = [&](const std::string& l) {
            std::lock_guard lock(m);
            lines.push_back(l);
        };
        TBinUpdataThread run(station, tap, UpgradeJob{body, IdHashCRC16(body), 43, std::nullopt}, cb,
                             UpgradeTiming{kFrameWait, 8, 10s, kFrameWait, 8, 10ms});
        // ended() comes after the version check, later than finished(), so no log line is still to
        // come when the lines are counted.
        ASSERT_TRUE(waitUntil([&] { return run.ended(); }, 60000));
        // Giving up is a permitted outcome on a lossy line; only a run that reports Done has to
        // prove it.
        if (run.result() != UpgradeResult::Done) continue;
        ++done;
        const sim::UpgradeState up = device.withDevice([](sim::SimDevice& d) { return d.upgrade; });
        EXPECT_EQ(up.image, body);
        EXPECT_TRUE(up.finishOk) << "length and CRC";
        std::lock_guard lock(m);
        // A number may repeat, for a retry, or grow by one; a gap or a step back fails.
        for (std::size_t i = 1; i < numbers.size(); ++i)
            ASSERT_TRUE(numbers[i] == numbers[i - 1] || numbers[i] == numbers[i - 1] + 1)
                << "frame " << numbers[i] << " after " << numbers[i - 1];
        const std::regex retry("等待校验数据超时，重试[1-8]");
        const long retries =
            std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return std::regex_match(l, retry); });
        // Sends beyond the first are the data frames less 25 plus the restarts less 1: 28 data
        // frames and 2 restarts need 3 + 1 = 4 lines. The sum holds only for a Done run, because a
        // run that gives up also logs a line after its last attempt. The cast keeps the
        // subtraction signed.
        EXPECT_EQ(retries, static_cast<long>(numbers.size()) - 25 + restarts - 1)
            << "every attempt beyond the first of each frame follows one time-out line";
    }
    // Failed runs are skipped above, so without this check a case in which no run succeeds would
    // pass with nothing tested.
    EXPECT_GT(done, 0) << "no run got through: the faults are too heavy to show anything";
}

INSTANTIATE_TEST_SUITE_P(Faults, UpgradeLossyLineTest,
                         ::testing::Values(LossyCase{"UdpLateRepliesAndLostFrames", link_mode::UDP, 0.05, 0.15, 0.1, 6},
                                           LossyCase{"UdpFifthOfRepliesLost", link_mode::UDP, 0.2, 0.0, 0.0, 3},
                                           LossyCase{"PtyFifthOfRepliesLost", link_mode::COM, 0.2, 0.0, 0.0, 3},
                                           LossyCase{"PtyRepliesLate", link_mode::COM, 0.0, 0.2, 0.0, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
