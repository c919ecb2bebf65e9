// The camera road: the tracking cost per 640x480 image for both targets on one core (goal
// 5 ms), with and without edge smoothing, against a naive per-pixel loop; and the latency
// from a report written to the station's socket to the report taken, and to the device
// frame 0x20 that carries it (the control tick of 50 ms runs as it does in the program).
// Runs under Xvfb (make bench does that): the page has a 3D view.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <vector>

#include "cam/cam_link.h"
#include "cam/cam_page.h"
#include "cam/cam_tracker.h"
#include "cam/frame_source.h"
#include "page_rig.h"

using namespace zyr::cam;

namespace {

TrackingParams discParams(bool smooth) {
    TrackingParams p;
    p.target1 = {{70, 100, 100, 255, 100, 255}, smooth};
    p.target2 = {{150, 180, 100, 255, 100, 255}, smooth};
    return p;
}

const std::vector<cv::Mat>& frames() {
    static const std::vector<cv::Mat> f = [] {
        std::vector<cv::Mat> v;
        for (int i = 0; i < 16; ++i) v.push_back(syntheticFrame(i * 11, 640, 480));
        return v;
    }();
    return f;
}

void BM_TrackTwoTargets640x480(benchmark::State& state) {
    cv::setNumThreads(1);
    const TrackingParams p = discParams(state.range(0) != 0);
    Tracker t;
    std::size_t i = 0;
    for (auto _ : state) {
        t.track(frames()[i++ % frames().size()], p);
        benchmark::DoNotOptimize(t.report());
    }
    state.SetLabel(state.range(0) ? "edge smoothing on; goal <= 5 ms" : "edge smoothing off; goal <= 5 ms");
}
BENCHMARK(BM_TrackTwoTargets640x480)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The naive way: each pixel converted to HSV by hand and tested against both ranges, the
// centroid of all matching pixels (no contours, so no choice of the largest part).
void BM_NaivePixelLoop640x480(benchmark::State& state) {
    const TrackingParams p = discParams(false);
    std::size_t i = 0;
    for (auto _ : state) {
        const cv::Mat& img = frames()[i++ % frames().size()];
        double sx[2] = {0, 0}, sy[2] = {0, 0}, n[2] = {0, 0};
        for (int y = 0; y < img.rows; ++y) {
            const auto* row = img.ptr<cv::Vec3b>(y);
            for (int x = 0; x < img.cols; ++x) {
                const double b = row[x][0], g = row[x][1], r = row[x][2];
                const double mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
                double h = 0;
                if (d > 0)
                    h = mx == r   ? 60 * std::fmod((g - b) / d + 6, 6)
                        : mx == g ? 60 * ((b - r) / d + 2)
                                  : 60 * ((r - g) / d + 4);
                const double H = h * 255 / 360, S = mx > 0 ? d * 255 / mx : 0, V = mx;
                const ColourRange* ranges[2] = {&p.target1, &p.target2};
                for (int k = 0; k < 2; ++k) {
                    const auto& q = ranges[k]->hsv;
                    if (H >= q[0] && H <= q[1] && S >= q[2] && S <= q[3] && V >= q[4] && V <= q[5]) {
                        sx[k] += x;
                        sy[k] += y;
                        n[k] += 1;
                    }
                }
            }
        }
        benchmark::DoNotOptimize(sx[0] / std::max(n[0], 1.0) + sy[1] / std::max(n[1], 1.0));
    }
    state.SetLabel("naive per-pixel loop, for comparison");
}
BENCHMARK(BM_NaivePixelLoop640x480)->Unit(benchmark::kMillisecond);

// The station's side: a report written to the page's socket until the page has taken it
// (arg 0), or until the control tick has sent the frame that carries it (arg 1).
void BM_ReportLatencyThroughStation(benchmark::State& state) {
    QTemporaryDir data;
    zyr::test::PageRig rig;
    PageContext c = rig.context(data.path() + "/");
    uint16_t lastSentX = 0;
    c.sendBytes = [&](std::span<const uint8_t> b) {
        lastSentX = zyr::readU16(b.data() + 5);
        return true;
    };
    TForm_cam page(c);
    uint16_t takenX = 0;
    QObject::connect(&page, &TForm_cam::reportTaken, [&](const Report& r) { takenX = r.x1; });
    const bool toFrame = state.range(0) != 0;
    if (toFrame) page.setCamControl(true);
    QLocalSocket client;
    client.connectToServer(socketPath(kReportSocketName));
    if (!client.waitForConnected(2000)) {
        state.SkipWithError("no report socket");
        return;
    }
    uint16_t x = 1;
    for (auto _ : state) {
        x = static_cast<uint16_t>(x % 600 + 1);
        const Bytes r = encodeReport({true, x, 100, true, 300, 200, 640, 480});
        QElapsedTimer clock;
        clock.start();
        client.write(reinterpret_cast<const char*>(r.data()), qint64(r.size()));
        client.flush();
        // Spin the event loop without sleeping, so the figure is not rounded to a sleep.
        while (!(toFrame ? lastSentX == x : takenX == x) && clock.elapsed() < 1000) QCoreApplication::processEvents();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
    state.SetLabel(
        toFrame ? "report to frame 0x20; written just after a control tick, so the worst case of one 50 ms period"
                : "report to target state");
}
BENCHMARK(BM_ReportLatencyThroughStation)->Arg(0)->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportLatencyThroughStation)->Arg(1)->Iterations(40)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir runtimeDir;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtimeDir.isValid()) {
        QFile::setPermissions(runtimeDir.path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toLocal8Bit());
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
