#include "wave/wave_spans_core.h"

#include <algorithm>
#include <cmath>

namespace zyr::wave {

void ColumnRuns::reset(int32_t left, int32_t width, int32_t rowMin, int32_t rowMax) {
    left_ = left;
    rowMin_ = rowMin;
    rowMax_ = std::max(rowMin, rowMax);
    runs_.assign(static_cast<std::size_t>(std::max(0, width)), ColumnRun{});
}

int32_t ColumnRuns::row(double y) const {
    // Clamped before the conversion, so a value far outside the axis cannot overflow.
    const double r = std::floor(std::clamp(y, static_cast<double>(rowMin_), static_cast<double>(rowMax_)));
    return static_cast<int32_t>(r);
}

void ColumnRuns::addColumn(int64_t column, double y0, double y1) {
    const int64_t c = column - left_;
    if (c < 0 || c >= static_cast<int64_t>(runs_.size())) return;
    ColumnRun& run = runs_[static_cast<std::size_t>(c)];
    const int32_t a = row(std::min(y0, y1)), b = row(std::max(y0, y1));
    run.top = std::min(run.top, a);
    run.bottom = std::max(run.bottom, b);
}

void ColumnRuns::addSegment(PixelPoint a, PixelPoint b) {
    const double first = left_, last = static_cast<double>(left_) + static_cast<double>(runs_.size());
    if (a.x > b.x) std::swap(a, b);
    // Only the part of the segment over the columns kept here.
    if (b.x < first || a.x >= last) return;
    const double dx = b.x - a.x;
    const double slope = dx > 0 ? (b.y - a.y) / dx : 0;
    const auto yAt = [&](double x) { return a.y + (x - a.x) * slope; };
    if (a.x < first) a = {first, yAt(first)};
    if (b.x >= last) b = {last, yAt(last)};
    const int64_t ca = static_cast<int64_t>(std::floor(a.x));
    int64_t cb = static_cast<int64_t>(std::floor(b.x));
    // A segment ending exactly on a column's left edge stops in the column before.
    if (cb > ca && static_cast<double>(cb) == b.x) --cb;
    if (ca == cb) {
        addColumn(ca, a.y, b.y);
        return;
    }
    // The rows the segment passes through inside each column it crosses.
    double y = a.y;
    for (int64_t c = ca; c <= cb; ++c) {
        const double yEnd = c == cb ? b.y : yAt(static_cast<double>(c + 1));
        addColumn(c, y, yEnd);
        y = yEnd;
    }
}

void ColumnRuns::addPolyline(const PixelPoint* points, std::size_t n) {
    if (n == 1) addColumn(static_cast<int64_t>(std::floor(points[0].x)), points[0].y, points[0].y);
    for (std::size_t i = 1; i < n; ++i) addSegment(points[i - 1], points[i]);
}

void ColumnRuns::addEnvelope(const PixelPoint* points, std::size_t n) {
    const auto columnOf = [](const PixelPoint& p) { return static_cast<int64_t>(std::floor(p.x)); };
    // Each column's own points first. Only the columns this piece touches are visited and
    // emptied again afterwards: a line broken into many pieces costs its points, not a pass
    // over every column per piece.
    if (own_.size() != runs_.size()) own_.assign(runs_.size(), ColumnRun{});
    touched_.clear();
    for (std::size_t i = 0; i < n; ++i) {
        const int64_t c = columnOf(points[i]) - left_;
        if (c < 0 || c >= static_cast<int64_t>(own_.size())) continue;
        const int32_t r = row(points[i].y);
        ColumnRun& run = own_[static_cast<std::size_t>(c)];
        if (run.empty()) touched_.push_back(static_cast<std::size_t>(c));
        run.top = std::min(run.top, r);
        run.bottom = std::max(run.bottom, r);
    }
    for (const std::size_t c : touched_) {
        runs_[c].top = std::min(runs_[c].top, own_[c].top);
        runs_[c].bottom = std::max(runs_[c].bottom, own_[c].bottom);
    }
    // Then the steps between columns.
    for (std::size_t i = 1; i < n; ++i) {
        const int64_t ca = columnOf(points[i - 1]), cb = columnOf(points[i]);
        if (ca == cb) continue;
        const int64_t lo = std::min(ca, cb) - left_, hi = std::max(ca, cb) - left_;
        const bool inside = lo >= 0 && hi < static_cast<int64_t>(own_.size());
        if (hi - lo != 1 || !inside) {
            addSegment(points[i - 1], points[i]);
            continue;
        }
        const ColumnRun& l = own_[static_cast<std::size_t>(lo)];
        const ColumnRun& r = own_[static_cast<std::size_t>(hi)];
        ColumnRun& draw = runs_[static_cast<std::size_t>(lo)];
        if (r.bottom < l.top) draw.top = std::min(draw.top, r.bottom);
        if (r.top > l.bottom) draw.bottom = std::max(draw.bottom, r.top);
    }
    for (const std::size_t c : touched_) own_[c] = ColumnRun{};
}

void ColumnRuns::rects(std::vector<PixelRect>& out) const {
    out.clear();
    const std::size_t n = runs_.size();
    for (std::size_t i = 0; i < n;) {
        const ColumnRun run = runs_[i];
        std::size_t j = i + 1;
        while (j < n && runs_[j] == run) ++j;
        if (!run.empty())
            out.push_back(
                {left_ + static_cast<int32_t>(i), run.top, static_cast<int32_t>(j - i), run.bottom - run.top + 1});
        i = j;
    }
}

void fillRects(uint32_t* pixels, std::ptrdiff_t stride, const std::vector<RectFill>& fills) {
    // 64 rows of a wide chart are a few hundred kilobytes: the band stays in the cache.
    constexpr int64_t kBand = 64;
    int64_t top = INT64_MAX, bottom = INT64_MIN;
    for (const RectFill& f : fills) {
        for (const PixelRect& r : *f.rects) {
            top = std::min<int64_t>(top, std::max(r.top, f.clip.top));
            bottom = std::max(bottom, std::min(int64_t{r.top} + r.height, int64_t{f.clip.top} + f.clip.height));
        }
    }
    for (int64_t band = top; band < bottom; band += kBand) {
        const int64_t bandEnd = std::min(band + kBand, bottom);
        for (const RectFill& f : fills) {
            const int64_t clipTop = std::max<int64_t>(band, f.clip.top);
            const int64_t clipBottom = std::min(bandEnd, int64_t{f.clip.top} + f.clip.height);
            const int64_t clipLeft = f.clip.x, clipRight = int64_t{f.clip.x} + f.clip.width;
            if (clipTop >= clipBottom) continue;
            const uint32_t value = f.value;
            for (const PixelRect& r : *f.rects) {
                const int64_t r0 = std::max<int64_t>(r.top, clipTop),
                              r1 = std::min(int64_t{r.top} + r.height, clipBottom);
                const int64_t c0 = std::max<int64_t>(r.x, clipLeft), c1 = std::min(int64_t{r.x} + r.width, clipRight);
                if (r0 >= r1 || c0 >= c1) continue;
                uint32_t* p = pixels + r0 * stride + c0;
                if (c1 - c0 == 1) {
                    // One column, the common case of a dense curve.
                    for (int64_t y = r0; y < r1; ++y, p += stride) *p = value;
                } else {
                    for (int64_t y = r0; y < r1; ++y, p += stride) std::fill(p, p + (c1 - c0), value);
                }
            }
        }
    }
}

}  // namespace zyr::wave
