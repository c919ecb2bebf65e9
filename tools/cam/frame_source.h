// Where the images come from: a camera (V4L2 through OpenCV), a video file (played in a
// loop), or the synthetic scene of two coloured discs on known paths.
#pragma once

#include <opencv2/core.hpp>

#include <memory>
#include <string>

namespace zyr::cam {

class FrameSource {
public:
    virtual ~FrameSource() = default;
    // Opens the source at the requested size (the camera is asked for it, the synthetic scene
    // draws at it, a file keeps its own). False, with error(), when it cannot.
    virtual bool open(int camera, int width, int height) = 0;
    virtual bool isOpen() const = 0;
    // The next image; false when none could be read.
    virtual bool read(cv::Mat& out) = 0;
    virtual std::string error() const { return error_; }
    // Image settings the source supports (brightness, contrast, exposure), -1 when not.
    virtual double setting(int property) const {
        (void)property;
        return -1;
    }
    virtual bool setSetting(int property, double value) {
        (void)property;
        (void)value;
        return false;
    }

protected:
    std::string error_;
};

// "test": the synthetic scene; a file name: that video; empty: the camera.
std::unique_ptr<FrameSource> makeSource(const std::string& source);

// The synthetic scene's frame `index` at width x height.
cv::Mat syntheticFrame(long index, int width, int height);

}  // namespace zyr::cam
