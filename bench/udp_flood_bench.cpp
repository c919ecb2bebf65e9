// The event loop of the window's thread while another host floods the UDP link's port.
//
// The link is opened as the link manager opens it, to the any-address (not one host, as a
// broadcast target). Then two threads on 127.0.0.2 send datagrams of twenty device frames
// to the link's port as fast as they can for a few seconds, while a 10 ms timer on the
// window's thread measures how late each of its timeouts comes. The received datagrams go
// into a station's receive road.
//
// Arguments: the link's read batch in datagrams (0 reads until the socket is empty, as the
// link did before batches: the reference of the same run), and who floods: 0 another host
// (the link locked onto a device on 127.0.0.1 first, so the flood is read and ignored), 1
// the device itself (the link locks onto the first flooding socket and delivers its
// datagrams).
// Counters: p50_ms and p99_ms of the lateness, max_ms, ticks (about 100 per second when the
// loop is free), flood/s (datagrams sent by the flood), read/s (datagrams the link read and
// ignored), delivered/s (datagrams the station got).
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkProxy>
#include <QTimer>
#include <QUdpSocket>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include "link/udp_link.h"
#include "protocol/frame.h"
#include "protocol/station.h"

namespace {

constexpr int kFloodMs = 3000;
constexpr int kTickMs = 10;
constexpr int kFloodThreads = 2;

// Sends `frame` from 127.0.0.2 to 127.0.0.1:`port` until `stop`; returns the datagrams sent.
long flood(quint16 port, const std::vector<uint8_t>& frame, const std::atomic<bool>& stop) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) return 0;
    sockaddr_in from{};
    from.sin_family = AF_INET;
    from.sin_addr.s_addr = htonl(0x7F000002);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    long sent = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) == 0)
        while (!stop.load(std::memory_order_relaxed))
            if (::sendto(fd, frame.data(), frame.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to) > 0) ++sent;
    ::close(fd);
    return sent;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

void BM_EventLoopDuringAFlood(benchmark::State& state) {
    const int batch = static_cast<int>(state.range(0));
    const bool fromDevice = state.range(1) == 1;
    for (auto _ : state) {
        zyr::StationHooks hooks;
        zyr::Station station(hooks);
        zyr::UdpLink link;
        link.setReadBatch(batch);
        long delivered = 0;
        link.onReceive = [&](std::span<const uint8_t> d) {
            ++delivered;
            station.DATA_ANL(d);
        };
        zyr::LinkSettings settings;
        settings.rdg_linkmode = "UDP";
        settings.nbe_socket1_ip = {0, 0, 0, 0};
        settings.nbe_socket1_host_port = 9;
        settings.nbe_socket1_local_port = 0;
        zyr::LinkOpenError error;
        if (!link.open(zyr::LinkOpenRequest{settings, nullptr, {}}, error)) {
            state.SkipWithError("the link did not open");
            return;
        }
        const auto power = zyr::buildDeviceFrame(zyr::dev::POWER, std::vector<uint8_t>{0x04, 0xD2, 0x00, 0x64});
        QUdpSocket device;
        device.setProxy(QNetworkProxy::NoProxy);
        if (!fromDevice) {
            device.bind(QHostAddress::LocalHost, 0);
            device.writeDatagram(reinterpret_cast<const char*>(power.data()), static_cast<qint64>(power.size()),
                                 QHostAddress::LocalHost, link.localPort());
            QElapsedTimer waited;
            waited.start();
            while (!link.lockedToPeer() && waited.elapsed() < 3000) QCoreApplication::processEvents();
            if (!link.lockedToPeer()) {
                state.SkipWithError("the link did not lock onto the device");
                return;
            }
        }

        std::vector<uint8_t> forged;
        for (int k = 0; k < 20; ++k) forged.insert(forged.end(), power.begin(), power.end());
        std::atomic<bool> stop{false};
        std::vector<long> sent(kFloodThreads, 0);
        std::vector<std::thread> flooders;
        for (int t = 0; t < kFloodThreads; ++t)
            flooders.emplace_back(
                [&, t] { sent[static_cast<std::size_t>(t)] = flood(link.localPort(), forged, stop); });

        std::vector<double> lateMs;
        QElapsedTimer clock;
        clock.start();
        qint64 last = 0;
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        tick.setInterval(kTickMs);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            lateMs.push_back(std::max(0.0, static_cast<double>(now - last) / 1e6 - kTickMs));
            last = now;
        });
        QEventLoop loop;
        QTimer end;
        end.setSingleShot(true);
        QObject::connect(&end, &QTimer::timeout, &loop, &QEventLoop::quit);
        last = clock.nsecsElapsed();
        tick.start();
        end.start(kFloodMs);
        loop.exec();
        tick.stop();
        stop = true;
        for (auto& f : flooders) f.join();
        const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        long total = 0;
        for (long n : sent) total += n;

        state.counters["p50_ms"] = percentile(lateMs, 0.50);
        state.counters["p99_ms"] = percentile(lateMs, 0.99);
        state.counters["max_ms"] = lateMs.empty() ? 0 : *std::max_element(lateMs.begin(), lateMs.end());
        state.counters["ticks"] = static_cast<double>(lateMs.size());
        state.counters["flood/s"] = static_cast<double>(total) / seconds;
        state.counters["read/s"] = static_cast<double>(link.datagramsRead()) / seconds;
        state.counters["delivered/s"] = static_cast<double>(delivered) / seconds;
        std::printf(
            "flood from %s, read batch %d: timer lateness p50 %.2f ms, p99 %.2f ms (goal <= 50 ms), %zu ticks in %.1f "
            "s\n",
            fromDevice ? "the device" : "another host", batch, percentile(lateMs, 0.50), percentile(lateMs, 0.99),
            lateMs.size(), seconds);
        link.close();
    }
}

}  // namespace

// The link's own batch, and 0: read until the socket is empty (the reference).
BENCHMARK(BM_EventLoopDuringAFlood)
    ->Args({zyr::UdpLink::kReadBatchDatagrams, 0})
    ->Args({0, 0})
    ->Args({zyr::UdpLink::kReadBatchDatagrams, 1})
    ->Args({0, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
