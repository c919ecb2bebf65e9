#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "wave/wave_spans_core.h"

using zyr::wave::ColumnRun;
using zyr::wave::ColumnRuns;
using zyr::wave::fillRects;
using zyr::wave::PixelPoint;
using zyr::wave::PixelRect;
using zyr::wave::RectFill;

// A polyline becomes, per pixel column, the rows its segments pass through in that column:
// pixel (c, r) holds c <= x < c + 1, r <= y < r + 1. Columns are those of [left, left + width)
// and rows are held within the given bounds.
TEST(ColumnRuns, CoverTheRowsEachSegmentCrossesInEachColumn) {
    constexpr int32_t E = INT32_MAX;  // an empty column's top
    struct Case {
        const char* name;
        std::vector<PixelPoint> points;
        std::vector<ColumnRun> want;  // columns 2 .. 6
    };
    const Case cases[] = {
        {"one point", {{3.7, 4.2}}, {{E, INT32_MIN}, {4, 4}, {E, INT32_MIN}, {E, INT32_MIN}, {E, INT32_MIN}}},
        {"down one column",
         {{4.2, 10.3}, {4.9, 1.6}},
         {{E, INT32_MIN}, {E, INT32_MIN}, {1, 10}, {E, INT32_MIN}, {E, INT32_MIN}}},
        {"flat across columns", {{2.5, 3.2}, {6.5, 3.8}}, {{3, 3}, {3, 3}, {3, 3}, {3, 3}, {3, 3}}},
        // y is 10.2 where x reaches 3: both columns hold row 10.
        {"steep over one edge",
         {{2.2, 3}, {3.2, 12}},
         {{3, 10}, {10, 12}, {E, INT32_MIN}, {E, INT32_MIN}, {E, INT32_MIN}}},
        {"ends on an edge", {{2.5, 1}, {4.0, 1}}, {{1, 1}, {1, 1}, {E, INT32_MIN}, {E, INT32_MIN}, {E, INT32_MIN}}},
        {"right to left", {{6.5, 2}, {5.5, 2}}, {{E, INT32_MIN}, {E, INT32_MIN}, {E, INT32_MIN}, {2, 2}, {2, 2}}},
        // Outside the columns on both sides: only the part over them counts; far outside the
        // rows is held at the bounds.
        {"clipped", {{-10, 0}, {0, 0}, {10, 0}, {20, 1e12}}, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
        {"far above",
         {{4.5, -1e300}, {4.6, 1e300}},
         {{E, INT32_MIN}, {E, INT32_MIN}, {-1, 40}, {E, INT32_MIN}, {E, INT32_MIN}}},
        {"left of all",
         {{-5, 3}, {1.9, 3}},
         {{E, INT32_MIN}, {E, INT32_MIN}, {E, INT32_MIN}, {E, INT32_MIN}, {E, INT32_MIN}}},
    };
    for (const Case& c : cases) {
        ColumnRuns runs;
        runs.reset(2, 5, -1, 40);
        runs.addPolyline(c.points.data(), c.points.size());
        EXPECT_EQ(runs.runs(), c.want) << c.name;
    }
}

// A reduced line holds each column's extremes in no particular order: each column covers its
// own points' rows, a column is drawn on to meet its right neighbour where their rows do not
// meet (the step between the two lies at their edge), a stretch over empty columns is drawn
// as a line, and separate pieces (a gap of missing values) are not joined.
TEST(ColumnRuns, AReducedLineCoversEachColumnsExtremesAndTheStepsBetweenThem) {
    constexpr int32_t E = INT32_MAX;
    const ColumnRun none{E, INT32_MIN};
    struct Case {
        const char* name;
        std::vector<std::vector<PixelPoint>> pieces;
        std::vector<ColumnRun> want;  // columns 2 .. 6
    };
    const Case cases[] = {
        {"overlapping neighbours",
         {{{2.1, 10}, {2.9, 20}, {3.1, 15}, {3.9, 25}}},
         {{10, 20}, {15, 25}, none, none, none}},
        {"right one lower", {{{2.1, 10.5}, {2.9, 12}, {3.1, 22}, {3.9, 20}}}, {{10, 20}, {20, 22}, none, none, none}},
        {"right one higher", {{{2.1, 10}, {2.9, 12}, {3.1, 4.5}, {3.9, 2}}}, {{4, 12}, {2, 4}, none, none, none}},
        // The order of the extremes does not matter: the step from 20 down to 2 is not drawn.
        {"extremes in either order",
         {{{2.1, 10}, {2.9, 20}, {3.1, 2}, {3.9, 12}}},
         {{10, 20}, {2, 12}, none, none, none}},
        {"over empty columns", {{{2.5, 0}, {5.5, 30}}}, {{0, 5}, {5, 15}, {15, 25}, {25, 30}, none}},
        {"two pieces", {{{2.1, 10}, {2.9, 12}}, {{3.1, 30}, {3.9, 32}}}, {{10, 12}, {30, 32}, none, none, none}},
    };
    for (const Case& c : cases) {
        ColumnRuns runs;
        runs.reset(2, 5, -1, 40);
        for (const auto& piece : c.pieces) runs.addEnvelope(piece.data(), piece.size());
        EXPECT_EQ(runs.runs(), c.want) << c.name;
    }
}

TEST(ColumnRuns, RectanglesMergeNeighboursWithTheSameRowsAndSkipEmptyColumns) {
    ColumnRuns runs;
    runs.reset(10, 8, 0, 100);
    // Two gaps make three pieces: a flat stretch over columns 10..12, a rise in 13, and a
    // lone point in 16.
    const std::vector<PixelPoint> flat = {{10.0, 5.5}, {12.9, 5.5}};
    const std::vector<PixelPoint> rise = {{13.1, 5.5}, {13.8, 9.5}};
    const std::vector<PixelPoint> lone = {{16.5, 50.0}};
    runs.addPolyline(flat.data(), flat.size());
    runs.addPolyline(rise.data(), rise.size());
    runs.addPolyline(lone.data(), lone.size());
    std::vector<PixelRect> rects;
    runs.rects(rects);
    EXPECT_EQ(rects, (std::vector<PixelRect>{{10, 5, 3, 1}, {13, 5, 1, 5}, {16, 50, 1, 1}}));
    runs.reset(0, 4, 0, 10);
    runs.rects(rects);
    EXPECT_TRUE(rects.empty());
}

// Filling band by band must give the picture of filling each rectangle in turn: later fills
// cover earlier ones, each cut to its clip, whatever the rectangles' sizes against the bands.
TEST(FillRects, GivesThePictureOfFillingEachRectangleInTurn) {
    constexpr int W = 37, H = 203, kStride = 41;  // rows wider than the picture
    std::mt19937 rng(5);
    for (int round = 0; round < 40; ++round) {
        std::vector<std::vector<PixelRect>> sets(3);
        std::vector<RectFill> fills;
        for (std::size_t k = 0; k < sets.size(); ++k) {
            for (int i = 0; i < 25; ++i) {
                const auto v = [&](int lo, int hi) { return lo + static_cast<int32_t>(rng() % uint32_t(hi - lo)); };
                sets[k].push_back({v(-5, W), v(-20, H), v(1, 6), v(1, 150)});
            }
            const PixelRect clip = round % 2 ? PixelRect{0, 0, W, H} : PixelRect{3, 7 + int32_t(k), W - 9, H - 60};
            fills.push_back({&sets[k], 0xff000000u | uint32_t(k + 1), clip});
        }
        std::vector<uint32_t> got(std::size_t(kStride) * H, 0), want = got;
        fillRects(got.data(), kStride, fills);
        for (const RectFill& f : fills)
            for (const PixelRect& r : *f.rects)
                for (int y = std::max(r.top, f.clip.top); y < std::min(r.top + r.height, f.clip.top + f.clip.height);
                     ++y)
                    for (int x = std::max(r.x, f.clip.x); x < std::min(r.x + r.width, f.clip.x + f.clip.width); ++x)
                        want[std::size_t(y) * kStride + std::size_t(x)] = f.value;
        ASSERT_EQ(got, want) << "round " << round;
    }
    // Nothing to fill leaves the picture alone.
    std::vector<uint32_t> pixels(16, 7u);
    fillRects(pixels.data(), 4, {});
    EXPECT_EQ(pixels, std::vector<uint32_t>(16, 7u));
}
