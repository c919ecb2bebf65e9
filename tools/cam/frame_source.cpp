/*
 * Supplies images through one interface from either a drawn scene or an OpenCV capture.
 * makeSource() picks the implementation, open() must succeed before read() gives useful images,
 * and a failed capture open leaves its reason in error_. The drawn scene depends only on frame
 * index and size, so the disc positions of a frame can be computed again from DiscPaths.
 */
#include "cam/frame_source.h"

#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

#include <cmath>

#include "cam/synthetic_paths.h"

namespace zyr::cam {

cv::Mat syntheticFrame(long index, int width, int height) {
    cv::Mat img(height, width, CV_8UC3);
    // A grey gradient (no saturation, so it never passes a colour threshold) and a red
    // square that neither target's colour matches.
    for (int y = 0; y < height; ++y) img.row(y).setTo(cv::Scalar::all(60 + 100.0 * y / std::max(height, 1)));
    cv::rectangle(img, cv::Rect(width / 10, height / 10, width / 12, width / 12), cv::Scalar(30, 30, 210), cv::FILLED);
    const DiscPaths paths{width, height};
    constexpr int kShift = 4;  // sub-pixel centres
    auto disc = [&](DiscPoint p, const cv::Scalar& colour) {
        // The centre and radius are passed as fixed-point numbers with 4 fractional bits, so the
        // discs move by less than a pixel: x = 320.5 becomes 5128. At 640x480 the radius of 24
        // becomes 384. All three values need the same shift.
        cv::circle(img, cv::Point(int(std::lround(p.x * (1 << kShift))), int(std::lround(p.y * (1 << kShift)))),
                   int(std::lround(paths.discRadius() * (1 << kShift))), colour, cv::FILLED, cv::LINE_8, kShift);
    };
    disc(paths.disc1(index), cv::Scalar(40, 200, 40));  // green: hue 85 of 255
    disc(paths.disc2(index), cv::Scalar(220, 60, 30));  // blue: hue about 160 of 255
    return img;
}

namespace {

class SyntheticSource : public FrameSource {
public:
    bool open(int, int width, int height) override {
        width_ = width;
        height_ = height;
        return true;
    }
    bool isOpen() const override { return width_ > 0; }
    bool read(cv::Mat& out) override {
        // open() does not reset the index, so a reopened scene goes on along its path.
        out = syntheticFrame(index_++, width_, height_);
        return true;
    }

private:
    int width_ = 0, height_ = 0;
    long index_ = 0;
};

class CaptureSource : public FrameSource {
public:
    explicit CaptureSource(std::string file) : file_(std::move(file)) {}
    bool open(int camera, int width, int height) override {
        cap_.release();
        // For a file, the camera number and the requested size are ignored.
        if (!file_.empty()) {
            if (!cap_.open(file_)) return fail("cannot open video file " + file_);
            return true;
        }
        if (!cap_.open(camera, cv::CAP_V4L2)) return fail("cannot open camera " + std::to_string(camera));
        cap_.set(cv::CAP_PROP_FRAME_WIDTH, width);
        cap_.set(cv::CAP_PROP_FRAME_HEIGHT, height);
        // A driver may settle on another size without failing, so the size is read back. A
        // mismatch releases the camera, and isOpen() is then false.
        const int w = int(cap_.get(cv::CAP_PROP_FRAME_WIDTH)), h = int(cap_.get(cv::CAP_PROP_FRAME_HEIGHT));
        if (w != width || h != height) {
            cap_.release();
            return fail("camera " + std::to_string(camera) + " refuses " + std::to_string(width) + "x" +
                        std::to_string(height) + " (offers " + std::to_string(w) + "x" + std::to_string(h) + ")");
        }
        return true;
    }
    bool isOpen() const override { return cap_.isOpened(); }
    bool read(cv::Mat& out) override {
        if (!cap_.isOpened()) return false;
        if (cap_.read(out) && !out.empty()) return true;
        // A camera has no start to go back to, so its failed read is reported at once.
        if (file_.empty()) return false;
        // A file plays in a loop.
        cap_.set(cv::CAP_PROP_POS_FRAMES, 0);
        // Only one retry after rewinding: a file that yields no image even from its start returns
        // false instead of looping here.
        return cap_.read(out) && !out.empty();
    }
    double setting(int property) const override {
        return cap_.isOpened() && file_.empty() ? const_cast<cv::VideoCapture&>(cap_).get(property) : -1;
    }
    bool setSetting(int property, double value) override {
        return cap_.isOpened() && file_.empty() && cap_.set(property, value);
    }

private:
    // Returns false so that open() can return it directly. A later success does not clear the
    // text, so read error() only after a failed open.
    bool fail(std::string why) {
        error_ = std::move(why);
        return false;
    }
    std::string file_;
    cv::VideoCapture cap_;
};

}  // namespace

std::unique_ptr<FrameSource> makeSource(const std::string& source) {
    // Only the exact word selects the scene; a video file of that name needs a path such as
    // ./test.
    if (source == "test") return std::make_unique<SyntheticSource>();
    return std::make_unique<CaptureSource>(source);
}

}  // namespace zyr::cam
