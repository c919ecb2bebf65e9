#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <thread>

#include <csignal>
#if defined(__unix__)
#include <sys/resource.h>
#endif

#if defined(__unix__)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "capture/capture_file.h"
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

// The full disk is played by the process's file-size limit (setrlimit): POSIX only.
#if defined(__unix__)
// A write that fails (here at the process's file-size limit) stops the recording: one
// message, later chunks dropped, and what was written before stays readable.
TEST(CaptureRecorder, WriteErrorStopsTheRecordingWithOneMessage) {
    TempDir dir;
    const fs::path file = dir.path / "full.zyrcap";
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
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
#endif  // __unix__

// Captures go to the program data folder, inside the user's own folder: on Windows its name
// is often Chinese. The UTF-8 name reaches the file of that name, written and read back.
TEST(CaptureRecorder, AFolderWithAChineseNameHoldsTheCaptureAndItReadsBack) {
    TempDir dir;
    const fs::path folder = dir.path / fs::path(u8"飞行记录");
    fs::create_directories(folder);
    const fs::path file = folder / fs::path(u8"第一次.zyrcap");
    const std::u8string u8name = file.u8string();
    const std::string name(u8name.begin(), u8name.end());
    CaptureRecorder rec;
    std::string error;
    ASSERT_TRUE(rec.open(name, Header{}, error)) << error;
    rec.append(Direction::Received, kFrame);
    ASSERT_TRUE(rec.close());
    ASSERT_TRUE(fs::exists(file));
    std::vector<uint8_t> bytes;
    FileReadError readError;
    ASSERT_TRUE(readCaptureFile(name, bytes, readError)) << refusalText(readError);
    Capture c;
    ReadError formatError;
    ASSERT_TRUE(readCapture(bytes, c, formatError)) << formatError.message;
    ASSERT_EQ(c.records.size(), 1u);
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

namespace {

// A disk that stalls: the capture goes into a pipe that nobody reads until the test says so,
// so the writer thread hangs in its write while the chunks keep coming. The stalled disk is
// a FIFO: POSIX only.
#if defined(__unix__)
TEST(CaptureRecorderStall, TheWaitingBufferIsBoundedAndTheDropIsSaidOnce) {
    TempDir dir;
    const fs::path fifo = dir.path / "stalled.zyrcap";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The reader end first (not waiting), so that opening for writing does not wait either.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);

    CaptureRecorder rec;
    constexpr std::size_t kLimit = std::size_t{2} << 20;
    rec.setPendingLimit(kLimit);
    std::atomic<int> dropSaid{0};
    rec.onDropped = [&](const std::string& file) {
        EXPECT_EQ(file, fifo.string());
        ++dropSaid;
    };
    std::string error;
    ASSERT_TRUE(rec.open(fifo.string(), Header{}, error, 10ms)) << error;

    const std::vector<uint8_t> chunk(4096, 0x5A);
    constexpr int kChunks = 4096;  // 16 MiB, eight times the bound
    for (int i = 0; i < kChunks; ++i) {
        rec.append(Direction::Received, chunk);
        ASSERT_LE(rec.pendingBytes(), kLimit);
    }
    EXPECT_EQ(dropSaid.load(), 1);
    const uint64_t dropped = rec.droppedBytes();
    // Kept: what waits, one buffer the writer took (at most the bound) and what the pipe took.
    EXPECT_GE(dropped, uint64_t{kChunks} * chunk.size() - 2 * kLimit - CaptureRecorder::kFlushBytes);
    EXPECT_EQ(dropped % chunk.size(), 0u) << "whole chunks are dropped, never a part of one";

    // The disk comes back: everything that was kept reaches the file, in whole records.
    ASSERT_NE(::fcntl(reader, F_SETFL, 0), -1);
    std::vector<uint8_t> file;
    std::thread drain([&] {
        uint8_t buf[65536];
        for (ssize_t n; (n = ::read(reader, buf, sizeof buf)) > 0;) file.insert(file.end(), buf, buf + n);
    });
    EXPECT_TRUE(rec.close());
    drain.join();
    ::close(reader);
    Capture c;
    ReadError readError;
    ASSERT_TRUE(readCapture(file, c, readError)) << readError.message;
    EXPECT_EQ(c.tornBytes, 0u);
    EXPECT_EQ(c.records.size() * chunk.size() + dropped, uint64_t{kChunks} * chunk.size());
}
#endif  // __unix__

}  // namespace
