// The window's costs: from constructing the main window to its first exposed frame, and one
// status refresh tick while the simulator streams 1000 telemetry ticks per second into it.
// Runs under Xvfb (make bench does that).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include "app/main_window.h"
#include "app/start_options.h"
#include "protocol/station.h"
#include "sim/simulator.h"
#include "window_link.h"

namespace {

void BM_FirstShow(benchmark::State& state) {
    QTemporaryDir dir;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        TForm_main w(
            zyr::app::parseStartOptions({QStringLiteral("-fast"), QStringLiteral("--data-dir"), dir.path()}, {}));
        w.show();
        if (!QTest::qWaitForWindowExposed(&w)) state.SkipWithError("window not exposed");
        state.SetIterationTime(static_cast<double>(t.nsecsElapsed()) / 1e9);
        w.close();
    }
}
BENCHMARK(BM_FirstShow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_StatusTickWhileStreaming(benchmark::State& state) {
    QTemporaryDir dir;
    zyr::sim::SimConfig cfg;
    cfg.rateHz = 1000;
    zyr::sim::Simulator sim(cfg);
    sim.startUdp(0);
    TForm_main w(zyr::app::parseStartOptions({QStringLiteral("-fast"), QStringLiteral("--data-dir"), dir.path()}, {}));
    w.show();
    if (!QTest::qWaitForWindowExposed(&w)) state.SkipWithError("window not exposed");
    connectWindowToSimulator(w, sim.udpPort());
    // The advanced page lists every frame: the heaviest text the refresh moves.
    w.station().options.sSlider_funframeshow = true;
    w.station().options.sSlider_errcodeshow = true;
    const int64_t rxBefore = w.station().RX_Count;
    QElapsedTimer wall;
    wall.start();
    for (auto _ : state) {
        state.PauseTiming();
        QTest::qWait(50);  // 50 ms of streaming arrives, as between two ticks
        state.ResumeTiming();
        w.tim_listItems1Timer();
    }
    state.counters["rx_bytes/s"] =
        static_cast<double>(w.station().RX_Count - rxBefore) / (static_cast<double>(wall.nsecsElapsed()) / 1e9);
    w.btn_linkClick();
    w.close();
}
BENCHMARK(BM_StatusTickWhileStreaming)->Unit(benchmark::kMicrosecond)->Iterations(100);

// The log pane after 100 000 lines: the cost of one more line (append, scroll, banner).
void BM_LogLineAfter100kLines(benchmark::State& state) {
    QTemporaryDir dir;
    TForm_main w(zyr::app::parseStartOptions({QStringLiteral("-fast"), QStringLiteral("--data-dir"), dir.path()}, {}));
    w.show();
    if (!QTest::qWaitForWindowExposed(&w)) state.SkipWithError("window not exposed");
    for (int i = 0; i < 100000; ++i) w.Richedit_AddLine(QStringLiteral("等待校验数据超时，重试%1").arg(i % 5 + 1));
    QCoreApplication::processEvents();
    int i = 0;
    for (auto _ : state) {
        w.Richedit_AddLine(QStringLiteral("PID数据帧%1发送成功！").arg(++i % 6 + 1));
        QCoreApplication::processEvents();  // the repaint that follows
    }
    w.close();
}
BENCHMARK(BM_LogLineAfter100kLines)->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
