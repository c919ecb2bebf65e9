// The synthetic scene's two discs move on known paths, so a test can tell where they are:
// disc 1 (green) on a circle about the image centre, disc 2 (blue) on a smaller circle,
// always opposite disc 1. One turn takes kFramesPerTurn frames.
#pragma once

#include <algorithm>
#include <cmath>

namespace zyr::cam {

struct DiscPoint {
    double x, y;
};

inline constexpr int kFramesPerTurn = 180;

struct DiscPaths {
    int width, height;
    double centreX() const { return width / 2.0; }
    double centreY() const { return height / 2.0; }
    double radius1() const { return 0.30 * std::min(width, height); }
    double radius2() const { return 0.16 * std::min(width, height); }
    double discRadius() const { return 0.05 * std::min(width, height); }

    DiscPoint disc1(long frame) const {
        const double a = angle(frame);
        return {centreX() + radius1() * std::cos(a), centreY() + radius1() * std::sin(a)};
    }
    DiscPoint disc2(long frame) const {
        const double a = angle(frame);
        return {centreX() - radius2() * std::cos(a), centreY() - radius2() * std::sin(a)};
    }
    static double angle(long frame) {
        return 2 * 3.14159265358979323846 * double(frame % kFramesPerTurn) / kFramesPerTurn;
    }
};

}  // namespace zyr::cam
