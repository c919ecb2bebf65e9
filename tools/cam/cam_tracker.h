// Finding the two coloured targets in one camera image: an HSV threshold per target (hue
// on the full 0..255 scale, as the station's track bars give it), an optional opening and
// closing of the mask ("边缘优化"), and the centroid of the largest contour.
#pragma once

#include <opencv2/core.hpp>

#include "cam/cam_core.h"

namespace zyr::cam {

struct TargetFix {
    bool found = false;
    double x = 0, y = 0;  // centroid, pixels
};

class Tracker {
public:
    // Tracks both targets in a BGR image; the masks of the last image stay available.
    void track(const cv::Mat& bgr, const TrackingParams& p);
    const TargetFix& target(int index) const { return index == 0 ? fix1_ : fix2_; }
    const cv::Mat& mask(int index) const { return index == 0 ? mask1_ : mask2_; }
    // The report of the last image.
    Report report() const;

private:
    TargetFix find(const ColourRange& range, cv::Mat& mask);

    cv::Mat hsv_;
    cv::Mat mask1_, mask2_;
    TargetFix fix1_, fix2_;
    int width_ = 0, height_ = 0;
};

// The raw image with both targets marked, or one target's mask, for display choice 0, 1, 2.
cv::Mat displayImage(const cv::Mat& bgr, const Tracker& t, int display);

}  // namespace zyr::cam
