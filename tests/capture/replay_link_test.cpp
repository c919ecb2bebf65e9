// The replay link ("回放") through the link manager into the receive road: a capture of the
// simulator plays back as the same frames in the same order, never sends, refuses a file
// that is not a capture, and jumps.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "capture/capture_file.h"
#include "capture/capture_format.h"
#include "link/link_manager.h"
#include "link/replay_link.h"
#include "loopback_udp.h"
#include "protocol/frame.h"
#include "qt_test_support.h"
#include "recording_hooks.h"
#include "sim/simulator.h"

using namespace zyr;
using namespace zyr::test;

namespace {

struct FrameLog : public RecordingHooks {
    void frameAccepted(uint8_t code, std::span<const uint8_t> bytes, FrameStatus status) override {
        RecordingHooks::frameAccepted(code, bytes, status);
        if (status != FrameStatus::BadChecksum) frames.emplace_back(bytes.begin(), bytes.end());
    }
    std::vector<std::vector<uint8_t>> frames;
};

int timesLogged(RecordingHooks& hooks, std::string_view prefix) {
    int n = 0;
    for (const auto& l : hooks.logSnapshot())
        if (l.starts_with(prefix)) ++n;
    return n;
}

bool logged(RecordingHooks& hooks, std::string_view prefix) {
    for (const auto& l : hooks.logSnapshot())
        if (l.starts_with(prefix)) return true;
    return false;
}

// A capture of POWER frames 10 ms apart, the voltage counting up, with one sent chunk.
std::string writeCapture(const QTemporaryDir& dir, int frames, uint64_t step = 10'000) {
    std::vector<uint8_t> file = capture::encodeHeader(capture::Header{capture::kVersion, 2, 0, "UDP test", "t"});
    for (int i = 0; i < frames; ++i) {
        const auto f = devFrame(dev::POWER, "00" + std::string(1, "0123456789ABCDEF"[i / 16 % 16]) +
                                                std::string(1, "0123456789ABCDEF"[i % 16]) + " 0064");
        capture::appendRecord(file, static_cast<uint64_t>(i) * step, capture::Direction::Received, f);
        if (i == 1) capture::appendRecord(file, step + 1, capture::Direction::Sent, hex("AA AF 02 01 A0 FC"));
    }
    const std::string path = dir.filePath(QStringLiteral("p.zyrcap")).toStdString();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    return path;
}

class Replay : public ::testing::Test {
protected:
    bool openReplay(const std::string& file) {
        LinkSettings s;
        s.rdg_linkmode = std::string(replay_text::kMode);
        s.replayFile = file;
        links.setSettings(s);
        links.btn_linkClick();
        return links.Link_OK();
    }
    QTemporaryDir dir;
    FrameLog hooks;
    Station station{hooks};
    LinkManager links{station};
};

}  // namespace

