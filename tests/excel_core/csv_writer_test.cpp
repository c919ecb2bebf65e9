// The CSV file on disk: layout, blocks, bounded memory, and what happens when the file
// cannot be created or written.
#include <gtest/gtest.h>

#if defined(__unix__)
#include <sys/resource.h>
#endif

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "excel/csv_writer.h"

using namespace zyr;
using namespace zyr::excel;
namespace fs = std::filesystem;

namespace {

class CsvWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("zyr_csv_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "rec.csv").string();
        checked[20] = checked[29] = true;  // ACC_X, Angle_ROL
    }
    void TearDown() override { fs::remove_all(dir); }

    static std::string read(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::string head() const {
        std::string s = fileIntro();
        RowFormatter(checked, false).appendHeader(s);
        return s + "\r\n";
    }
    uint64_t onDisk() const { return fs::exists(path) ? fs::file_size(path) : 0; }

    fs::path dir;
    std::string path;
    std::array<bool, kColumnCount> checked{};
};

TEST_F(CsvWriterTest, StoppedAtOnceTheFileHasFourLines) {
    CsvWriter w;
    ASSERT_TRUE(w.start(path, RowFormatter(checked, false), 0)) << w.errorText();
    EXPECT_EQ(onDisk(), head().size()) << "intro and header are on disk from the start";
    ASSERT_TRUE(w.finish());
    const std::string text = read(path);
    EXPECT_EQ(text, head() + "\r\n");
    // ",", the banner, the header and an empty last line.
    EXPECT_EQ(text, "\xEF\xBB\xBF,\r\n" + std::string(bannerLine()) + "\r\nACC_X,Angle_ROL,\r\n\r\n");
    EXPECT_EQ(w.rows(), 0u);
}

TEST_F(CsvWriterTest, ReplacesAnExistingFileAndWritesEveryRowInOrder) {
    std::ofstream(path) << "old content that is longer than nothing\n";
    CsvWriter w;
    ASSERT_TRUE(w.start(path, RowFormatter(checked, false), 100));
    Telemetry t;
    std::string expected = head();
    for (int i = 0; i < 5; ++i) {
        t.ACC_X = i * 100 - 200;
        t.ANGLE_X = static_cast<float>(i) * 1.25f;
        ASSERT_TRUE(w.addRow(t, 100 + i));
        RowFormatter(checked, false).appendRow(expected, t, 0);
        expected += "\r\n";
    }
    EXPECT_EQ(w.rows(), 5u);
    ASSERT_TRUE(w.finish());
    EXPECT_EQ(read(path), expected + "\r\n");
    EXPECT_EQ(w.bytes(), read(path).size());
    EXPECT_NE(read(path).find("-200,0,\r\n-100,1.25,\r\n0,2.5,\r\n100,3.75,\r\n200,5,\r\n"), std::string::npos);
}

// Rows reach the disk in blocks once a block is full, and memory never holds more than
// a block and a row, however many rows are recorded.
TEST_F(CsvWriterTest, FullBlocksGoToDiskAndMemoryStaysBounded) {
    CsvWriter::Limits limits;
    limits.blockBytes = 1024;
    limits.maxDelayMs = 1'000'000;
    CsvWriter w(limits);
    checked.fill(true);
    ASSERT_TRUE(w.start(path, RowFormatter(checked, true), 0));
    Telemetry t;
    std::size_t maxPending = 0;
    uint64_t lastDisk = onDisk();
    int growths = 0;
    for (int i = 0; i < 5000; ++i) {
        t.USER_DATA[0] = static_cast<float>(i) * 0.1f;
        t.ACC_Z = i;
        ASSERT_TRUE(w.addRow(t, i));
        maxPending = std::max(maxPending, w.pendingBytes());
        if (onDisk() > lastDisk) ++growths, lastDisk = onDisk();
        ASSERT_EQ(onDisk() + w.pendingBytes(), w.bytes());
    }
    EXPECT_LT(maxPending, 1024u + 1024u);
    EXPECT_GT(growths, 100) << "written in many blocks, not at the end";
    ASSERT_TRUE(w.finish());
    const std::string text = read(path);
    EXPECT_EQ(text.size(), w.bytes());
    EXPECT_EQ(static_cast<int>(std::count(text.begin(), text.end(), '\n')), 3 + 5000 + 1);
    EXPECT_NE(text.find("\r\n4.999,499.899993896484,"), std::string::npos) << "time column and value of row 5000";
}

// A row never waits in memory longer than the delay, whether more rows come or not.
TEST_F(CsvWriterTest, WaitingRowsAreWrittenWithinTheDelay) {
    CsvWriter::Limits limits;
    limits.blockBytes = 1 << 20;
    limits.maxDelayMs = 1000;
    CsvWriter w(limits);
    ASSERT_TRUE(w.start(path, RowFormatter(checked, false), 5000));
    const uint64_t start = onDisk();
    Telemetry t;
    ASSERT_TRUE(w.addRow(t, 5000));
    ASSERT_TRUE(w.addRow(t, 5400));
    EXPECT_EQ(onDisk(), start);
    ASSERT_TRUE(w.flushDue(5999));
    EXPECT_EQ(onDisk(), start) << "the first row waits 999 ms";
    ASSERT_TRUE(w.flushDue(6000));
    EXPECT_EQ(onDisk(), start + 2 * std::string("0,0,\r\n").size());
    // The clock of the delay starts again with the next row, and a row arriving late
    // takes the waiting ones with it.
    ASSERT_TRUE(w.addRow(t, 9000));
    ASSERT_TRUE(w.flushDue(9999));
    ASSERT_TRUE(w.addRow(t, 10000));
    EXPECT_EQ(onDisk(), w.bytes());
    EXPECT_TRUE(w.flushDue(20000)) << "nothing waits: nothing to do";
    ASSERT_TRUE(w.finish());
}

TEST_F(CsvWriterTest, AFileThatCannotBeCreatedSaysWhy) {
    CsvWriter w;
    EXPECT_FALSE(w.start((dir / "missing" / "x.csv").string(), RowFormatter(checked, false), 0));
    EXPECT_FALSE(w.isOpen());
    EXPECT_EQ(w.errorText(), std::strerror(ENOENT));
    EXPECT_FALSE(w.addRow(Telemetry{}, 0));
    EXPECT_FALSE(w.finish());

    fs::create_directories(dir / "adir.csv");
    EXPECT_FALSE(w.start((dir / "adir.csv").string(), RowFormatter(checked, false), 0));
#ifdef _WIN32
    EXPECT_EQ(w.errorText(), std::strerror(EACCES));  // Windows refuses a folder this way
#else
    EXPECT_EQ(w.errorText(), std::strerror(EISDIR));
#endif

    if (fs::exists("/dev/full")) {
        // Created, but nothing can be written to it.
        EXPECT_FALSE(w.start("/dev/full", RowFormatter(checked, false), 0));
        EXPECT_EQ(w.errorText(), std::strerror(ENOSPC));
        EXPECT_FALSE(w.isOpen());
    }
}

// The default CSV folder is the desktop, inside the user's own folder: on Windows its name
// is often Chinese. The UTF-8 name reaches the file of that name on every system.
TEST_F(CsvWriterTest, AFolderWithAChineseNameHoldsTheFile) {
    const fs::path folder = dir / fs::path(u8"张三的桌面");
    fs::create_directories(folder);
    const fs::path file = folder / fs::path(u8"DATA(数据).csv");
    const std::u8string name = file.u8string();
    CsvWriter w;
    ASSERT_TRUE(w.start(std::string(name.begin(), name.end()), RowFormatter(checked, false), 0)) << w.errorText();
    ASSERT_TRUE(w.addRow(Telemetry{}, 1));
    ASSERT_TRUE(w.finish());
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator{}), 1)
        << "no second file under a garbled name";
    EXPECT_GT(fs::file_size(file), head().size());
}

