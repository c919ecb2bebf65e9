#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "wave/wave_store_core.h"

using zyr::wave::decimate;
using zyr::wave::MinMax;
using zyr::wave::WavePoint;
using zyr::wave::WaveStore;

namespace {

MinMax bruteMinMax(const WaveStore& s, std::size_t a, std::size_t b) {
    MinMax m;
    for (std::size_t i = a; i < b && i < s.size(); ++i) m.add(s.y(i));
    return m;
}

WaveStore randomWalk(std::size_t n, uint32_t seed, int step = 1) {
    WaveStore s;
    std::mt19937 rng(seed);
    std::normal_distribution<float> d(0, 1);
    float y = 0;
    for (std::size_t i = 0; i < n; ++i) {
        y += d(rng);
        if (rng() % 5000 == 0) y += 1000;  // rare spikes the summary must not lose
        s.append(static_cast<int32_t>(i) * step + 1, y);
    }
    return s;
}

}  // namespace

// The summary answers must equal a plain scan for ranges of every shape: empty, inside
// one bucket, crossing bucket and chunk borders, the unfinished tail, the whole store.
TEST(WaveStore, RangeMinMaxMatchesScan) {
    const WaveStore s = randomWalk(70'003, 7);
    std::mt19937 rng(3);
    std::vector<std::pair<std::size_t, std::size_t>> ranges = {
        {0, 0},         {0, 1},           {5, 6},      {0, 16},     {15, 17},       {0, 256},      {255, 4097},
        {16383, 16385}, {69'990, 70'003}, {0, 70'003}, {1, 70'002}, {4096, 65'536}, {100, 100'000}};
    for (int k = 0; k < 500; ++k) {
        std::size_t a = rng() % s.size(), b = rng() % (s.size() + 1);
        if (a > b) std::swap(a, b);
        ranges.emplace_back(a, b);
    }
    for (auto [a, b] : ranges) {
        const MinMax got = s.minMax(a, b);
        const MinMax want = bruteMinMax(s, a, b);
        ASSERT_EQ(got.valid(), want.valid()) << a << ".." << b;
        if (want.valid()) {
            EXPECT_EQ(got.min, want.min) << a << ".." << b;
            EXPECT_EQ(got.max, want.max) << a << ".." << b;
        }
    }
}

TEST(WaveStore, KeepsPointsInOrderAndSearchesByX) {
    WaveStore s;
    for (int32_t x : {1, 3, 3, 7, 10}) s.append(x, static_cast<float>(x) * 2);
    // A point that arrives out of order is kept, at its place.
    s.append(5, -1.f);
    ASSERT_EQ(s.size(), 6u);
    std::vector<int32_t> xs;
    for (std::size_t i = 0; i < s.size(); ++i) xs.push_back(s.x(i));
    EXPECT_EQ(xs, (std::vector<int32_t>{1, 3, 3, 5, 7, 10}));
    EXPECT_EQ(s.y(3), -1.f);
    EXPECT_EQ(s.lowerBound(3), 1u);
    EXPECT_EQ(s.upperBound(3), 3u);
    EXPECT_EQ(s.lowerBound(11), 6u);
    EXPECT_EQ(s.valueRange(3, 7).min, -1.f);
    EXPECT_EQ(s.valueRange(3, 7).max, 14.f);
    EXPECT_EQ(s.lastX(), 10);
    s.clear();
    EXPECT_TRUE(s.empty());
    EXPECT_FALSE(s.minMax(0, 10).valid());
}

TEST(WaveStore, NotANumberIsLeftOutOfExtremes) {
    WaveStore s;
    for (int i = 0; i < 300; ++i)
        s.append(i, i == 150 ? std::numeric_limits<float>::quiet_NaN() : static_cast<float>(i % 7));
    const MinMax m = s.minMax(0, 300);
    EXPECT_EQ(m.min, 0.f);
    EXPECT_EQ(m.max, 6.f);
}

// The same walk on an uneven grid (gaps of 1 to 5), where a column's end is searched for.
WaveStore unevenWalk(std::size_t n, uint32_t seed) {
    WaveStore s;
    std::mt19937 rng(seed);
    std::normal_distribution<float> d(0, 1);
    float y = 0;
    int32_t x = 1;
    for (std::size_t i = 0; i < n; ++i) {
        y += d(rng);
        s.append(x, y);
        x += 1 + static_cast<int32_t>(rng() % 5);
    }
    return s;
}

// Every pixel column of the reduced line must reach the extremes of the points in it and
// stay small, and the line must run to both edges: it looks as if all were drawn. A column
// of many points may end on a summary bucket's edge, leaving its last few points (fewer than
// a bucket, under a quarter of the column) to the next column; what is drawn for a column
// stays inside it.
TEST(WaveStore, DecimatedLineKeepsEveryColumnsEnvelope) {
    struct Store {
        const char* name;
        WaveStore points;
    };
    Store stores[] = {{"even", randomWalk(200'000, 11, 3)}, {"uneven", unevenWalk(200'000, 12)}};
    struct Case {
        double x0, x1;
        int columns;
    };
    constexpr std::size_t kMoved = WaveStore::kFan - 1;
    for (const Store& st : stores) {
        const WaveStore& s = st.points;
        for (const Case c : {Case{0, 600'000, 1500}, Case{123'456, 345'678, 800}, Case{500'000, 520'000, 97}}) {
            SCOPED_TRACE(testing::Message() << st.name << " " << c.x0 << ".." << c.x1);
            std::vector<WavePoint> line;
            decimate(s, c.x0, c.x1, c.columns, false, line);
            ASSERT_LE(line.size(), static_cast<std::size_t>(c.columns) * 2 + 8);  // two points a dense column
            ASSERT_TRUE(std::is_sorted(line.begin(), line.end(),
                                       [](const WavePoint& a, const WavePoint& b) { return a.x < b.x; }));
            const double w = (c.x1 - c.x0) / c.columns;
            for (int col = 0; col < c.columns; ++col) {
                const double lo = c.x0 + col * w, hi = lo + w;
                const std::size_t a = s.lowerBound(lo), b = s.lowerBound(hi);
                // Drawn at least: the column without its last few points; at most: with the
                // last few of the column before.
                const MinMax inner = s.minMax(a, std::max(a, b > kMoved ? b - kMoved : 0));
                const MinMax outer = s.minMax(a > kMoved ? a - kMoved : 0, b);
                MinMax got;
                for (const WavePoint& p : line)
                    if (p.x >= lo && p.x < hi) got.add(p.y);
                if (inner.valid()) {
                    ASSERT_TRUE(got.valid()) << "column " << col;
                    EXPECT_LE(got.min, inner.min) << "column " << col;
                    EXPECT_GE(got.max, inner.max) << "column " << col;
                }
                if (got.valid()) {
                    ASSERT_TRUE(outer.valid()) << "column " << col;
                    EXPECT_GE(got.min, outer.min) << "column " << col;
                    EXPECT_LE(got.max, outer.max) << "column " << col;
                }
            }
            // The line runs past both edges (where there are points) so it reaches the borders.
            if (s.firstX() < c.x0)
                EXPECT_LT(line.front().x, c.x0);
            else
                EXPECT_EQ(line.front().x, s.firstX());
            if (s.lastX() > c.x1)
                EXPECT_GT(line.back().x, c.x1);
            else
                EXPECT_EQ(line.back().x, s.lastX());
        }
    }
}

// A store knows when its points lie on one even grid, so searches can compute instead of
// read; any point off the grid, and a rebuild or clear, are seen.
TEST(WaveStore, KnowsWhenItsPointsLieOnAnEvenGrid) {
    struct Case {
        const char* name;
        std::vector<int32_t> xs;
        int32_t step;
    };
    const Case cases[] = {
        {"none", {}, 0},
        {"one point", {5}, 0},
        {"frame counter", {1, 2, 3, 4, 5}, 1},
        {"every third", {7, 10, 13, 16}, 3},
        {"a gap", {1, 2, 3, 5, 6}, 0},
        {"a repeated x", {1, 2, 2, 3}, 0},
        {"out of order, rebuilt", {1, 3, 2}, 1},
        {"widest step", {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()}, 0},
    };
    for (const Case& c : cases) {
        WaveStore s;
        uint64_t revision = s.revision();
        for (int32_t x : c.xs) {
            s.append(x, 1.f);
            EXPECT_NE(s.revision(), revision) << c.name;
            revision = s.revision();
        }
        EXPECT_EQ(s.evenStep(), c.step) << c.name;
        s.clear();
        EXPECT_EQ(s.evenStep(), 0) << c.name;
        EXPECT_NE(s.revision(), revision) << c.name;
    }
}

TEST(WaveStore, FewPointsOrDrawAllGiveEveryPoint) {
    const WaveStore s = randomWalk(1000, 5);
    std::vector<WavePoint> line;
    decimate(s, 100, 200, 1500, false, line);
    ASSERT_EQ(line.size(), 103u);  // x 100 .. 200 plus one on each side
    EXPECT_EQ(line.front().x, 99);
    EXPECT_EQ(line.back().x, 201);
    decimate(s, 0, 2000, 10, true, line);
    EXPECT_EQ(line.size(), 1000u);
    decimate(WaveStore{}, 0, 10, 10, false, line);
    EXPECT_TRUE(line.empty());
}

TEST(WaveStore, MemoryPerPointStaysSmall) {
    const WaveStore s = randomWalk(1'000'000, 1);
    EXPECT_LE(static_cast<double>(s.memoryBytes()) / s.size(), 9.0);
}
