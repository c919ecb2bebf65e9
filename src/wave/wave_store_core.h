// The points of one chart slot, with a level-of-detail summary so that drawing costs in
// proportion to the pixels shown rather than the points stored.
//
// Points are kept in fixed-size chunks (x as a 32-bit integer, y as a float: 8 bytes a
// point) so that appending never copies what is already stored. Above the points sit
// summary levels: level 0 holds the minimum and maximum y of every 16 points, level 1 of
// every 256, and so on, each level 16 times coarser. Only complete buckets are kept; the
// bucket being filled lives in a small accumulator, so appending touches one level in 16
// cases of 16 and costs a few comparisons. A min/max query over any index range visits at
// most 30 entries per level.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace zyr::wave {

struct WavePoint {
    int32_t x;
    float y;
};

// Smallest and largest y of a set of points; NaN values are left out.
struct MinMax {
    float min = std::numeric_limits<float>::infinity();
    float max = -std::numeric_limits<float>::infinity();

    bool valid() const { return min <= max; }
    void add(float v) {
        if (v < min) min = v;
        if (v > max) max = v;
    }
    void add(const MinMax& o) {
        if (o.min < min) min = o.min;
        if (o.max > max) max = o.max;
    }
};

class WaveStore {
public:
    static constexpr int kChunkBits = 14;  // 16384 points, 128 KiB a chunk
    static constexpr std::size_t kChunkSize = std::size_t{1} << kChunkBits;
    static constexpr int kFanBits = 4;  // 16 entries per summary bucket
    static constexpr std::size_t kFan = std::size_t{1} << kFanBits;

    WaveStore() = default;
    WaveStore(WaveStore&&) noexcept = default;
    WaveStore& operator=(WaveStore&&) noexcept = default;

    // Appends a point. x is expected not to go below the last point's x (the frame
    // counter only grows); a point that does is inserted at its place, at the cost of
    // rebuilding the store, so that no point is ever lost or drawn out of order.
    void append(int32_t x, float y);
    void clear();
    void reserve(std::size_t points);

    std::size_t size() const { return size_; }
    // Changes with every append and clear: a picture drawn from the same revision is the same.
    uint64_t revision() const { return revision_; }
    bool empty() const { return size_ == 0; }
    int32_t x(std::size_t i) const { return chunks_[i >> kChunkBits]->x[i & (kChunkSize - 1)]; }
    float y(std::size_t i) const { return chunks_[i >> kChunkBits]->y[i & (kChunkSize - 1)]; }
    WavePoint at(std::size_t i) const { return {x(i), y(i)}; }
    int32_t firstX() const { return x(0); }
    // The distance between neighbouring x when every point so far lies on one even grid
    // (x(i) == firstX() + i * evenStep(), as the frame counter gives), else 0. A search over
    // such a store computes its index instead of reading the points.
    int32_t evenStep() const { return even_ ? step_ : 0; }
    int32_t lastX() const { return x(size_ - 1); }

    // First index whose x is >= `key` (lowerBound) or > `key` (upperBound), in [from, to).
    std::size_t lowerBound(double key, std::size_t from = 0, std::size_t to = SIZE_MAX) const;
    std::size_t upperBound(double key, std::size_t from = 0, std::size_t to = SIZE_MAX) const;

    // Minimum and maximum y of the points [a, b).
    MinMax minMax(std::size_t a, std::size_t b) const;
    // Minimum and maximum y of the points with x in [x0, x1].
    MinMax valueRange(double x0, double x1) const;

    // Bytes held by the store: point chunks and summary levels, allocated capacity.
    std::size_t memoryBytes() const;

private:
    struct Chunk {
        int32_t x[kChunkSize];
        float y[kChunkSize];
    };
    struct Level {
        std::vector<MinMax> buckets;  // complete buckets only
        MinMax pending;
        std::size_t pendingCount = 0;
    };

    void appendSorted(int32_t x, float y);

    std::vector<std::unique_ptr<Chunk>> chunks_;
    std::vector<Level> levels_;
    std::size_t size_ = 0;
    int32_t step_ = 0;
    bool even_ = false;
    uint64_t revision_ = 0;
};

// Turns the points of `store` with x in [x0, x1] into a polyline for `columns` pixel
// columns. Where a column holds more than a handful of points only its two extremes are
// kept, the one nearer to where the line comes from first: the drawn line covers the
// column's whole envelope, as the full line would, with each of its pixels drawn once. A
// column of 64 points or more ends on a summary bucket's edge, so its extremes are read from
// the summary alone; its last few points (fewer than a bucket) go to the next column, whose
// first extreme is placed at its own left edge. One point on either side of the range is
// included so the line runs to the edges. With `all` set, every point in the range is
// returned.
void decimate(const WaveStore& store, double x0, double x1, int columns, bool all, std::vector<WavePoint>& out);

}  // namespace zyr::wave