// The full disk is played by the process's file-size limit (setrlimit): POSIX only.
#if defined(__unix__)
// The disk fills up during the recording: the write fails with the system's reason, the
// recording is over and what was written before stays in the file.
TEST_F(CsvWriterTest, AWriteErrorEndsTheRecordingAndKeepsWhatWasWritten) {
    CsvWriter::Limits limits;
    limits.blockBytes = 256;
    CsvWriter w(limits);
    ASSERT_TRUE(w.start(path, RowFormatter(checked, false), 0));

    // The file may grow to 4 KiB and no further.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    Telemetry t;
    t.ACC_X = 123456;
    int accepted = 0;
    bool failed = false;
    for (int i = 0; i < 10000 && !failed; ++i) {
        if (w.addRow(t, i))
            ++accepted;
        else
            failed = true;
    }
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    ASSERT_TRUE(failed);
    EXPECT_EQ(w.errorText(), std::strerror(EFBIG));
    EXPECT_FALSE(w.isOpen());
    EXPECT_FALSE(w.addRow(t, 0)) << "no recording without a file";
    const std::string text = read(path);
    EXPECT_EQ(text.size(), 4096u);
    EXPECT_TRUE(text.starts_with(head() + "123456,0,\r\n"));
    EXPECT_GT(accepted, 100);
}
#endif  // __unix__

}  // namespace
