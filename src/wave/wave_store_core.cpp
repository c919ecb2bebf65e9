#include "wave/wave_store_core.h"

#include <algorithm>
#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zyr::wave {

namespace {

// The extremes of n values (or of n min/max pairs) added to r, four lanes at a time where
// the processor has them. SSE's min and max return their second operand when the first is
// not a number, so a NaN is left out exactly as MinMax::add leaves it out.
void addValues(MinMax& r, const float* y, std::size_t n) {
    std::size_t k = 0;
#if defined(__SSE2__)
    if (n >= 8) {
        __m128 mn = _mm_set1_ps(r.min), mx = _mm_set1_ps(r.max);
        for (; k + 4 <= n; k += 4) {
            const __m128 v = _mm_loadu_ps(y + k);
            mn = _mm_min_ps(v, mn);
            mx = _mm_max_ps(v, mx);
        }
        alignas(16) float lo[4], hi[4];
        _mm_store_ps(lo, mn);
        _mm_store_ps(hi, mx);
        for (int i = 0; i < 4; ++i) r.add(MinMax{lo[i], hi[i]});
    }
#endif
    for (; k < n; ++k) r.add(y[k]);
}

static_assert(sizeof(MinMax) == 2 * sizeof(float), "buckets are read as pairs of floats");

void addBuckets(MinMax& r, const MinMax* m, std::size_t n) {
    std::size_t k = 0;
#if defined(__SSE2__)
    if (n >= 4) {
        // Two buckets a vector: lanes 0 and 2 hold minima, 1 and 3 maxima.
        __m128 mn = _mm_set1_ps(r.min), mx = _mm_set1_ps(r.max);
        const auto* f = reinterpret_cast<const float*>(m);
        for (; k + 2 <= n; k += 2) {
            const __m128 v = _mm_loadu_ps(f + 2 * k);
            mn = _mm_min_ps(v, mn);
            mx = _mm_max_ps(v, mx);
        }
        alignas(16) float lo[4], hi[4];
        _mm_store_ps(lo, mn);
        _mm_store_ps(hi, mx);
        r.add(MinMax{std::min(lo[0], lo[2]), std::max(hi[1], hi[3])});
    }
#endif
    for (; k < n; ++k) r.add(m[k]);
}

}  // namespace

void WaveStore::append(int32_t x, float y) {
    if (size_ == 0 || x >= lastX()) {
        appendSorted(x, y);
        return;
    }
    // Out of order: rebuild with the point in its place (after any points of equal x).
    std::vector<WavePoint> all;
    all.reserve(size_ + 1);
    for (std::size_t i = 0; i < size_; ++i) all.push_back(at(i));
    const auto pos = std::upper_bound(all.begin(), all.end(), x, [](int32_t v, const WavePoint& p) { return v < p.x; });
    all.insert(pos, WavePoint{x, y});
    clear();
    for (const WavePoint& p : all) appendSorted(p.x, p.y);
}

void WaveStore::appendSorted(int32_t x, float y) {
    ++revision_;
    if (size_ == 1) {
        const int64_t d = static_cast<int64_t>(x) - lastX();
        even_ = d > 0 && d <= INT32_MAX;
        step_ = even_ ? static_cast<int32_t>(d) : 0;
    } else if (size_ > 1 && even_) {
        even_ = static_cast<int64_t>(x) - lastX() == step_;
    }
    const std::size_t off = size_ & (kChunkSize - 1);
    if (off == 0 && (size_ >> kChunkBits) == chunks_.size()) chunks_.emplace_back(new Chunk);
    Chunk& c = *chunks_[size_ >> kChunkBits];
    c.x[off] = x;
    c.y[off] = y;
    ++size_;

    MinMax carry{y, y};
    if (std::isnan(y)) carry = MinMax{};
    for (std::size_t l = 0;; ++l) {
        if (l == levels_.size()) levels_.emplace_back();
        Level& lv = levels_[l];
        lv.pending.add(carry);
        if (++lv.pendingCount < kFan) break;
        lv.buckets.push_back(lv.pending);
        carry = lv.pending;
        lv.pending = MinMax{};
        lv.pendingCount = 0;
    }
}

