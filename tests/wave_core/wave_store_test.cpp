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

// Every pixel column of the reduced line must reach exactly the extremes of the points in
// it and stay small, and the line must run to both edges: it looks as if all were drawn.
TEST(WaveStore, DecimatedLineKeepsEveryColumnsEnvelope) {
    const WaveStore s = randomWalk(200'000, 11, 3);
    struct Case {
        double x0, x1;
        int columns;
    };
    for (const Case c : {Case{0, 600'000, 1500}, Case{123'456, 345'678, 800}, Case{500'000, 520'000, 97}}) {
        std::vector<WavePoint> line;
        decimate(s, c.x0, c.x1, c.columns, false, line);
        ASSERT_LE(line.size(), static_cast<std::size_t>(c.columns) * 2 + 8);  // two points a dense column
        ASSERT_TRUE(
            std::is_sorted(line.begin(), line.end(), [](const WavePoint& a, const WavePoint& b) { return a.x < b.x; }));
        const double w = (c.x1 - c.x0) / c.columns;
        for (int col = 0; col < c.columns; ++col) {
            const double lo = c.x0 + col * w, hi = lo + w;
            const MinMax want = s.minMax(s.lowerBound(lo), s.lowerBound(hi));
            MinMax got;
            for (const WavePoint& p : line)
                if (p.x >= lo && p.x < hi) got.add(p.y);
            ASSERT_EQ(got.valid(), want.valid()) << "column " << col;
            if (want.valid()) {
                EXPECT_EQ(got.min, want.min) << "column " << col;
                EXPECT_EQ(got.max, want.max) << "column " << col;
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
