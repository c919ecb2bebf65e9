/*
 * Turns one BGR image into up to two target positions. track() converts the image to HSV once, and
 * find() then thresholds it into one mask per target and takes a centroid from that mask. The
 * fixes, masks and image size stay in the tracker, so report() and displayImage() describe the
 * image of the latest track() call.
 */
#include "cam/cam_tracker.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace zyr::cam {

namespace {

// Rounds to a pixel index within 0..limit-1: with limit 640, 639.6 rounds to 640 and is held at
// 639. The inner max keeps the upper bound at 0 for an empty image, since std::clamp needs low <=
// high.
uint16_t pixel(double v, int limit) {
    return static_cast<uint16_t>(std::clamp(std::lround(v), 0L, long(std::max(limit - 1, 0))));
}

}  // namespace

void Tracker::track(const cv::Mat& bgr, const TrackingParams& p) {
    width_ = bgr.cols;
    height_ = bgr.rows;
    cv::cvtColor(bgr, hsv_, cv::COLOR_BGR2HSV_FULL);
    fix1_ = find(p.target1, mask1_);
    fix2_ = find(p.target2, mask2_);
}

TargetFix Tracker::find(const ColourRange& r, cv::Mat& mask) {
    // Bounds are inclusive low/high pairs per channel; a low bound above its high bound matches no
    // pixel.
    cv::inRange(hsv_, cv::Scalar(r.hsv[0], r.hsv[2], r.hsv[4]), cv::Scalar(r.hsv[1], r.hsv[3], r.hsv[5]), mask);
    if (r.smooth) {
        // Opening removes specks, closing fills small holes at the edge.
        static const cv::Mat kernel = cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(5, 5));
        cv::morphologyEx(mask, mask, cv::MORPH_OPEN, kernel);
        cv::morphologyEx(mask, mask, cv::MORPH_CLOSE, kernel);
    }
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(mask, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
    double bestArea = 0;
    const std::vector<cv::Point>* best = nullptr;
    for (const auto& c : contours) {
        const double a = cv::contourArea(c);
        // Starting from 0 with a strict comparison leaves out contours without area, such as
        // single pixels; of equal areas the first wins.
        if (a > bestArea) {
            bestArea = a;
            best = &c;
        }
    }
    TargetFix fix;
    if (!best) return fix;
    const cv::Moments m = cv::moments(*best);
    if (m.m00 <= 0) return fix;
    fix.found = true;
    fix.x = m.m10 / m.m00;
    fix.y = m.m01 / m.m00;
    return fix;
}

Report Tracker::report() const {
    Report r;
    r.obj1Ok = fix1_.found;
    r.obj2Ok = fix2_.found;
    if (fix1_.found) {
        r.x1 = pixel(fix1_.x, width_);
        r.y1 = pixel(fix1_.y, height_);
    }
    if (fix2_.found) {
        r.x2 = pixel(fix2_.x, width_);
        r.y2 = pixel(fix2_.y, height_);
    }
    r.width = static_cast<uint16_t>(width_);
    r.height = static_cast<uint16_t>(height_);
    return r;
}

cv::Mat displayImage(const cv::Mat& bgr, const Tracker& t, int display) {
    if (display == 1 || display == 2) {
        cv::Mat out;
        cv::cvtColor(t.mask(display - 1), out, cv::COLOR_GRAY2BGR);
        return out;
    }
    // Drawing on a clone keeps the markers out of the caller's image.
    cv::Mat out = bgr.clone();
    const cv::Scalar colours[2] = {cv::Scalar(0, 0, 255), cv::Scalar(0, 255, 255)};
    for (int i = 0; i < 2; ++i) {
        const TargetFix& f = t.target(i);
        if (!f.found) continue;
        const cv::Point at(int(std::lround(f.x)), int(std::lround(f.y)));
        cv::drawMarker(out, at, colours[i], cv::MARKER_CROSS, 24, 2);
        cv::putText(out, i == 0 ? "1" : "2", at + cv::Point(8, -8), cv::FONT_HERSHEY_SIMPLEX, 0.6, colours[i], 2);
    }
    return out;
}

}  // namespace zyr::cam
