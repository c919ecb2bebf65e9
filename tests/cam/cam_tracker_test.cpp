// Finding the two targets in images: the synthetic scene against its known paths, the
// edge smoothing against specks, and the masks and markers the window shows.
#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <cmath>

#include "cam/cam_tracker.h"
#include "cam/frame_source.h"
#include "cam/synthetic_paths.h"

using namespace zyr::cam;

namespace {

TrackingParams discParams() {
    TrackingParams p;
    p.target1 = {{70, 100, 100, 255, 100, 255}, false};
    p.target2 = {{150, 180, 100, 255, 100, 255}, false};
    return p;
}

TEST(CamTracker, FindsBothDiscsOnTheirPathsAtEveryResolution) {
    Tracker t;
    for (const Resolution& res : kResolutions) {
        const DiscPaths paths{res.width, res.height};
        for (long frame : {0L, 17L, 45L, 133L}) {
            SCOPED_TRACE(std::string(res.text) + " frame " + std::to_string(frame));
            t.track(syntheticFrame(frame, res.width, res.height), discParams());
            const Report r = t.report();
            ASSERT_TRUE(r.obj1Ok && r.obj2Ok);
            EXPECT_EQ(r.width, res.width);
            EXPECT_EQ(r.height, res.height);
            EXPECT_NEAR(t.target(0).x, paths.disc1(frame).x, 0.5);
            EXPECT_NEAR(t.target(0).y, paths.disc1(frame).y, 0.5);
            EXPECT_NEAR(t.target(1).x, paths.disc2(frame).x, 0.5);
            EXPECT_NEAR(t.target(1).y, paths.disc2(frame).y, 0.5);
        }
    }
}

TEST(CamTracker, NotFoundWhenNothingPassesTheThreshold) {
    Tracker t;
    TrackingParams p = discParams();
    p.target2.hsv = {20, 30, 100, 255, 100, 255};  // yellow: not in the scene
    t.track(syntheticFrame(0, 640, 480), p);
    const Report r = t.report();
    EXPECT_TRUE(r.obj1Ok);
    EXPECT_FALSE(r.obj2Ok);
    EXPECT_EQ(r.x2, 0);
    EXPECT_EQ(r.y2, 0);
}

TEST(CamTracker, EdgeSmoothingJoinsATargetCutByAThinGap) {
    // A disc cut by a one-pixel gap right of its centre: without smoothing the larger
    // left part wins and its centroid is far left; opening and closing join the parts.
    cv::Mat img(240, 320, CV_8UC3, cv::Scalar(128, 128, 128));
    cv::circle(img, {100, 120}, 30, cv::Scalar(40, 200, 40), cv::FILLED);
    cv::line(img, {103, 80}, {103, 160}, cv::Scalar(128, 128, 128), 1);
    Tracker t;
    TrackingParams p = discParams();
    t.track(img, p);
    EXPECT_LT(t.target(0).x, 95) << "raw mask: the left part wins";
    p.target1.smooth = true;
    t.track(img, p);
    EXPECT_NEAR(t.target(0).x, 100, 1.0);
    EXPECT_NEAR(t.target(0).y, 120, 1.0);
}

TEST(CamTracker, DisplayShowsTheChosenImage) {
    const cv::Mat frame = syntheticFrame(0, 640, 480);
    Tracker t;
    t.track(frame, discParams());
    const cv::Mat raw = displayImage(frame, t, 0);
    ASSERT_EQ(raw.size(), frame.size());
    EXPECT_GT(cv::norm(raw, frame, cv::NORM_L1), 0) << "targets marked";
    for (int d : {1, 2}) {
        const cv::Mat m = displayImage(frame, t, d);
        cv::Mat grey;
        cv::cvtColor(m, grey, cv::COLOR_BGR2GRAY);
        EXPECT_EQ(cv::countNonZero(grey), cv::countNonZero(t.mask(d - 1)));
    }
}

}  // namespace