void WaveStore::clear() {
    chunks_.clear();
    levels_.clear();
    size_ = 0;
    step_ = 0;
    even_ = false;
    ++revision_;
}

void WaveStore::reserve(std::size_t points) { chunks_.reserve((points + kChunkSize - 1) >> kChunkBits); }

std::size_t WaveStore::lowerBound(double key, std::size_t from, std::size_t to) const {
    std::size_t lo = from, hi = std::min(to, size_);
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (x(mid) < key)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

std::size_t WaveStore::upperBound(double key, std::size_t from, std::size_t to) const {
    std::size_t lo = from, hi = std::min(to, size_);
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (x(mid) <= key)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

MinMax WaveStore::minMax(std::size_t a, std::size_t b) const {
    MinMax r;
    b = std::min(b, size_);
    if (a >= b) return r;
    // Entries [from, to) of a level, read straight from their arrays (the raw points chunk
    // by chunk): this runs for every pixel column of every curve at each repaint.
    const auto add = [&](int level, std::size_t from, std::size_t to) {
        if (level >= 0) {
            addBuckets(r, levels_[static_cast<std::size_t>(level)].buckets.data() + from, to - from);
            return;
        }
        while (from < to) {
            const std::size_t off = from & (kChunkSize - 1);
            const std::size_t n = std::min(to - from, kChunkSize - off);
            addValues(r, chunks_[from >> kChunkBits]->y + off, n);
            from += n;
        }
    };
    // Walk up the levels: take the ragged ends at the current level, then step to the next
    // coarser one with the aligned middle. Level -1 is the raw points.
    int level = -1;
    while (a < b) {
        const bool top = level + 1 >= static_cast<int>(levels_.size());
        if (top || b - a < 2 * kFan) {
            add(level, a, b);
            break;
        }
        const std::size_t alignedA = std::min(b, (a + kFan - 1) & ~(kFan - 1));
        const std::size_t alignedB = std::max(alignedA, b & ~(kFan - 1));
        add(level, a, alignedA);
        add(level, alignedB, b);
        a = alignedA >> kFanBits;
        b = alignedB >> kFanBits;
        ++level;
    }
    return r;
}

MinMax WaveStore::valueRange(double x0, double x1) const { return minMax(lowerBound(x0), upperBound(x1)); }

std::size_t WaveStore::memoryBytes() const {
    std::size_t bytes = sizeof(*this) + chunks_.capacity() * sizeof(chunks_[0]) + chunks_.size() * sizeof(Chunk);
    bytes += levels_.capacity() * sizeof(Level);
    for (const Level& lv : levels_) bytes += lv.buckets.capacity() * sizeof(MinMax);
    return bytes;
}

namespace {

// First index in [from, to) whose x is >= key. Points are close to evenly spread in x, so
// the search starts where a straight line through the ends puts the key and gallops from
// there: a few probes near `from` instead of a binary search over the whole store.
std::size_t nextColumn(const WaveStore& s, double key, std::size_t from, std::size_t to) {
    if (from >= to) return from;
    if (const int32_t step = s.evenStep()) {
        // On an even grid the index is computed: ceil((key - first) / step), kept in range.
        const double i = std::ceil((key - s.firstX()) / step);
        if (i <= static_cast<double>(from)) return from;
        if (i >= static_cast<double>(to)) return to;
        return static_cast<std::size_t>(i);
    }
    if (s.x(from) >= key) return from;
    const double x0 = s.x(from - 1), x1 = s.x(to - 1);
    if (x1 < key) return to;
    std::size_t g = from;
    if (x1 > x0) g = from + static_cast<std::size_t>((key - x0) / (x1 - x0) * static_cast<double>(to - from));
    g = std::clamp(g, from, to - 1);
    std::size_t lo, hi;  // x(lo - 1) < key <= x(hi), searched between them
    if (s.x(g) >= key) {
        std::size_t step = 1;
        hi = g;
        while (hi - from > step && s.x(hi - step) >= key) {
            hi -= step;
            step *= 2;
        }
        lo = hi - from > step ? hi - step : from;
    } else {
        std::size_t step = 1;
        lo = g + 1;
        while (lo + step < to && s.x(lo + step) < key) {
            lo += step;
            step *= 2;
        }
        hi = std::min(lo + step, to);
    }
    return s.lowerBound(key, lo, hi);
}

}  // namespace

void decimate(const WaveStore& store, double x0, double x1, int columns, bool all, std::vector<WavePoint>& out) {
    out.clear();
    const std::size_t n = store.size();
    if (n == 0 || !(x1 >= x0)) return;
    std::size_t a = store.lowerBound(x0);
    std::size_t b = store.upperBound(x1);
    if (a > 0) --a;
    if (b < n) ++b;
    if (all || columns <= 0 || b - a <= 4 * static_cast<std::size_t>(columns)) {
        out.reserve(b - a);
        for (std::size_t i = a; i < b; ++i) out.push_back(store.at(i));
        return;
    }
    const double width = (x1 - x0) / columns;
    if (!(width > 0)) {
        for (std::size_t i = a; i < b; ++i) out.push_back(store.at(i));
        return;
    }
    out.reserve(static_cast<std::size_t>(columns) * 2 + 8);
    // x of a point, computed on an even grid: reading it would miss the cache at every column.
    const int32_t step = store.evenStep(), first = store.firstX();
    const auto xOf = [&](std::size_t k) {
        return step ? static_cast<int32_t>(first + static_cast<int64_t>(k) * step) : store.x(k);
    };
    std::size_t i = a;
    float previous = store.y(a);  // where the line comes from
    double lastCol = -std::numeric_limits<double>::infinity();
    while (i < b) {
        // The column of the first point, or the next one when the column before ended early
        // (see below) and left its last points to this one.
        const double col = std::max(std::floor((xOf(i) - x0) / width), lastCol + 1);
        lastCol = col;
        // Points of this pixel column: x below the next column's left edge.
        std::size_t j = nextColumn(store, x0 + (col + 1) * width, i + 1, b);
        if (j <= i) j = i + 1;
        // A column of many points ends on a summary bucket's edge, so its extremes come from
        // the summary alone and never from the raw points, whose reads miss the cache at
        // every column; the few points left over (under a quarter of the column) go to the
        // next column.
        if (j < b && j - i >= 4 * WaveStore::kFan) j &= ~(WaveStore::kFan - 1);
        const MinMax mm = j - i > 4 ? store.minMax(i, j) : MinMax{};
        if (!mm.valid()) {
            for (std::size_t k = i; k < j; ++k) out.push_back(store.at(k));
            previous = store.y(j - 1);
        } else {
            // The line's two ends stay exact, so it runs to the plot's edges.
            if (i == a) out.push_back(store.at(a));
            // The column's extremes, the nearer to where the line comes from first: the
            // column's pixels are covered once, and the step from the column before is short.
            const bool minFirst = std::isnan(previous) ? store.y(i) <= store.y(j - 1)
                                                       : std::fabs(previous - mm.min) <= std::fabs(previous - mm.max);
            // Drawn inside the column: points left over from the column before sit at its
            // left edge.
            const int32_t lastX = xOf(j - 1);
            int32_t firstX = xOf(i);
            const double edge = std::ceil(x0 + col * width);
            if (firstX < edge) firstX = edge <= lastX ? static_cast<int32_t>(edge) : lastX;
            out.push_back({firstX, minFirst ? mm.min : mm.max});
            out.push_back({lastX, minFirst ? mm.max : mm.min});
            previous = minFirst ? mm.max : mm.min;
            if (j == b) out.push_back(store.at(b - 1));
        }
        i = j;
    }
}

}  // namespace zyr::wave
