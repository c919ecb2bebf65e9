// Telemetry from the simulator at its highest rate, over UDP on 127.0.0.1, through the link
// manager into the station's receive road, on one event loop as in the program.
//
// Every frame the receive road accepts is counted from its own frame listing. No frame may
// be lost: user frame 1 carries a counter that steps by one every fifth telemetry tick, and
// every step it skips is counted as lost; stray bytes and checksum failures are counted
// too. Counters: frames/s, bytes/s, datagrams/s, lost, errors.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include "link/link_manager.h"
#include "loopback_udp.h"
#include "sim/simulator.h"

namespace {

// Checks the counter of user frame 1 each time the frame is decoded.
class SequenceHooks : public zyr::StationHooks {
public:
    explicit SequenceHooks(const zyr::Station*& station) : station_(station) {}
    void csvRowRequested() override {
        const int counter = static_cast<int>(station_->snap.USER_DATA[0]);
        if (last_ >= 0) lost += (counter - last_ - 1 + 256) % 256;
        last_ = counter;
        ++sequenceFrames;
    }
    long lost = 0;
    long sequenceFrames = 0;

private:
    const zyr::Station*& station_;
    int last_ = -1;
};

long countOf(const std::string& text, const char* what) {
    long n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

void BM_UdpLinkFromSimulator(benchmark::State& state) {
    const double rateHz = static_cast<double>(state.range(0));
    const int windowMs = 3000;
    for (auto _ : state) {
        zyr::sim::SimConfig cfg;
        cfg.rateHz = rateHz;
        zyr::sim::Simulator device(cfg);
        if (!device.startUdp(0)) {
            state.SkipWithError("the simulator could not listen");
            return;
        }
        const zyr::Station* stationRef = nullptr;
        SequenceHooks hooks(stationRef);
        zyr::Station station(hooks);
        stationRef = &station;
        station.options.sSlider_funframeshow = true;  // one listing line per accepted frame
        station.options.sSlider_errcodeshow = true;   // and a mark per stray byte or bad frame
        auto& uf = station.userFrames;
        for (int f = 0; f < 2; ++f) {
            uf.Frame_Enable[f] = true;
            uf.Frame_ShowEnable[f] = true;
        }
        uf.Frame_DataType[0] = {zyr::Uint8, zyr::Int16, zyr::Uint16, zyr::Int32, zyr::Float};
        uf.Data_From[0] = 0;  // container 1 holds value 1 of user frame 1: the counter
        uf.Data_Addr[0] = 0;
        for (int i = 1; i < zyr::kDataContainers; ++i) uf.Data_From[i] = -1;
        station.CSV_WRITE_ENABLE = true;
        station.options.cbb_writeevt = zyr::csv_event::User_Data1;

        zyr::LinkManager links(station);
        long frames = 0, errors = 0, datagrams = 0;
        long long bytes = 0;
        QElapsedTimer clock;
        links.setReceiveSink([&](std::span<const uint8_t> d) {
            if (datagrams++ == 0) clock.start();
            bytes += static_cast<long long>(d.size());
            station.DATA_ANL(d);
            frames += countOf(station.RX2_SHOW_TEMP, "\r\n") - countOf(station.RX2_SHOW_TEMP, "-S-");
            errors += countOf(station.RX2_SHOW_TEMP, "-*-") + countOf(station.RX2_SHOW_TEMP, "-S-");
            station.RX2_SHOW_TEMP.clear();
        });
        if (!zyr::test::openLoopbackUdp(links, device.udpPort())) {
            state.SkipWithError("the link did not open");
            return;
        }
        QEventLoop loop;
        QTimer::singleShot(windowMs, &loop, &QEventLoop::quit);
        loop.exec();
        const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;

        state.counters["frames/s"] = static_cast<double>(frames) / seconds;
        state.counters["bytes/s"] = static_cast<double>(bytes) / seconds;
        state.counters["datagrams/s"] = static_cast<double>(datagrams) / seconds;
        state.counters["frames"] = static_cast<double>(frames);
        state.counters["lost"] = static_cast<double>(hooks.lost);
        state.counters["errors"] = static_cast<double>(errors);
        state.counters["sequence"] = static_cast<double>(hooks.sequenceFrames);
        device.stop();
    }
}

}  // namespace

// The simulator's highest rate (10 000 ticks per second, about 56 000 frames per second),
// and the default rate for scale.
BENCHMARK(BM_UdpLinkFromSimulator)->Arg(10000)->Arg(50)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
