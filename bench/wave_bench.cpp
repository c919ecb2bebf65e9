// Waveform chart costs: appending points to the level-of-detail store, its memory per
// point, and (with the window library) repaints of 20 slots × 1 000 000 points in "全显" and
// paged views, against the chart library's own graph with adaptive sampling on the same
// data. Run offscreen: QT_QPA_PLATFORM=offscreen.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "wave/wave_store_core.h"

#ifdef ZYRGS_WAVE_BENCH_GUI
#include <qcustomplot.h>
#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>

#include "wave/wave_curve.h"
#endif

using zyr::wave::WaveStore;

namespace {

// Plot's hue step of 18 is matched to this count: 19 * 18 = 342 stays inside the hue range of 0 to
// 359, while a 21st slot would reach 360.
constexpr int kSlots = 20;
constexpr int kPoints = 1'000'000;

// The seed sets both the noise and the phase of the sine, so a slot index gives the same data in
// each run and in both kinds of plot. One period is about 6283 points (2π / 0.001), and 30 plus
// noise of deviation 0.5 fits the fixed y range of ±40 used later.
std::vector<float> signal(int n, uint32_t seed) {
    std::mt19937 rng(seed);
    std::normal_distribution<float> d(0, 0.5f);
    std::vector<float> y(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) y[static_cast<std::size_t>(i)] = 30 * std::sin(i * 0.001f + seed) + d(rng);
    return y;
}

// Each iteration starts from an empty store, so growing it to a million points and destroying it
// again are both part of the measured time.
void BM_Append(benchmark::State& state) {
    const std::vector<float> y = signal(kPoints, 1);
    for (auto _ : state) {
        WaveStore s;
        for (int i = 0; i < kPoints; ++i) s.append(i + 1, y[static_cast<std::size_t>(i)]);
        benchmark::DoNotOptimize(s.size());
    }
    // Lets the library report points per second next to the time of a whole fill.
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_Append)->Unit(benchmark::kMillisecond);

// The loop times just the memoryBytes() call. The figure of interest is the counter, taken from a
// store that was filled once beforehand.
void BM_MemoryPerPoint(benchmark::State& state) {
    WaveStore s;
    const std::vector<float> y = signal(kPoints, 2);
    for (int i = 0; i < kPoints; ++i) s.append(i + 1, y[static_cast<std::size_t>(i)]);
    for (auto _ : state) benchmark::DoNotOptimize(s.memoryBytes());
    state.counters["bytes_per_point"] = static_cast<double>(s.memoryBytes()) / s.size();
}
BENCHMARK(BM_MemoryPerPoint);

// The reduction alone, for 20 slots at 1500 pixel columns.
void BM_DecimateShowAll(benchmark::State& state) {
    // Filling happens before the timed loop, so one iteration is exactly 20 reductions.
    std::vector<WaveStore> stores(kSlots);
    for (int k = 0; k < kSlots; ++k) {
        const std::vector<float> y = signal(kPoints, uint32_t(k));
        for (int i = 0; i < kPoints; ++i) stores[std::size_t(k)].append(i + 1, y[std::size_t(i)]);
    }
    std::vector<zyr::wave::WavePoint> line;
    for (auto _ : state)
        for (const auto& s : stores) {
            // The x values run from 1 to kPoints, so this range takes in the whole store: about
            // 667 points for each of the 1500 columns.
            zyr::wave::decimate(s, 1, kPoints, 1500, false, line);
            benchmark::DoNotOptimize(line.data());
        }
}
BENCHMARK(BM_DecimateShowAll)->Unit(benchmark::kMillisecond);

#ifdef ZYRGS_WAVE_BENCH_GUI

// One plot of 1600 × 900 with 20 slots of a million points, ours or the library's graphs.
struct Plot {
    QCustomPlot plot;
    std::vector<WaveStore> stores;
    int32_t lastX = kPoints;
    // One more point in every slot, as a live chart in "全显" gets one a frame: nothing
    // drawn before can be reused.
    void grow() {
        ++lastX;
        const auto y = static_cast<float>(30 * std::sin(lastX * 0.001));
        for (int k = 0; k < kSlots; ++k) {
            if (stores.empty())
                plot.graph(k)->addData(lastX, y);
            else
                stores[std::size_t(k)].append(lastX, y);
        }
        plot.xAxis->setRange(1, lastX);
    }
    explicit Plot(bool stock) {
        plot.resize(1600, 900);
        if (!stock) stores.resize(kSlots);
        for (int k = 0; k < kSlots; ++k) {
            const std::vector<float> y = signal(kPoints, uint32_t(k));
            const QPen pen(QColor::fromHsv(k * 18, 255, 200), 1);
            if (stock) {
                QCPGraph* g = plot.addGraph();
                g->setAdaptiveSampling(true);
                g->setPen(pen);
                QVector<double> xs(kPoints), ys(kPoints);
                for (int i = 0; i < kPoints; ++i) {
                    xs[i] = i + 1;
                    ys[i] = y[std::size_t(i)];
                }
                g->setData(xs, ys, true);
            } else {
                for (int i = 0; i < kPoints; ++i) stores[std::size_t(k)].append(i + 1, y[std::size_t(i)]);
                auto* c = new WaveCurve(plot.xAxis, plot.yAxis, &stores[std::size_t(k)]);
                c->setPen(pen);
            }
        }
        plot.yAxis->setRange(-40, 40);
        // Shown, as in the window (on the offscreen platform unless told otherwise): a plot
        // never shown paints into a buffer of another kind.
        plot.show();
        QApplication::processEvents();
        plot.replot();
    }
};

// Builds each plot on first use and keeps it, because the library may call a benchmark function
// several times and refilling 20 million points each time would be slow. The axis range therefore
// carries over, and repaint() sets it anew.
Plot& plotFor(bool stock) {
    static std::unique_ptr<Plot> ours, theirs;
    auto& p = stock ? theirs : ours;
    if (!p) p = std::make_unique<Plot>(stock);
    return *p;
}

void repaint(benchmark::State& state, bool stock, double lo, double hi) {
    Plot& p = plotFor(stock);
    p.plot.xAxis->setRange(lo, hi);
    // Immediate refresh paints the widget within the call. A queued refresh would need the event
    // loop, which does not run here.
    for (auto _ : state) p.plot.replot(QCustomPlot::rpImmediateRefresh);
}

void BM_RepaintShowAll_Ours(benchmark::State& s) { repaint(s, false, 1, plotFor(false).lastX); }
void BM_RepaintShowAll_StockAdaptive(benchmark::State& s) { repaint(s, true, 1, plotFor(true).lastX); }
// The chart without its curves: axes, grid, legend and buffers.
void BM_RepaintNoCurves(benchmark::State& s) {
    Plot& p = plotFor(false);
    for (int i = 0; i < p.plot.plottableCount(); ++i) p.plot.plottable(i)->setVisible(false);
    repaint(s, false, 1, p.lastX);
    for (int i = 0; i < p.plot.plottableCount(); ++i) p.plot.plottable(i)->setVisible(true);
}
BENCHMARK(BM_RepaintNoCurves)->Unit(benchmark::kMillisecond);
void BM_RepaintPaged_Ours(benchmark::State& s) { repaint(s, false, kPoints - 1500, kPoints); }
void BM_RepaintPaged_StockAdaptive(benchmark::State& s) { repaint(s, true, kPoints - 1500, kPoints); }
void BM_RepaintLast10k_Ours(benchmark::State& s) { repaint(s, false, kPoints - 10000, kPoints); }
void BM_RepaintLast10k_StockAdaptive(benchmark::State& s) { repaint(s, true, kPoints - 10000, kPoints); }
// "全显" at other widths: the cost follows the pixels, not the 20 million points.
void BM_RepaintShowAllWidth_Ours(benchmark::State& s) {
    Plot& p = plotFor(false);
    const QSize size = p.plot.size();
    p.plot.resize(static_cast<int>(s.range(0)), 900);
    QApplication::processEvents();
    repaint(s, false, 1, p.lastX);
    p.plot.resize(size);
    QApplication::processEvents();
    s.counters["width_px"] = static_cast<double>(s.range(0));
}

void BM_RepaintShowAllLive_Ours(benchmark::State& s) {
    Plot& p = plotFor(false);
    for (auto _ : s) {
        p.grow();
        p.plot.replot(QCustomPlot::rpImmediateRefresh);
    }
}
void BM_RepaintShowAllLive_StockAdaptive(benchmark::State& s) {
    Plot& p = plotFor(true);
    for (auto _ : s) {
        p.grow();
        p.plot.replot(QCustomPlot::rpImmediateRefresh);
    }
}

// Ours against the stock graph in one measurement, with the goal beside it: a repaint of
// the same points (a paused chart, a repaint for the legend) and a live one, a new point in
// every slot before each repaint.
void showAllAgainstStock(benchmark::State& state, bool live) {
    const auto timeOf = [live](bool stock) {
        Plot& p = plotFor(stock);
        p.plot.xAxis->setRange(1, p.lastX);
        std::vector<double> ms;
        for (int i = 0; i < 7; ++i) {
            if (live) p.grow();
            QElapsedTimer t;
            t.start();
            p.plot.replot(QCustomPlot::rpImmediateRefresh);
            ms.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        }
        std::sort(ms.begin(), ms.end());
        return ms[ms.size() / 2];
    };
    double ours = 0, stock = 0;
    for (auto _ : state) {
        ours = timeOf(false);
        stock = timeOf(true);
    }
    state.counters["ours_ms"] = ours;
    state.counters["stock_ms"] = stock;
    state.counters["times_faster"] = stock / ours;
    state.counters["goal_times_faster"] = 10;
}
void BM_ShowAllAgainstStock(benchmark::State& state) { showAllAgainstStock(state, false); }
void BM_ShowAllLiveAgainstStock(benchmark::State& state) { showAllAgainstStock(state, true); }

BENCHMARK(BM_RepaintShowAll_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintShowAllWidth_Ours)->Arg(800)->Arg(1600)->Arg(3200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowAllAgainstStock)->Iterations(1);
BENCHMARK(BM_ShowAllLiveAgainstStock)->Iterations(1);
BENCHMARK(BM_RepaintShowAllLive_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintShowAllLive_StockAdaptive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintShowAll_StockAdaptive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintPaged_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintPaged_StockAdaptive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintLast10k_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintLast10k_StockAdaptive)->Unit(benchmark::kMillisecond);

#endif

}  // namespace

int main(int argc, char** argv) {
#ifdef ZYRGS_WAVE_BENCH_GUI
    // Must come before QApplication, which picks its platform plugin when constructed. A value
    // already set by the user is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
#endif
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
