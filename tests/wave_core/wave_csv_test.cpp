/*
 * Checks the CSV writer by joining the blocks it hands to a callback and comparing the text
 * exactly. Stores of x/y points go in as named slots, and the cases cover merging, empty input,
 * block-wise output and a callback that refuses.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "wave/wave_csv_core.h"

using zyr::wave::CsvSlot;
using zyr::wave::WaveStore;
using zyr::wave::writeWaveCsv;

namespace {

std::string csvOf(const std::vector<CsvSlot>& slots, int* blocks = nullptr) {
    std::string out;
    int n = 0;
    EXPECT_TRUE(writeWaveCsv(slots, [&](std::string_view b) {
        out += b;
        ++n;
        return true;
    }));
    if (blocks) *blocks = n;
    return out;
}

TEST(WaveCsv, SlotsMergedOnXWithEmptyCellsAndExactFloats) {
    WaveStore a, b;
    a.append(1, 12.34f);
    a.append(2, 1.5f);
    a.append(2, -0.1f);  // two points at one x: two rows
    a.append(5, std::nanf(""));
    b.append(2, 3.0f);
    // At x 2 this store has one point and the other has two, so its 3 fills the first row and the
    // second row's cell stays empty.
    b.append(4, 1e-7f);
    const std::string csv = csvOf({{"ACC_X", &a}, {"Angle,\"ROL\"", &b}});
    EXPECT_EQ(csv,
              "\xEF\xBB\xBFx,ACC_X,\"Angle,\"\"ROL\"\"\"\r\n"
              "1,12.34,\r\n"
              "2,1.5,3\r\n"
              "2,-0.1,\r\n"
              "4,,1e-07\r\n"
              "5,NaN,\r\n");
}

TEST(WaveCsv, NoSlotsOrNoPointsGiveTheHeaderOnly) {
    WaveStore empty;
    EXPECT_EQ(csvOf({}), "\xEF\xBB\xBFx\r\n");
    EXPECT_EQ(csvOf({{"中文", &empty}}), "\xEF\xBB\xBFx,中文\r\n");
}

TEST(WaveCsv, LargeExportsGoOutInBlocksAndAFailingSinkStopsIt) {
    WaveStore a;
    for (int x = 0; x < 200000; ++x) a.append(x, static_cast<float>(x));
    int blocks = 0;
    const std::string csv = csvOf({{"a", &a}}, &blocks);
    EXPECT_GT(blocks, 10);
    EXPECT_NE(csv.find("\r\n199999,199999\r\n"), std::string::npos);
    int calls = 0;
    // The callback accepts block one and refuses block two, so calls must stop at exactly 2.
    EXPECT_FALSE(writeWaveCsv(std::vector<CsvSlot>{{"a", &a}}, [&](std::string_view) { return ++calls < 2; }));
    EXPECT_EQ(calls, 2);
}

}  // namespace
