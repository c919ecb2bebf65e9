#include "state/horizon_core.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace zyr::state {

namespace {

constexpr int kSteps = 1024;  // colours per gradient, as fine as the raster engine's table

uint32_t channel(uint32_t c, int shift) { return (c >> shift) & 0xffu; }

uint32_t mix(uint32_t a, uint32_t b, double t) {
    const auto one = [&](int shift) {
        const double v = channel(a, shift) + (static_cast<double>(channel(b, shift)) - channel(a, shift)) * t;
        return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 255.0))) << shift;
    };
    return 0xff000000u | one(16) | one(8) | one(0);
}

// `c` covered by `line` over `cover` (0 .. 256) of the pixel.
uint32_t over(uint32_t c, uint32_t line, uint32_t cover) {
    const uint32_t keep = 256 - cover;
    const auto one = [&](int shift) {
        return (((channel(c, shift) * keep + channel(line, shift) * cover) >> 8) & 0xffu) << shift;
    };
    return 0xff000000u | one(16) | one(8) | one(0);
}

}  // namespace

void fillHorizon(const HorizonPicture& h, uint32_t* pixels, std::ptrdiff_t stride) {
    if (h.width <= 0 || h.height <= 0 || !(h.scale > 0) || !(h.reach > 0)) return;
    std::array<uint32_t, kSteps + 1> sky{}, ground{};
    for (int i = 0; i <= kSteps; ++i) {
        const double t = static_cast<double>(i) / kSteps;
        sky[static_cast<std::size_t>(i)] = mix(h.skyFar, h.skyNear, t);
        ground[static_cast<std::size_t>(i)] = mix(h.groundNear, h.groundFar, t);
    }
    const double a = h.rollDegrees * std::numbers::pi / 180;
    const double s = std::sin(a), c = std::cos(a);
    // v, the distance below the horizon along the turned vertical, in gradient steps: it
    // grows by `dx` from one pixel to the next in a row and by `dy` from one row to the next.
    const double perUnit = kSteps / h.reach;
    const double dx = s / h.scale * perUnit, dy = c / h.scale * perUnit;
    const double v00 = ((h.left + 0.5 / h.scale) * s + (h.top + 0.5 / h.scale) * c - h.pitchOffset) * perUnit;
    // The line's half width, in image pixels, and how far from the horizon (in gradient
    // steps) a pixel still touches it.
    const double pixelsPerStep = h.scale / perUnit;
    const double halfLine = std::max(h.lineWidth, 0.0) * h.scale / 2;
    const double touch = (halfLine + 0.5) / pixelsPerStep;
    const auto gradient = [&](int64_t step) {
        return step < 0 ? sky[static_cast<std::size_t>(std::max<int64_t>(kSteps + step, 0))]
                        : ground[static_cast<std::size_t>(std::min<int64_t>(step, kSteps))];
    };
    // Most of a row is gradient only: v in 1/65536 steps, added up from pixel to pixel.
    constexpr double kFix = 65536;
    const auto fillGradient = [&](uint32_t* row, int from, int to, double v0) {
        int64_t v = std::llround(std::clamp(v0 + from * dx, -1e12, 1e12) * kFix);
        const int64_t step = std::llround(dx * kFix);
        for (int x = from; x < to; ++x, v += step) row[x] = gradient(v >> 16);
    };
    for (int y = 0; y < h.height; ++y) {
        uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * stride;
        const double v0 = v00 + y * dy;
        // The pixels of this row that touch the line: where |v0 + x dx| < touch.
        int lineFrom = h.width, lineTo = h.width;
        if (std::fabs(dx) < 1e-12) {
            if (std::fabs(v0) < touch) lineFrom = 0;
        } else {
            double x0 = (-touch - v0) / dx, x1 = (touch - v0) / dx;
            if (x0 > x1) std::swap(x0, x1);
            lineFrom = static_cast<int>(std::clamp(std::floor(x0), 0.0, static_cast<double>(h.width)));
            lineTo = static_cast<int>(std::clamp(std::ceil(x1) + 1, 0.0, static_cast<double>(h.width)));
        }
        fillGradient(row, 0, lineFrom, v0);
        for (int x = lineFrom; x < lineTo; ++x) {
            const double v = v0 + x * dx;
            uint32_t colour = gradient(static_cast<int64_t>(std::floor(v)));
            const double cover = halfLine + 0.5 - std::fabs(v) * pixelsPerStep;
            if (cover > 0)
                colour = over(colour, h.line, static_cast<uint32_t>(std::lround(std::min(cover, 1.0) * 256)));
            row[x] = colour;
        }
        fillGradient(row, lineTo, h.width, v0);
    }
}

}  // namespace zyr::state
