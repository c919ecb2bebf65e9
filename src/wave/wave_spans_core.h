// A one-pixel, unsmoothed polyline turned into one vertical run of rows per pixel column.
// A dense envelope (far more points than columns) painted as a polyline goes through the
// line rasteriser pixel by pixel, mostly straight down a column; as column runs it is one
// rectangle per column (fewer where neighbouring columns cover the same rows), which the
// raster engine fills a row at a time. The runs cover the rows the polyline's segments pass
// through in each column, so the picture is the line's, give or take a pixel where a
// segment crosses from one column to the next.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zyr::wave {

struct PixelPoint {
    double x;
    double y;
};

// Rows [top, bottom] covered in one pixel column; empty while top > bottom.
struct ColumnRun {
    int32_t top = INT32_MAX;
    int32_t bottom = INT32_MIN;
    bool empty() const { return top > bottom; }
    bool operator==(const ColumnRun&) const = default;
};

// A rectangle of pixels: columns [x, x + width), rows [top, top + height).
struct PixelRect {
    int32_t x;
    int32_t top;
    int32_t width;
    int32_t height;
    bool operator==(const PixelRect&) const = default;
};

// Rectangles to fill with one 32-bit value, cut to `clip`.
struct RectFill {
    const std::vector<PixelRect>* rects;
    uint32_t value;
    PixelRect clip;
};

// Fills `fills` in their order (a later one covers an earlier one) into a 32-bit image whose
// rows are `stride` pixels apart. It works through a band of rows at a time for all of
// them, so the rows being written stay in the cache however tall the rectangles are (a
// column of a dense curve touches a new cache line at every row) and however many curves
// cover them.
void fillRects(uint32_t* pixels, std::ptrdiff_t stride, const std::vector<RectFill>& fills);

class ColumnRuns {
public:
    // Columns [left, left + width) of the device; rows are kept within [rowMin, rowMax]
    // (a little outside the clip is enough: the painter clips the rest).
    void reset(int32_t left, int32_t width, int32_t rowMin, int32_t rowMax);
    // Adds the segments between consecutive points. Pixel (c, r) holds the points with
    // c <= x < c + 1 and r <= y < r + 1, as an unsmoothed line draws them. Points that
    // are not finite must not be passed (a gap in a line is two calls).
    void addPolyline(const PixelPoint* points, std::size_t n);
    // The same for a reduced line, whose points in a column are that column's extremes in no
    // particular order: each column covers the rows of its own points, and where two
    // neighbouring columns' rows do not meet, the left one is drawn on to meet the right one,
    // as the line's step from the last point of one column to the first of the next is drawn
    // (the step between the reduced points themselves may cross rows neither column holds).
    // Segments over empty columns are drawn as in addPolyline.
    void addEnvelope(const PixelPoint* points, std::size_t n);
    const std::vector<ColumnRun>& runs() const { return runs_; }
    // The covered pixels as rectangles, neighbouring columns with the same rows merged.
    void rects(std::vector<PixelRect>& out) const;

private:
    void addColumn(int64_t column, double y0, double y1);
    void addSegment(PixelPoint a, PixelPoint b);
    int32_t row(double y) const;

    int32_t left_ = 0;
    int32_t rowMin_ = 0;
    int32_t rowMax_ = 0;
    std::vector<ColumnRun> runs_;
    std::vector<ColumnRun> own_;        // addEnvelope: each column's own points, empty between calls
    std::vector<std::size_t> touched_;  // addEnvelope: the columns own_ holds
};

}  // namespace zyr::wave
