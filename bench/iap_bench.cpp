// The firmware upgrade of a 53 876-byte image through the real link manager over UDP to the
// simulated loader, with the simulator emulating a slow link: a 115 200-baud UART (11 520
// bytes/s, 256-byte frames) and a 64 kB/s USB HID link (50-byte frames).
//
// The link-limited minimum is the time every upgrade frame and every reply spends on the
// emulated wire, one exchange after another, plus the loader's erase time. The figure is
// the share of that rate the upgrade reaches ("efficiency"); goal: at least 0.90. Without a
// rate limit the same run shows the upgrade's own overhead per frame.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <string>

#include "binup/firmware_image.h"
#include "binup/iap_frames.h"
#include "binup/upgrade_run.h"
#include "link/link_manager.h"
#include "loopback_udp.h"
#include "sim/simulator.h"

namespace {

using namespace zyr;
using namespace zyr::binup;

constexpr std::size_t kImageLen = 53876;
constexpr double kEraseSeconds = 0.3;  // the simulated loader's erase time
constexpr double kReplyBytes = 9;      // AA AA F0 04 + four payload bytes + SUM
constexpr double kCommandBytes = 6;    // a version request

// Seconds the exchanges need on a link of `rate` bytes/s.
double linkLimitedSeconds(double rate, int perFrame) {
    double bytes = 7 + kReplyBytes;  // restart and its reply
    bytes += 2 * kCommandBytes;      // two version requests
    bytes += 7 + kReplyBytes;        // erase and its reply
    for (std::size_t off = 0; off < kImageLen; off += static_cast<std::size_t>(perFrame)) {
        const double n =
            static_cast<double>(std::min<std::size_t>(static_cast<std::size_t>(perFrame), kImageLen - off));
        bytes += n + 7 + kReplyBytes;
    }
    bytes += 3 * 13;  // the finish frame, three times
    return bytes / rate + kEraseSeconds;
}

class QuietHooks : public StationHooks {};

void BM_Upgrade(benchmark::State& state) {
    const double rate = static_cast<double>(state.range(0));
    const int frameTotal = static_cast<int>(state.range(1));
    const int perFrame = imageBytesPerFrame(frameTotal);
    // A lossy line: this share of the loader's replies is lost, and each loss costs one frame
    // wait (short here, as on a link whose round trip is a millisecond) and the wait for the
    // replies still owed to the attempts before.
    const int dropPercent = static_cast<int>(state.range(2));
    std::vector<uint8_t> image(kImageLen);
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i * 31 + (i >> 7));
    const uint16_t crc = IdHashCRC16(image);

    sim::SimConfig cfg;
    cfg.rateHz = 0;
    cfg.linkRate = rate;
    cfg.dropReplies = dropPercent / 100.0;
    sim::Simulator device(cfg);
    if (!device.startUdp(0)) {
        state.SkipWithError("the simulator could not listen");
        return;
    }
    QuietHooks hooks;
    Station station(hooks);
    LinkManager links(station);
    if (!zyr::test::openLoopbackUdp(links, device.udpPort())) {
        state.SkipWithError("the link did not open");
        return;
    }
    const auto send = links.sendFunction();

    double seconds = 0;
    bool ok = true;
    std::string failure;
    for (auto _ : state) {
        QEventLoop loop;
        QElapsedTimer clock;
        std::atomic<qint64> doneNs{0};
        UpgradeCallbacks cb;
        std::string lastLines;
        cb.log = [&](const std::string& line) {
            if (line == "【固件升级成功！！！】") doneNs = clock.nsecsElapsed();
            lastLines = lastLines.substr(lastLines.size() > 400 ? lastLines.size() - 400 : 0) + line + " | ";
        };
        cb.finished = [&](UpgradeResult) { QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection); };
        UpgradeTiming timing;
        timing.versionWait = std::chrono::milliseconds(0);
        if (dropPercent > 0) {
            timing.frameWait = std::chrono::milliseconds(20);
            timing.restartWait = std::chrono::milliseconds(200);
        }
        clock.start();
        TBinUpdataThread run(station, send, UpgradeJob{image, crc, perFrame, std::nullopt}, cb, timing);
        loop.exec();
        run.join();
        if (run.result() != UpgradeResult::Done) {
            ok = false;
            failure = "the upgrade did not complete: " + lastLines;
        }
        const double t = static_cast<double>(doneNs.load()) / 1e9;
        seconds += t;
        state.SetIterationTime(t);
        if (!device.withDevice([](sim::SimDevice& d) { return d.upgrade.finishOk; })) {
            ok = false;
            if (failure.empty()) failure = "the simulator did not verify the image";
        }
    }
    if (!ok) {
        state.SkipWithError(failure.c_str());
        return;
    }
    const double perRun = seconds / static_cast<double>(state.iterations());
    const int frames = frameCount(kImageLen, perFrame);
    state.counters["frames"] = frames;
    state.counters["drop_%"] = dropPercent;
    state.counters["ms/frame"] = perRun * 1000.0 / frames;
    if (rate > 0) {
        const double minimum = linkLimitedSeconds(rate, perFrame);
        state.counters["limit_s"] = minimum;
        state.counters["efficiency"] = minimum / perRun;
        if (dropPercent == 0) state.counters["goal"] = 0.90;
    }
    device.stop();
}

}  // namespace

// {link rate in bytes/s (0: unlimited), total frame length, share of replies lost in %}
BENCHMARK(BM_Upgrade)
    ->Args({11520, 256, 0})
    ->Args({65536, 50, 0})
    ->Args({0, 50, 0})
    ->Args({65536, 50, 20})
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
