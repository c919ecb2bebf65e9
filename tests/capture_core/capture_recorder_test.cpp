/*
 * Runs CaptureRecorder against real files in a temporary folder and reads them back with
 * readCapture. A recording goes through open, append and close; in between, a writer thread puts
 * the chunks in the file at the flush period, so the tests call waitWritten or close before they
 * look at the file. A failed write ends the recording: failed, error and onError report it, and
 * close returns false.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include <sys/resource.h>
#include <csignal>

#include <unistd.h>

#include "capture/capture_recorder.h"

using namespace zyr::capture;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Opened as binary to keep the bytes unchanged; a file that cannot be opened gives an empty
// vector.
std::vector<uint8_t> readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// How long a test waits for the writer thread; a limit, never a pause.
constexpr auto kWriterLimit = 20s;

// Each test declares its TempDir before its recorder, so the recorder is destroyed first and the
// folder is removed only afterwards.
struct TempDir {
    TempDir() {
        path =
            fs::temp_directory_path() / ("zyrcap-" + std::to_string(::getpid()) + "-" +
                                         std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
    fs::path path;
};

const std::vector<uint8_t> kFrame{0xAA, 0xAA, 0x05, 0x04, 0x04, 0xD2, 0x00, 0x64, 0x97};

}  // namespace

TEST(CaptureRecorder, WritesHeaderAndEveryChunkInOrderAtClose) {
    TempDir dir;
    const fs::path file = dir.path / "a.zyrcap";
    CaptureRecorder rec;
    std::string error;
    Header h;
    h.link = "UDP test";
    ASSERT_TRUE(rec.open(file.string(), h, error)) << error;
    for (int i = 0; i < 1000; ++i) rec.append(i % 2 ? Direction::Sent : Direction::Received, kFrame);
    ASSERT_TRUE(rec.close());
    // Counts payload only: 1000 chunks of 9 bytes give 9000, without the file header or the record
    // headers.
    EXPECT_EQ(rec.bytesWritten(), 1000 * kFrame.size());

    const auto bytes = readFile(file);
    Capture c;
    ReadError e;
    ASSERT_TRUE(readCapture(bytes, c, e)) << e.message;
    EXPECT_EQ(c.header.link, "UDP test");
    ASSERT_EQ(c.records.size(), 1000u);
    for (std::size_t i = 0; i < c.records.size(); ++i) {
        EXPECT_EQ(c.records[i].direction, i % 2 ? Direction::Sent : Direction::Received);
        if (i) {
            // Not strictly greater, as two quick appends can fall in the same microsecond.
            EXPECT_GE(c.records[i].micros, c.records[i - 1].micros);
        }
    }
}

// What was appended reaches the file within the flush period while the recording goes on,
// and a reader of the growing file sees whole records only.
TEST(CaptureRecorder, FlushesWithinItsPeriodWhileOpen) {
    TempDir dir;
    const fs::path file = dir.path / "b.zyrcap";
    CaptureRecorder rec;
    std::string error;
    ASSERT_TRUE(rec.open(file.string(), Header{}, error, 5ms)) << error;
    rec.append(Direction::Received, kFrame);
    rec.append(Direction::Received, kFrame);
    ASSERT_TRUE(rec.waitWritten(2 * kFrame.size(), kWriterLimit));
    Capture c;
    ReadError e;
    ASSERT_TRUE(readCapture(readFile(file), c, e)) << e.message;
    EXPECT_EQ(c.records.size(), 2u);
    EXPECT_EQ(c.tornBytes, 0u);
    EXPECT_TRUE(rec.isOpen());
    rec.close();
}

// A write that fails (here at the process's file-size limit) stops the recording: one
// message, later chunks dropped, and what was written before stays readable.
TEST(CaptureRecorder, WriteErrorStopsTheRecordingWithOneMessage) {
    TempDir dir;
    const fs::path file = dir.path / "full.zyrcap";
    // Writing past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default. With the signal
    // ignored the write fails with EFBIG, an ordinary error the recorder can report.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    // Only the soft limit goes down, so it can be raised again without privileges. The 200 chunks
    // below hold 1800 payload bytes, enough to pass 1024.
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);

    CaptureRecorder rec;
    std::atomic<int> errors{0};
    std::string message;
    rec.onError = [&](const std::string& m) {
        message = m;
        ++errors;
    };
    std::string error;
    const bool opened = rec.open(file.string(), Header{}, error, 5ms);
    bool stopped = false;
    if (opened) {
        for (int i = 0; i < 200; ++i) rec.append(Direction::Received, kFrame);
        rec.waitWritten(std::numeric_limits<uint64_t>::max(), kWriterLimit);  // ends at the failure
        stopped = rec.failed();
        rec.append(Direction::Received, kFrame);
        EXPECT_FALSE(rec.close());
    }
    // Restored before the ASSERTs that follow, since a failing ASSERT returns from the test and
    // would leave the limit in force for the rest of the process.
    setrlimit(RLIMIT_FSIZE, &old);
    ASSERT_TRUE(opened) << error;
    ASSERT_TRUE(stopped);
    EXPECT_EQ(errors.load(), 1);
    EXPECT_NE(message.find("full.zyrcap"), std::string::npos) << message;
    EXPECT_EQ(rec.error(), message);
    const auto bytes = readFile(file);
    EXPECT_LE(bytes.size(), 1024u);
    Capture c;
    ReadError e;
    EXPECT_TRUE(readCapture(bytes, c, e)) << e.message;
}

TEST(CaptureRecorder, FolderThatCannotHoldTheFileIsRefused) {
    TempDir dir;
    CaptureRecorder rec;
    std::string error;
    EXPECT_FALSE(rec.open((dir.path / "missing" / "c.zyrcap").string(), Header{}, error));
    EXPECT_NE(error.find("missing"), std::string::npos);
    EXPECT_FALSE(rec.isOpen());
    rec.append(Direction::Received, kFrame);  // dropped, no crash
}
