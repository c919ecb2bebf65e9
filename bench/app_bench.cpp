// The window's costs: from constructing the main window to its first exposed frame; the whole
// program from start to quit (`zyrgs -fast --quit-after-ms 1`, median of five; goal 0.4 s)
// and its idle memory (Anonymous in smaps_rollup, apart from the OpenGL driver's mappings;
// goal 40 MiB), each beside a plain Qt window's in the same run; one status refresh tick
// while the simulator streams 1000 telemetry ticks per second into it; loading the English
// translation (goal 5 ms).
// Runs under Xvfb (make bench does that).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "app/main_window.h"
#include "app/start_options.h"
#include "protocol/station.h"
#include "sim/simulator.h"
#include "ui/language.h"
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

QStringList programArguments(bool ours, int quitAfterMs, const QString& dataDir) {
    if (!ours) return {QString::number(quitAfterMs)};
    return {QStringLiteral("-fast"), QStringLiteral("--quit-after-ms"), QString::number(quitAfterMs),
            QStringLiteral("--data-dir"), dataDir};
}

// Wall time of the whole process, start to exit.
void startToQuit(benchmark::State& state, bool ours) {
    QTemporaryDir dir;
    for (auto _ : state) {
        QProcess p;
        QElapsedTimer t;
        t.start();
        p.start(QString::fromUtf8(ours ? ZYRGS_BIN : QT_WINDOW_REF_BIN), programArguments(ours, 1, dir.path()));
        if (!p.waitForFinished(60000) || p.exitCode() != 0) state.SkipWithError("the program did not end well");
        state.SetIterationTime(static_cast<double>(t.nsecsElapsed()) / 1e9);
    }
    if (ours) state.counters["goal_s"] = 0.4;
}
void BM_ProcessStartToQuit_Ours(benchmark::State& state) { startToQuit(state, true); }
void BM_ProcessStartToQuit_PlainQtWindow(benchmark::State& state) { startToQuit(state, false); }
BENCHMARK(BM_ProcessStartToQuit_Ours)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_ProcessStartToQuit_PlainQtWindow)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5);

// MiB of one field summed over the mappings of /proc/PID/smaps whose name holds one of
// `names` (empty: every mapping).
double smapsMiB(qint64 pid, const char* field, const QStringList& names) {
    QFile f(QStringLiteral("/proc/%1/smaps").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray key = QByteArray(field) + ':';
    static const QRegularExpression header(QStringLiteral("^[0-9a-f]+-[0-9a-f]+ "));
    double kib = 0;
    bool counted = names.isEmpty();
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (header.match(QString::fromLatin1(line)).hasMatch()) {
            counted = names.isEmpty();
            for (const QString& n : names) counted = counted || line.contains(n.toLatin1());
        } else if (counted && line.startsWith(key)) {
            kib += line.mid(key.size()).trimmed().split(' ').value(0).toDouble();
        }
    }
    return kib / 1024.0;
}

// The idle program's memory three seconds after its start. `withoutOpenGl`: the 3D views
// show their fallback, so what remains is the window's own, apart from the GL driver's heap.
void idleMemory(benchmark::State& state, bool ours, bool withoutOpenGl = false) {
    QTemporaryDir dir;
    // The OpenGL driver's libraries: the software renderer, its code generator and what only
    // they load (the relocated tables of the code generator alone are some 8 MiB of
    // Anonymous pages).
    const QStringList driver = {QStringLiteral("dri"),     QStringLiteral("LLVM"),   QStringLiteral("libGL"),
                                QStringLiteral("gallium"), QStringLiteral("glapi"),  QStringLiteral("libz3"),
                                QStringLiteral("libdrm"),  QStringLiteral("libelf"), QStringLiteral("libsensors")};
    for (auto _ : state) {
        QProcess p;
        if (withoutOpenGl) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("ZYRGS_NO_OPENGL"), QStringLiteral("1"));
            p.setProcessEnvironment(env);
        }
        p.start(QString::fromUtf8(ours ? ZYRGS_BIN : QT_WINDOW_REF_BIN), programArguments(ours, 6000, dir.path()));
        if (!p.waitForStarted()) state.SkipWithError("the program did not start");
        QTest::qWait(3000);
        const qint64 pid = p.processId();
        const double anonymous = smapsMiB(pid, "Anonymous", {});
        state.counters["anonymous_MiB"] = anonymous;
        // The figure the goal is for: the private memory apart from the driver's mappings.
        state.counters["anonymous_apart_from_gl_driver_MiB"] = anonymous - smapsMiB(pid, "Anonymous", driver);
        state.counters["resident_MiB"] = smapsMiB(pid, "Rss", {});
        state.counters["gl_driver_resident_MiB"] = smapsMiB(pid, "Rss", driver);
        state.counters["gl_driver_private_MiB"] = smapsMiB(pid, "Private_Dirty", driver);
        if (ours) state.counters["goal_anonymous_apart_from_gl_driver_MiB"] = 40;
        p.waitForFinished(60000);
    }
}
void BM_IdleMemory_Ours(benchmark::State& state) { idleMemory(state, true); }
void BM_IdleMemory_OursWithoutOpenGl(benchmark::State& state) { idleMemory(state, true, true); }
void BM_IdleMemory_PlainQtWindow(benchmark::State& state) { idleMemory(state, false); }
BENCHMARK(BM_IdleMemory_Ours)->Iterations(1);
BENCHMARK(BM_IdleMemory_OursWithoutOpenGl)->Iterations(1);
BENCHMARK(BM_IdleMemory_PlainQtWindow)->Iterations(1);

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

// What choosing English adds to a start: loading the built-in translation and installing it
// (goal 5 ms), beside reading the same file's bytes from the resource.
void BM_LoadEnglishTranslation(benchmark::State& state) {
    for (auto _ : state) {
        QString error;
        if (!zyr::installTranslation(zyr::UiLanguage::English, &error)) state.SkipWithError(qPrintable(error));
        state.PauseTiming();
        zyr::installTranslation(zyr::UiLanguage::Chinese);
        state.ResumeTiming();
    }
    state.counters["goal_ms"] = 5;
}
BENCHMARK(BM_LoadEnglishTranslation)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ReadTranslationFileReference(benchmark::State& state) {
    for (auto _ : state) {
        QFile f(QStringLiteral(":/i18n/zyrgs_en.qm"));
        if (!f.open(QIODevice::ReadOnly)) state.SkipWithError("no translation resource");
        benchmark::DoNotOptimize(f.readAll());
    }
}
BENCHMARK(BM_ReadTranslationFileReference)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
