// The terminal pages under a flood: one 50 ms status refresh while 1 MB/s arrives, i.e.
// 50 KiB of received bytes per refresh, with the views already holding as much text as they
// keep. A refresh must stay well under its 50 ms period for the window to stay responsive.
// Runs under Xvfb (make bench does that).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>
#include <vector>

#include "page_rig.h"
#include "protocol/station.h"
#include "terminal/rx1_page.h"
#include "terminal/rx2_page.h"
#include "ui/on_off_slider.h"

namespace {

constexpr int kBytesPerRefresh = 50 * 1024;  // 1 MB/s for 50 ms
constexpr int kChunk = 1024;                 // as a serial link delivers it

void waitExposed(QWidget& w) {
    w.show();
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 2000) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

void feed(zyr::Station& station, const std::vector<uint8_t>& bytes) {
    for (std::size_t at = 0; at < bytes.size(); at += kChunk)
        station.DATA_ANL(bytes.data() + at, std::min<std::size_t>(kChunk, bytes.size() - at));
}

// Raw bytes echoed as hex: 100 Ki digits per refresh, no line break in them.
void BM_Rx1HexFloodRefresh(benchmark::State& state) {
    QTemporaryDir dir;
    zyr::test::PageRig rig;
    zyr::Station& station = rig.station;
    PageContext ctx = rig.context(dir.path() + QLatin1Char('/'));
    ctx.isShowing = [](const PageForm*) { return true; };
    TForm_rx1 page(ctx);
    page.resize(1000, 700);
    waitExposed(page);
    std::vector<uint8_t> bytes(kBytesPerRefresh);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7);
    for (int warm = 0; warm < 4; ++warm) {  // fill the view to its bound first
        feed(station, bytes);
        page.showReceived(QByteArray::fromStdString(station.RX1_SHOW_TEMP));
        station.RX1_SHOW_TEMP.clear();
    }
    for (auto _ : state) {
        feed(station, bytes);
        QElapsedTimer t;
        t.start();
        page.showReceived(QByteArray::fromStdString(station.RX1_SHOW_TEMP));
        station.RX1_SHOW_TEMP.clear();
        QApplication::processEvents();  // layout and paint
        state.SetIterationTime(static_cast<double>(t.nsecsElapsed()) / 1e9);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBytesPerRefresh);
    state.counters["view_chars"] = static_cast<double>(page.edt_rx1->document()->characterCount());
}
BENCHMARK(BM_Rx1HexFloodRefresh)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

// Frames listed on the advanced page ("功能帧显示" on): one line per frame.
void BM_Rx2FrameListingRefresh(benchmark::State& state) {
    QTemporaryDir dir;
    zyr::test::PageRig rig;
    zyr::Station& station = rig.station;
    PageContext ctx = rig.context(dir.path() + QLatin1Char('/'));
    TForm_rx2 page(ctx);
    page.resize(1000, 760);
    page.sSlider_funframeshow->click();
    waitExposed(page);
    const uint8_t power[] = {0xAA, 0xAA, 0x05, 0x04, 0x04, 0xD2, 0x00, 0x64, 0x97};
    std::vector<uint8_t> bytes;
    while (bytes.size() + sizeof power <= kBytesPerRefresh) bytes.insert(bytes.end(), power, power + sizeof power);
    for (int warm = 0; warm < 4; ++warm) {
        feed(station, bytes);
        page.showReceived(QByteArray::fromStdString(station.RX2_SHOW_TEMP), {});
        station.RX2_SHOW_TEMP.clear();
    }
    for (auto _ : state) {
        feed(station, bytes);
        QElapsedTimer t;
        t.start();
        page.showReceived(QByteArray::fromStdString(station.RX2_SHOW_TEMP), {});
        station.RX2_SHOW_TEMP.clear();
        QApplication::processEvents();
        state.SetIterationTime(static_cast<double>(t.nsecsElapsed()) / 1e9);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
    state.counters["view_chars"] = static_cast<double>(page.edt_rx2->document()->characterCount());
}
BENCHMARK(BM_Rx2FrameListingRefresh)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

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
