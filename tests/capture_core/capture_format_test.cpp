/*
 * Checks the capture file format through its own writer and reader. Files are built in memory with
 * encodeHeader and appendRecord, some are cut or patched at fixed byte offsets, and readCapture
 * turns them into a Capture or a ReadError. The patched offsets mirror the layout on disk, so a
 * change of layout has to be made here too. An unreadable header makes readCapture return false,
 * while a torn or damaged record after a good header still returns true with the records before
 * it.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "capture/capture_format.h"

using namespace zyr::capture;

namespace {

std::vector<uint8_t> bytesOf(std::initializer_list<int> v) {
    std::vector<uint8_t> out;
    for (int b : v) out.push_back(static_cast<uint8_t>(b));
    return out;
}

Header sampleHeader() {
    Header h;
    h.linkModel = 2;
    h.startMicros = 1'765'000'000'123'456ULL;
    h.link = "UDP 127.0.0.1:9000 local 9001";
    h.programVersion = "1.2.3";
    return h;
}

// A capture with a received chunk, a sent chunk and another received one.
std::vector<uint8_t> sampleCapture() {
    std::vector<uint8_t> file = encodeHeader(sampleHeader());
    appendRecord(file, 0, Direction::Received, bytesOf({0xAA, 0xAA, 0x01}));
    appendRecord(file, 1500, Direction::Sent, bytesOf({0xAA, 0xAF, 0x02, 0x01, 0xA0, 0xFC}));
    // The last record carries one payload byte, so it starts at file.size() - kRecordHeaderSize -
    // 1. The torn and damaged tests compute their offsets from this, and a longer last chunk would
    // break them.
    appendRecord(file, 70'000'000'000ULL, Direction::Received, bytesOf({0x12}));
    return file;
}

}  // namespace

TEST(CaptureFormat, HeaderAndRecordsRoundTrip) {
    const auto file = sampleCapture();
    Capture c;
    ReadError e;
    ASSERT_TRUE(readCapture(file, c, e)) << e.message;
    EXPECT_TRUE(c.timed());
    EXPECT_EQ(c.header, sampleHeader());
    ASSERT_EQ(c.records.size(), 3u);
    EXPECT_EQ(c.records[0].micros, 0u);
    EXPECT_EQ(std::vector<uint8_t>(c.records[0].bytes.begin(), c.records[0].bytes.end()), bytesOf({0xAA, 0xAA, 0x01}));
    EXPECT_EQ(c.records[1].direction, Direction::Sent);
    EXPECT_EQ(c.records[1].bytes.size(), 6u);
    // Times beyond 32 bits survive (a capture of more than 71 minutes).
    EXPECT_EQ(c.records[2].micros, 70'000'000'000ULL);
    EXPECT_EQ(c.tornBytes, 0u);
    EXPECT_FALSE(c.damagedAt);
    EXPECT_EQ(c.durationMicros(), 70'000'000'000ULL);
}

TEST(CaptureFormat, ChunkLongerThanOneRecordIsSplitWithTheSameTime) {
    // Two full records and a rest of 5 bytes, hence the 3 records below.
    std::vector<uint8_t> chunk(kMaxRecordBytes * 2 + 5);
    std::iota(chunk.begin(), chunk.end(), uint8_t{0});
    std::vector<uint8_t> file = encodeHeader(sampleHeader());
    appendRecord(file, 42, Direction::Received, chunk);
    Capture c;
    ReadError e;
    ASSERT_TRUE(readCapture(file, c, e));
    ASSERT_EQ(c.records.size(), 3u);
    std::vector<uint8_t> joined;
    for (const Record& r : c.records) {
        EXPECT_EQ(r.micros, 42u);
        joined.insert(joined.end(), r.bytes.begin(), r.bytes.end());
    }
    EXPECT_EQ(joined, chunk);
}

// A file cut anywhere inside its last record reads as the records before it.
TEST(CaptureFormat, TornLastRecordIsIgnoredWhereverItIsCut) {
    const auto file = sampleCapture();
    const std::size_t lastRecord = file.size() - kRecordHeaderSize - 1;
    // Starts one byte in, because a cut exactly at lastRecord leaves a complete file of two
    // records with nothing torn. A cut 5 bytes into the record must give tornBytes 5.
    for (std::size_t cut = lastRecord + 1; cut < file.size(); ++cut) {
        Capture c;
        ReadError e;
        ASSERT_TRUE(readCapture(std::span(file).first(cut), c, e)) << cut;
        EXPECT_EQ(c.records.size(), 2u) << cut;
        EXPECT_EQ(c.tornBytes, cut - lastRecord) << cut;
    }
}

TEST(CaptureFormat, DamagedRecordStopsReadingAndKeepsWhatCameBefore) {
    auto file = sampleCapture();
    const std::size_t last = file.size() - kRecordHeaderSize - 1;
    file[last + 8] = 7;  // direction neither received nor sent
    Capture c;
    ReadError e;
    ASSERT_TRUE(readCapture(file, c, e));
    EXPECT_EQ(c.records.size(), 2u);
    // The offset reported is where the bad record starts, not that of the wrong byte, which lies 8
    // further on.
    EXPECT_EQ(c.damagedAt, last);
}

TEST(CaptureFormat, FileWithoutTheMagicIsARawDumpReceivedWithoutTiming) {
    const auto raw = bytesOf({0xAA, 0xAA, 0x05, 0x04, 0x04, 0xD2, 0x00, 0x64, 0x97});
    Capture c;
    ReadError e;
    ASSERT_TRUE(readCapture(raw, c, e));
    EXPECT_FALSE(c.timed());
    ASSERT_EQ(c.records.size(), 1u);
    EXPECT_EQ(c.records[0].direction, Direction::Received);
    EXPECT_EQ(c.records[0].bytes.size(), raw.size());
    EXPECT_FALSE(looksLikeCapture(raw));

    // Empty input succeeds too. c still holds the raw record from the call above, so this also
    // checks that readCapture clears what an earlier call left.
    ASSERT_TRUE(readCapture({}, c, e));
    EXPECT_TRUE(c.records.empty());
}

TEST(CaptureFormat, UnreadableHeadersAreRefusedWithAReason) {
    const auto good = encodeHeader(sampleHeader());
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* says;
    };
    auto withVersion = good;
    // The patches rely on the header layout: version at byte 8, header length at bytes 10 and 11,
    // low byte first. So 4, 0 claims a header that ends before its own length field, and 0xFF,
    // 0x7F claims 32767 bytes, more than the file has.
    withVersion[8] = 9;
    auto shortLength = good;
    shortLength[10] = 4;
    shortLength[11] = 0;
    auto longLength = good;
    longLength[10] = 0xFF;
    longLength[11] = 0x7F;
    auto textTooLong = good;
    textTooLong[23] = 0xFF;  // high byte of the link text's length
    const Case cases[] = {
        {"magic only", std::vector<uint8_t>(kMagic.begin(), kMagic.end()), "cut short"},
        {"header cut", std::vector<uint8_t>(good.begin(), good.begin() + 20), "cut short"},
        {"future version", withVersion, "version 9"},
        {"length too small", shortLength, "too small"},
        {"length past the end", longLength, "cut short"},
        {"text beyond the header", textTooLong, "do not fit"},
    };
    for (const Case& c : cases) {
        Capture out;
        ReadError e;
        EXPECT_FALSE(readCapture(c.bytes, out, e)) << c.name;
        EXPECT_NE(e.message.find(c.says), std::string::npos) << c.name << ": " << e.message;
    }
}

TEST(CaptureFormat, LongerHeaderFromALaterWriterIsSkippedByItsLength) {
    auto file = encodeHeader(sampleHeader());
    // The stored length covers the whole header, magic included, so the first record is found at
    // offset len. With the old length the reader would take 1, 2, 3 as the start of a record.
    const std::size_t len = file.size() + 3;
    file.insert(file.end(), {1, 2, 3});
    file[10] = static_cast<uint8_t>(len);
    file[11] = static_cast<uint8_t>(len >> 8);
    appendRecord(file, 5, Direction::Received, bytesOf({0x55}));
    Capture c;
    ReadError e;
    ASSERT_TRUE(readCapture(file, c, e)) << e.message;
    ASSERT_EQ(c.records.size(), 1u);
    EXPECT_EQ(c.records[0].bytes[0], 0x55);
}

TEST(CaptureFormat, RecordAtOrBefore) {
    const auto file = sampleCapture();
    Capture c;
    ReadError e;
    ASSERT_TRUE(readCapture(file, c, e));
    // The result is an index into records: 1499 still gives record 0, 1500 is exactly the time of
    // record 1, and a time past the end gives the last index.
    const std::pair<uint64_t, std::size_t> cases[] = {
        {0, 0}, {1499, 0}, {1500, 1}, {5000, 1}, {70'000'000'000ULL, 2}, {UINT64_MAX, 2}};
    for (auto [t, want] : cases) EXPECT_EQ(recordAtOrBefore(c, t), want) << t;
}
