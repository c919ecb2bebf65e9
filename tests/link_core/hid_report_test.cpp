// The report layout of the HID link: how a byte stream is cut into output reports and how
// the stream bytes are taken out of an input report.
#include <gtest/gtest.h>

#include <numeric>

#include "link/hid_report.h"

using zyr::hidReportCapacity;
using zyr::hidReportStream;
using zyr::packHidReports;

namespace {

std::vector<uint8_t> stream(std::size_t n) {
    std::vector<uint8_t> v(n);
    std::iota(v.begin(), v.end(), uint8_t{1});
    return v;
}

struct PackCase {
    std::size_t bytes;
    std::size_t reportLength;
    std::vector<int> counts;  // stream bytes per report, in order
};

class PackHidReports : public ::testing::TestWithParam<PackCase> {};

TEST_P(PackHidReports, CutsTheStreamIntoWholeReports) {
    const PackCase& c = GetParam();
    const auto data = stream(c.bytes);
    const auto reports = packHidReports(data, c.reportLength);

    std::vector<int> counts;
    std::vector<uint8_t> carried;
    for (const auto& r : reports) {
        ASSERT_EQ(r.size(), c.reportLength) << "every report has the device's length";
        EXPECT_EQ(r[0], 0) << "report id";
        const int n = r[1];
        counts.push_back(n);
        carried.insert(carried.end(), r.begin() + 2, r.begin() + 2 + n);
        for (std::size_t i = 2 + static_cast<std::size_t>(n); i < r.size(); ++i) ASSERT_EQ(r[i], 0) << "padding";
    }
    EXPECT_EQ(counts, c.counts);
    EXPECT_EQ(carried, data) << "the stream arrives whole and in order";
}

INSTANTIATE_TEST_SUITE_P(Streams, PackHidReports,
                         ::testing::Values(PackCase{130, 65, {63, 63, 4}},  // the terminal's 130 bytes
                                           PackCase{126, 65, {63, 63}},  // an exact multiple: no empty report follows
                                           PackCase{63, 65, {63}}, PackCase{64, 65, {63, 1}}, PackCase{6, 65, {6}},
                                           PackCase{0, 65, {}},  // nothing to send, no report
                                           PackCase{5, 9, {5}}, PackCase{8, 9, {7, 1}}, PackCase{3, 3, {1, 1, 1}},
                                           // the count byte cannot say more than 255
                                           PackCase{300, 1025, {255, 45}}));

TEST(PackHidReports, RefusesReportsTooShortToCarryAByte) {
    const auto data = stream(4);
    EXPECT_TRUE(packHidReports(data, 2).empty());
    EXPECT_TRUE(packHidReports(data, 0).empty());
    EXPECT_EQ(hidReportCapacity(2), 0u);
}

struct InputCase {
    std::size_t reportLength;
    uint8_t count;
    std::size_t delivered;
};

class HidReportStream : public ::testing::TestWithParam<InputCase> {};

TEST_P(HidReportStream, TakesTheCountedBytesAndNoMore) {
    const InputCase& c = GetParam();
    std::vector<uint8_t> report(c.reportLength, 0xEE);
    if (report.size() > 0) report[0] = 0;
    if (report.size() > 1) report[1] = c.count;
    const auto s = hidReportStream(report);
    ASSERT_EQ(s.size(), c.delivered);
    if (!s.empty()) {
        EXPECT_EQ(s.data(), report.data() + 2) << "the bytes right after the count";
    }
}

INSTANTIATE_TEST_SUITE_P(Reports, HidReportStream,
                         ::testing::Values(InputCase{65, 0, 0}, InputCase{65, 63, 63},
                                           InputCase{65, 200, 63},  // count beyond the report: clamped
                                           InputCase{65, 10, 10}, InputCase{10, 20, 8}, InputCase{2, 5, 0},
                                           InputCase{1, 0, 0}, InputCase{0, 0, 0}));

}  // namespace
