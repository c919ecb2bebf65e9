// Recording the link manager's link to capture files, against the simulator over UDP on
// 127.0.0.1: what the capture holds is exactly what the receive road got and what was sent.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <QDir>
#include <QTemporaryDir>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "capture/capture_format.h"
#include "link/link_manager.h"
#include "loopback_udp.h"
#include "protocol/frame.h"
#include "qt_test_support.h"
#include "recording_hooks.h"
#include "sim/simulator.h"

using namespace zyr;
using namespace zyr::test;
namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A line of the log pane begins with `prefix`.
bool logged(RecordingHooks& hooks, std::string_view prefix) {
    for (const auto& l : hooks.logSnapshot())
        if (l.starts_with(prefix)) return true;
    return false;
}

// The frames a station decodes from these chunks, as function code and bytes, in order.
struct FrameLog : public RecordingHooks {
    void frameAccepted(uint8_t code, std::span<const uint8_t> bytes, FrameStatus status) override {
        RecordingHooks::frameAccepted(code, bytes, status);
        if (status != FrameStatus::BadChecksum) frames.emplace_back(bytes.begin(), bytes.end());
    }
    std::vector<std::vector<uint8_t>> frames;
};

class Recording : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(device.startUdp(0)) << device.errorString().toStdString();
        captures = dir.filePath(QStringLiteral("captures")).toStdString();
    }
    std::vector<std::string> captureFiles() const {
        std::vector<std::string> out;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(captures, ec)) out.push_back(e.path().string());
        return out;
    }

    sim::SimConfig config() {
        sim::SimConfig c;
        c.rateHz = 200;
        return c;
    }
    sim::Simulator device{config()};
    QTemporaryDir dir;
    std::string captures;
    FrameLog hooks;
    Station station{hooks};
    LinkManager links{station};
};

}  // namespace

// Record → read back: the received records, fed to a second station, give the same frames
// in the same order as the live receive road, and the sent records are the version requests.
TEST_F(Recording, TheCaptureHoldsEveryChunkBothWays) {
    links.setRecordRawData(true, captures);
    ASSERT_TRUE(openLoopbackUdp(links, device.udpPort()));
    ASSERT_TRUE(links.recording());
    ASSERT_TRUE(waitUntil([&] { return hooks.frames.size() >= 100; }, 20000));
    links.btn_linkClick();  // close: the capture is complete now
    ASSERT_FALSE(links.recording());

    const auto files = captureFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0], links.recordingPath());
    EXPECT_TRUE(fs::path(files[0]).filename().string().ends_with("-UDP.zyrcap")) << files[0];
    const auto bytes = readFile(files[0]);
    capture::Capture c;
    capture::ReadError e;
    ASSERT_TRUE(capture::readCapture(bytes, c, e)) << e.message;
    EXPECT_EQ(c.header.linkModel, static_cast<uint8_t>(T_Link_Model::UDP));
    EXPECT_NE(c.header.link.find("127.0.0.1"), std::string::npos) << c.header.link;
    EXPECT_EQ(c.tornBytes, 0u);

    FrameLog again;
    Station replayed(again);
    std::vector<std::vector<uint8_t>> sent;
    uint64_t received = 0;
    for (const auto& r : c.records) {
        if (r.direction == capture::Direction::Sent) {
            sent.emplace_back(r.bytes.begin(), r.bytes.end());
        } else {
            received += r.bytes.size();
            replayed.DATA_ANL(r.bytes);
        }
    }
    EXPECT_EQ(received, station.RX_Count);
    EXPECT_EQ(again.frames, hooks.frames);
    const auto version = buildCommandFrame(host::ACK, cmd::REQ_VERSION);
    EXPECT_EQ(sent, (std::vector<std::vector<uint8_t>>{version, version}));
    EXPECT_TRUE(logged(hooks, std::string(link_text::kRecordingStarted) + files[0]));
}

TEST_F(Recording, OffByDefaultAndSwitchingWhileOpenStartsAndStops) {
    ASSERT_TRUE(openLoopbackUdp(links, device.udpPort()));
    EXPECT_FALSE(links.recording());
    EXPECT_TRUE(captureFiles().empty());
    links.setRecordRawData(true, captures);
    ASSERT_TRUE(links.recording());
    const uint64_t before = station.RX_Count;
    ASSERT_TRUE(waitUntil([&] { return station.RX_Count > before + 200; }));
    links.setRecordRawData(false, captures);
    EXPECT_FALSE(links.recording());
    // Every opening while on gets a file of its own.
    links.setRecordRawData(true, captures);
    links.btn_linkClick();
    links.btn_linkClick();
    ASSERT_TRUE(links.Link_OK());
    links.btn_linkClick();
    EXPECT_EQ(captureFiles().size(), 3u);
    for (const auto& f : captureFiles()) {
        capture::Capture c;
        capture::ReadError e;
        const auto bytes = readFile(f);
        EXPECT_TRUE(capture::readCapture(bytes, c, e)) << f;
        EXPECT_TRUE(c.timed()) << f;
    }
}

// A write that fails (here the file-size limit of the process) stops the recording with a
// line in the log; the link goes on receiving.
TEST_F(Recording, AWriteErrorStopsTheRecordingAndTheLinkKeepsRunning) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);

    links.setRecordRawData(true, captures);
    ASSERT_TRUE(openLoopbackUdp(links, device.udpPort()));
    ASSERT_TRUE(links.recording());
    const bool stopped = waitUntil([&] { return !links.recording(); }, 20000);
    setrlimit(RLIMIT_FSIZE, &old);
    ASSERT_TRUE(stopped);
    EXPECT_TRUE(logged(hooks, link_text::kRecordingFailed));
    EXPECT_TRUE(links.Link_OK());
    const uint64_t before = station.RX_Count;
    EXPECT_TRUE(waitUntil([&] { return station.RX_Count > before + 100; }));
    // What reached the file before the failure still reads.
    const auto bytes = readFile(links.recordingPath());
    capture::Capture c;
    capture::ReadError e;
    EXPECT_TRUE(capture::readCapture(bytes, c, e)) << e.message;
}

TEST_F(Recording, AFolderThatCannotBeMadeIsLoggedAndTheLinkOpensAnyway) {
    const std::string blocker = dir.filePath(QStringLiteral("file")).toStdString();
    std::ofstream(blocker) << "x";
    links.setRecordRawData(true, blocker + "/captures");
    ASSERT_TRUE(openLoopbackUdp(links, device.udpPort()));
    EXPECT_FALSE(links.recording());
    EXPECT_TRUE(logged(hooks, link_text::kRecordingFailed));
}

TEST(CaptureFileName, DateTimeAndLink) {
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 0;
    t.tm_mday = 2;
    t.tm_hour = 3;
    t.tm_min = 4;
    t.tm_sec = 5;
    t.tm_isdst = -1;
    const auto when = std::chrono::system_clock::from_time_t(std::mktime(&t));
    EXPECT_EQ(LinkManager::captureFileName(when, "UDP"), "20260102-030405-UDP.zyrcap");
}
