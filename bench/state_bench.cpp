// Cost of the flight state page at its default size: one 50 ms refresh tick (the handler
// alone, and with the whole page painted once after it; goal 7.5 ms, so that 20 a second stay
// within 15 % of a core) and one frame of the 3D view (drawn and read back, and drawn
// through the window).
// Run under an X server with OpenGL; on Xvfb that is Mesa's software rasteriser.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "page_rig.h"
#include "protocol/station.h"
#include "scene3d/scene_gl_widget.h"
#include "scene3d/scene_view.h"
#include "state/state_page.h"

namespace {

constexpr int kPageWidth = 1280, kPageHeight = 760;

zyr::Station* g_station = nullptr;
TForm_state* g_page = nullptr;

// Telemetry that changes every tick, so every label really changes text.
void vary(int i) {
    zyr::Telemetry& t = g_station->snap;
    t.ANGLE_X = 25.0f * std::sin(i * 0.05f);
    t.ANGLE_Y = 12.0f * std::sin(i * 0.03f);
    t.ANGLE_Z = std::fmod(i * 0.7f, 360.0f) - 180.0f;
    t.ALT_USE = 10.0f + std::sin(i * 0.01f);
    t.FLY_MODEL = static_cast<uint8_t>(i % 5);
    t.FLY_ARMED = (i / 40) % 2;
    t.RC_THROT = 1000 + i % 1000;
    t.MOTO_PWM_1 = i % 1000;
    t.Gps_Data.Lat = 30.0 + i * 1e-6;
    t.Gps_Data.Svn = static_cast<uint8_t>(i % 20);
}

void BM_RefreshTick(benchmark::State& state) {
    int i = 0;
    for (auto _ : state) {
        vary(++i);
        g_page->tim_uiTimer();
    }
}
BENCHMARK(BM_RefreshTick)->Unit(benchmark::kMicrosecond);

// A whole cycle as the window sees it: the tick, then the repaints it caused (the changed
// labels, bars and instruments, and the 3D view) drawn and put on the screen.
void BM_RefreshTickPainted(benchmark::State& state) {
    int i = 0;
    for (auto _ : state) {
        vary(++i);
        g_page->tim_uiTimer();
        g_page->dxScene1->advance();  // the real-time step that picks the change up
        QApplication::sendPostedEvents();
        QApplication::processEvents();  // paints the changed labels, bars and instruments
        // The 3D frame is drawn on the render thread meanwhile; the cycle ends when it is painted.
        SceneGlWidget* gl = g_page->dxScene1->glWidget();
        while (gl->frameInFlight()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QApplication::processEvents();
    }
    // 20 cycles a second within 15 % of a core leaves 7.5 ms a cycle for the page, the
    // receive road included.
    state.counters["goal_ms"] = 7.5;
}
BENCHMARK(BM_RefreshTickPainted)->Unit(benchmark::kMillisecond);

void BM_SceneFrameReadBack(benchmark::State& state) {
    int i = 0;
    for (auto _ : state) {
        vary(++i);
        g_page->tim_uiTimer();
        g_page->dxScene1->advance();
        benchmark::DoNotOptimize(g_page->dxScene1->renderImage());
    }
    state.counters["width"] = g_page->dxScene1->width();
    state.counters["height"] = g_page->dxScene1->height();
}
BENCHMARK(BM_SceneFrameReadBack)->Unit(benchmark::kMillisecond);

void BM_SceneFrameOnScreen(benchmark::State& state) {
    SceneGlWidget* gl = g_page->dxScene1->glWidget();
    int i = 0;
    for (auto _ : state) {
        vary(++i);
        g_page->tim_uiTimer();
        g_page->dxScene1->advance();
        // Rendered and read back on the render thread, then painted when it arrives.
        while (gl->frameInFlight()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        gl->repaint();
    }
}
BENCHMARK(BM_SceneFrameOnScreen)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir runtimeDir;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtimeDir.isValid()) {
        QFile::setPermissions(runtimeDir.path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toLocal8Bit());
    }
    SceneGlWidget::preferLeanSoftwareRenderer();  // as the program does
    QApplication app(argc, argv);
    zyr::test::PageRig rig;
    zyr::Station& station = rig.station;
    g_station = &station;
    auto page = std::make_unique<TForm_state>(rig.context());
    g_page = page.get();
    page->tim_ui->stop();  // the benchmark drives the refresh itself
    page->setRealtime(false);
    page->resize(kPageWidth, kPageHeight);
    page->show();
    QElapsedTimer waited;
    waited.start();
    while (!(page->windowHandle() && page->windowHandle()->isExposed()) && waited.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    for (int k = 0; k < 20; ++k) QApplication::processEvents();
    if (!page->windowHandle() || !page->windowHandle()->isExposed()) {
        std::fprintf(stderr, "the page never appeared on the screen\n");
        return 1;
    }
    if (!page->dxScene1->hasOpenGl()) {
        std::fprintf(stderr, "no OpenGL here: %s\n", qPrintable(page->dxScene1->fallbackText()));
        return 1;
    }
    std::printf("page %dx%d, 3D view %dx%d, GL renderer: %s\n", page->width(), page->height(), page->dxScene1->width(),
                page->dxScene1->height(), [&] {
                    page->dxScene1->renderImage();  // sets the context up
                    static std::string name = page->dxScene1->glWidget()->rendererName().toStdString();
                    return name.c_str();
                }());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_page = nullptr;
    return 0;
}