// Record the simulator, then replay the capture: the same frames in the same order, and no
// chunk before its recorded time.
TEST_F(Replay, ACaptureOfTheSimulatorPlaysBackAsTheSameFrames) {
    sim::SimConfig cfg;
    cfg.rateHz = 200;
    sim::Simulator device(cfg);
    ASSERT_TRUE(device.startUdp(0));
    FrameLog liveHooks;
    Station live(liveHooks);
    const std::string captures = dir.filePath(QStringLiteral("captures")).toStdString();
    QElapsedTimer clock;
    {
        LinkManager recorder(live);
        recorder.setRecordRawData(true, captures);
        ASSERT_TRUE(openLoopbackUdp(recorder, device.udpPort()));
        ASSERT_TRUE(waitUntil([&] { return liveHooks.frames.size() >= 60; }, 20000));
        recorder.btn_linkClick();
        ASSERT_FALSE(recorder.recordingPath().empty());
        // The replay's clock starts as it opens: this one before, so it never reads less.
        clock.start();
        ASSERT_TRUE(openReplay(recorder.recordingPath()));
    }
    EXPECT_EQ(links.Link_Model(), T_Link_Model::UDP);
    EXPECT_EQ(links.display().btn_link, link_text::kCloseLink);
    EXPECT_TRUE(links.display().RzLabel_linktype.starts_with("回放:"));

    ReplayLink* replay = links.replayLink();
    ASSERT_NE(replay, nullptr);
    std::vector<std::pair<uint64_t, qint64>> arrivals;  // recorded time of the chunk, wall µs
    std::size_t next = 0;
    const auto& records = replay->capture().records;
    links.setReceiveSink([&](std::span<const uint8_t> chunk) {
        while (next < records.size() && records[next].direction != capture::Direction::Received) ++next;
        ASSERT_LT(next, records.size());
        EXPECT_TRUE(std::equal(chunk.begin(), chunk.end(), records[next].bytes.begin(), records[next].bytes.end()));
        arrivals.emplace_back(records[next++].micros, clock.nsecsElapsed() / 1000);
        station.DATA_ANL(chunk);
    });
    ASSERT_TRUE(waitUntil([&] { return replay->finished(); }, 30000));
    EXPECT_EQ(hooks.frames, liveHooks.frames);
    EXPECT_EQ(station.RX_Count, live.RX_Count);
    EXPECT_TRUE(logged(hooks, replay_text::kFinished));
    ASSERT_GE(arrivals.size(), 2u);
    // Counted from the opening, none comes more than the link's allowance before its
    // recorded time (how late they come is measured by replay_bench).
    for (const auto& [recorded, wall] : arrivals)
        EXPECT_GE(static_cast<uint64_t>(wall) + ReplayLink::kEarlyMicros, recorded);
}

TEST_F(Replay, NeverSendsAndSaysSo) {
    ASSERT_TRUE(openReplay(writeCapture(dir, 5)));
    EXPECT_FALSE(links.DATA_SEND_BYTES(hex("AA AF 02 01 A0 FC")));
    EXPECT_TRUE(logged(hooks, replay_text::kNoSend));
    EXPECT_TRUE(links.Link_OK());
    EXPECT_EQ(station.TX_Count.load(), 0u);
    // The chunk the capture sent is not fed to the receive road.
    ASSERT_TRUE(waitUntil([&] { return links.replayLink()->finished(); }));
    EXPECT_EQ(hooks.frames.size(), 5u);
    EXPECT_EQ(station.RX_Count, 5u * 9u);
    // Recording is not offered for a replay.
    std::string error;
    EXPECT_FALSE(links.startRecording(dir.filePath(QStringLiteral("x.zyrcap")).toStdString(), error));
    // Nor by "记录原始数据" switched on while it plays: no capture, and the log says why.
    const QString captures = dir.filePath(QStringLiteral("captures"));
    links.setRecordRawData(true, captures.toStdString());
    EXPECT_FALSE(links.recording());
    EXPECT_TRUE(logged(hooks, std::string(link_text::kRecordingFailed) + "a replay is not recorded"));
    EXPECT_TRUE(QDir(captures).isEmpty());
}

// The joystick sends 50 frames a second: the refusal is said once per opening, not per frame.
TEST_F(Replay, SaysItDoesNotSendOncePerOpening) {
    const std::string file = writeCapture(dir, 5);
    for (int opening = 1; opening <= 2; ++opening) {
        ASSERT_TRUE(openReplay(file));
        for (int i = 0; i < 50; ++i) EXPECT_FALSE(links.DATA_SEND_BYTES(hex("AA AF 02 01 A0 FC")));
        EXPECT_EQ(timesLogged(hooks, replay_text::kNoSend), opening);
        EXPECT_TRUE(links.Link_OK());
        links.btn_linkClick();  // close
        ASSERT_FALSE(links.Link_OK());
    }
    EXPECT_EQ(station.TX_Count.load(), 0u);
}

