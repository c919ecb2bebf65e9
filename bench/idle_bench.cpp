// CPU time of the whole window process (every thread: the GUI thread, the link threads and
// the software OpenGL renderer's) over a fixed span, as a user's system monitor would show
// it: idle with no link (goal 2 %) and hidden (goal 0.5 %), and with the simulator streaming
// telemetry over UDP at 50 Hz (goal 15 %) and about 1000 frames a second (goal 30 %) while
// the flight-state page or another page is in front. Reported as percent of one core, beside
// a plain Qt window idle in the same run.
// Span per case: ZYRGS_IDLE_SECONDS (default 10). Runs under Xvfb (make bench does that).
// The span starts once start-up is over: the splash's opening animation (about three seconds)
// has played, the splash then stays up as a user leaves it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <QPaintEvent>
#include <QWidget>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

#include "app/main_window.h"
#include "app/start_options.h"
#include "help/splash.h"
#include "plain_window.h"
#include "protocol/station.h"
#include "scene3d/scene_gl_widget.h"
#include "sim/simulator.h"
#include "window_link.h"

namespace {

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

int spanMs() {
    const int s = qEnvironmentVariableIntValue("ZYRGS_IDLE_SECONDS");
    return (s > 0 ? s : 10) * 1000;
}

// With ZYRGS_PAINT_STATS set, counts the paint events and painted pixels per widget class and
// name over the span, to show what a page repaints while it runs.
class PaintStats : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Timer || e->type() == QEvent::MetaCall) {
            auto& s = stats_[QStringLiteral("%1 %2 %3")
                                 .arg(e->type() == QEvent::Timer ? "timer" : "call",
                                      QString::fromLatin1(o->metaObject()->className()), o->objectName())];
            ++s.first;
        }
        if ((e->type() == QEvent::LayoutRequest || e->type() == QEvent::Resize || e->type() == QEvent::Move) &&
            o->isWidgetType()) {
            auto& s = stats_[QStringLiteral("%1 %2 %3")
                                 .arg(e->type() == QEvent::LayoutRequest ? "layout"
                                      : e->type() == QEvent::Resize      ? "resize"
                                                                         : "move",
                                      QString::fromLatin1(o->metaObject()->className()), o->objectName())];
            ++s.first;
        }
        if (e->type() == QEvent::Paint && o->isWidgetType()) {
            const auto* w = static_cast<QWidget*>(o);
            const QString key = QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName();
            qint64 area = 0;
            for (const QRect& r : static_cast<QPaintEvent*>(e)->region()) area += qint64(r.width()) * r.height();
            if (qEnvironmentVariableIsSet("ZYRGS_PAINT_TRACE") &&
                w->objectName() == qEnvironmentVariable("ZYRGS_PAINT_TRACE")) {
                QStringList rs;
                for (const QRect& r : static_cast<QPaintEvent*>(e)->region())
                    rs << QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
                std::fprintf(stderr, "%s\n", qPrintable(rs.join(QStringLiteral(" | "))));
            }
            auto& s = stats_[key];
            ++s.first;
            s.second += area;
        }
        return false;
    }
    void print(double seconds) const {
        std::vector<std::pair<QString, std::pair<int, qint64>>> rows(stats_.begin(), stats_.end());
        std::sort(rows.begin(), rows.end(),
                  [](const auto& a, const auto& b) { return a.second.second > b.second.second; });
        for (const auto& [name, s] : rows)
            std::fprintf(stderr, "%8.1f paints/s %10.0f px/s  %s\n", s.first / seconds, double(s.second) / seconds,
                         qPrintable(name));
    }

private:
    std::map<QString, std::pair<int, qint64>> stats_;
};

