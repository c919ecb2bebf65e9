// The documents and the splash, against what they must not cost:
// - handing out a help document (copy into the data folder, then open) should take a few
//   milliseconds, far below the fixed 1000 ms wait before opening that the older program
//   used; the copy is complete when the call returns, so no wait is needed;
// - the splash must not hold up the window: showing it (build, first paint) goal < 50 ms,
//   and one animation frame goal < 16 ms so the animation runs smoothly at 60 frames per
//   second while the window starts beside it.
// Runs under Xvfb (make bench does that).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include "help/documents.h"
#include "help/splash.h"
#include "ui/install_paths.h"

namespace {

constexpr double kSpecWaitMs = 1000;

void BM_HelpDocumentHandOut(benchmark::State& state) {
    QTemporaryDir dir;
    int opened = 0;
    zyr::docs::DocumentOpener docs(dir.path(),
                                   [&](const QString& text) { state.SkipWithError(text.toStdString().c_str()); });
    docs.openUrl = [&](const QUrl&) {
        ++opened;
        return true;
    };
    const QString name = QStringLiteral("HELP-EXCEL.pdf");
    const qint64 size = QFileInfo(zyr::installedDataFile(zyr::docs::helpInstalledPath(name))).size();
    for (auto _ : state) benchmark::DoNotOptimize(docs.openHelp(name));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * size);
    state.counters["spec_wait_ms"] = kSpecWaitMs;
    state.counters["opened"] = opened;
}
BENCHMARK(BM_HelpDocumentHandOut)->Unit(benchmark::kMillisecond);

void BM_SplashShow(benchmark::State& state) {
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        TForm_load splash;
        splash.setAttribute(Qt::WA_DeleteOnClose, false);
        splash.show();
        QApplication::processEvents();
        splash.panel()->repaint();
        state.SetIterationTime(static_cast<double>(t.nsecsElapsed()) / 1e9);
        splash.hide();
    }
    state.counters["goal_ms"] = 50;
}
BENCHMARK(BM_SplashShow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// A frame in the middle of the turn: the whole panel drawn in perspective with both
// pictures half faded in.
void BM_SplashAnimationFrame(benchmark::State& state) {
    TForm_load::Timings frozen{600000, 600000, 600000, 600000, 600000};
    TForm_load splash(frozen);
    splash.setAttribute(Qt::WA_DeleteOnClose, false);
    splash.show();
    QApplication::processEvents();
    SplashPanel* panel = splash.panel();
    int frame = 0;
    for (auto _ : state) {
        panel->setTurn(45 - (frame % 45));
        panel->setHeadlineX(250);
        panel->setSecondOpacity(0.5);
        panel->setBrandOpacity(0.5);
        QElapsedTimer t;
        t.start();
        panel->repaint();
        state.SetIterationTime(static_cast<double>(t.nsecsElapsed()) / 1e9);
        ++frame;
    }
    state.counters["goal_ms"] = 16;
}
BENCHMARK(BM_SplashAnimationFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