// What is not a capture file on disk is refused before it is read: a folder, a pipe (which
// would wait for a writer forever), a device that never ends, and a file over the size
// limit (sparse, so it costs no disk). The link manager stays usable after each.
TEST_F(Replay, RefusesWhatIsNotARegularFileOfASaneSize) {
    const std::string folder = dir.filePath(QStringLiteral("folder.zyrcap")).toStdString();
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    const std::string fifo = dir.filePath(QStringLiteral("fifo.zyrcap")).toStdString();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string huge = dir.filePath(QStringLiteral("huge.zyrcap")).toStdString();
    std::ofstream(huge, std::ios::binary) << "ZYRCAP\r\n";
    ASSERT_EQ(::truncate(huge.c_str(), static_cast<off_t>(capture::kMaxCaptureFileBytes + 1)), 0);
    struct Case {
        std::string file;
        std::string_view says;
    };
    const Case cases[] = {{folder, replay_text::kIsFolder},
                          {fifo, replay_text::kIsPipe},
                          {"/dev/zero", replay_text::kIsDevice},
                          {huge, replay_text::kTooLarge}};
    for (const Case& c : cases) {
        EXPECT_FALSE(openReplay(c.file)) << c.file;
        EXPECT_TRUE(logged(hooks, std::string(c.says) + c.file)) << c.file;
        EXPECT_EQ(links.display().btn_link, link_text::kOpenLink);
    }
    ASSERT_TRUE(openReplay(writeCapture(dir, 5)));
    EXPECT_TRUE(waitUntil([&] { return links.replayLink()->finished(); }));
    EXPECT_EQ(hooks.frames.size(), 5u);
}

TEST_F(Replay, AFileThatIsNotACaptureIsRefusedWithAMessage) {
    const std::string raw = dir.filePath(QStringLiteral("raw.bin")).toStdString();
    std::ofstream(raw, std::ios::binary) << "\xAA\xAA\x05\x04\x04\xD2\x00\x64\x97";
    struct Case {
        std::string file;
        std::string_view says;
    };
    const Case cases[] = {{raw, replay_text::kNotACapture},
                          {dir.filePath(QStringLiteral("missing.zyrcap")).toStdString(), replay_text::kCannotRead}};
    for (const Case& c : cases) {
        EXPECT_FALSE(openReplay(c.file)) << c.file;
        EXPECT_TRUE(logged(hooks, std::string(c.says) + c.file)) << c.file;
        EXPECT_EQ(links.display().btn_link, link_text::kOpenLink);
    }
}

// Paused half way, a jump back lands on the last chunk at or before the point, empties the
// receive buffer, and the replay goes on from there.
TEST_F(Replay, JumpingRestartsFromTheNearestChunkBefore) {
    ASSERT_TRUE(openReplay(writeCapture(dir, 40)));
    ReplayLink* replay = links.replayLink();
    QSignalSpy jumped(&links, &LinkManager::replayJumped);
    ASSERT_TRUE(waitUntil([&] { return hooks.frames.size() >= 20; }));
    replay->setPaused(true);
    const std::size_t seen = hooks.frames.size();
    // Half a frame waits in the receive buffer when the jump comes: it must not join the next.
    station.DATA_ANL(hex("AA AA 05 04 01"));
    ASSERT_EQ(station.DATA_TEMP_CNT(), 5);
    replay->seek(55'000);  // between the chunks at 50 ms and 60 ms
    EXPECT_EQ(jumped.count(), 1);
    EXPECT_EQ(station.DATA_TEMP_CNT(), 0);
    EXPECT_EQ(replay->position(), 50'000u);
    EXPECT_EQ(hooks.frames.size(), seen) << "nothing is fed while paused";
    replay->setSpeed(capture::ReplayCursor::kFullSpeed);
    replay->setPaused(false);
    ASSERT_TRUE(waitUntil([&] { return replay->finished(); }));
    // From the chunk at 50 ms (the sixth) to the end.
    ASSERT_EQ(hooks.frames.size(), seen + 35);
    EXPECT_EQ(hooks.frames[seen], devFrame(dev::POWER, "0005 0064"));
    for (const auto& e : hooks.frameEvents) EXPECT_EQ(e[0], 'A') << e;
}