// Runs the event loop for the span and reports the process's CPU time as percent of a core,
// beside its goal.
void measureSpan(benchmark::State& state, double goalPercent) {
    PaintStats paints;
    const bool stats = qEnvironmentVariableIsSet("ZYRGS_PAINT_STATS");
    if (stats) qApp->installEventFilter(&paints);
    const double cpu0 = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    // A blocking event loop, as the window's own (QTest::qWait polls every 10 ms, which
    // would be measured as the window's).
    QEventLoop loop;
    QTimer::singleShot(spanMs(), &loop, &QEventLoop::quit);
    loop.exec();
    const double seconds = static_cast<double>(wall.nsecsElapsed()) / 1e9;
    if (stats) {
        qApp->removeEventFilter(&paints);
        paints.print(seconds);
    }
    state.SetIterationTime(seconds);
    state.counters["cpu_percent"] = (cpuSeconds() - cpu0) / seconds * 100.0;
    if (goalPercent > 0) state.counters["goal_percent"] = goalPercent;
}

void measure(benchmark::State& state, QWidget& window, double goalPercent) {
    // Settle: first paints, page creation, and the splash's opening animation.
    if (auto* splash = window.findChild<TForm_load*>())
        if (!QTest::qWaitFor([&] { return splash->finished(); }, 10000))
            state.SkipWithError("the splash did not finish");
    QTest::qWait(1000);
    measureSpan(state, goalPercent);
}

struct Case {
    int rateHz = 0;  // 0: no link
    const char* page = "Form_state";
    bool hidden = false;  // the window hidden (gone to the tray)
    double goalPercent = 0;
};

void runCase(benchmark::State& state, const Case& c) {
    const bool streaming = c.rateHz > 0;
    const QString pageName = QString::fromLatin1(c.page);
    QTemporaryDir dir;
    zyr::sim::SimConfig cfg;
    cfg.rateHz = streaming ? c.rateHz : 50;
    zyr::sim::Simulator sim(cfg);
    if (streaming && !sim.startUdp(0)) state.SkipWithError("simulator did not start");
    TForm_main w(zyr::app::parseStartOptions({QStringLiteral("--data-dir"), dir.path()}, {}));
    w.show();
    if (!QTest::qWaitForWindowExposed(&w)) state.SkipWithError("window not exposed");
    if (streaming) {
        connectWindowToSimulator(w, sim.udpPort());
    }
    w.showPage(pageName);
    const int64_t rx0 = w.station().RX_Count;
    if (c.hidden) {
        if (auto* splash = w.findChild<TForm_load*>())
            if (!QTest::qWaitFor([&] { return splash->finished(); }, 10000))
                state.SkipWithError("the splash did not finish");
        w.hide();
    }
    for (auto _ : state) measure(state, w, c.goalPercent);
    state.counters["rx_bytes"] = static_cast<double>(w.station().RX_Count - rx0);
    if (streaming) w.btn_linkClick();
    w.close();
}

// The reference that does not depend on our code: a plain Qt window of the same size with a
// few labels and buttons, idle, in the same run.
void BM_ReferenceIdleQtWindow(benchmark::State& state) {
    QWidget w;
    fillPlainWindow(w);
    w.show();
    if (!QTest::qWaitForWindowExposed(&w)) state.SkipWithError("window not exposed");
    QTest::qWait(1000);
    for (auto _ : state) measureSpan(state, 0);
}

void BM_IdleNoLink(benchmark::State& state) { runCase(state, {0, "Form_state", false, 2}); }
void BM_IdleHidden(benchmark::State& state) { runCase(state, {0, "Form_state", true, 0.5}); }
void BM_Streaming50HzFlightState(benchmark::State& state) { runCase(state, {50, "Form_state", false, 15}); }
// 185 ticks a second of about 5.4 frames each: about 1000 frames a second.
void BM_Streaming1000FramesFlightState(benchmark::State& state) { runCase(state, {185, "Form_state", false, 30}); }
void BM_Streaming50HzOtherPage(benchmark::State& state) { runCase(state, {50, "Form_set", false, 0}); }

BENCHMARK(BM_ReferenceIdleQtWindow)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_IdleNoLink)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_IdleHidden)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_Streaming50HzFlightState)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_Streaming1000FramesFlightState)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_Streaming50HzOtherPage)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    SceneGlWidget::preferLeanSoftwareRenderer();  // as the program does
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
