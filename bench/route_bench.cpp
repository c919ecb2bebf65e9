// The route-planning link and map. Goals:
//   - forwarding one GPS frame costs the receive road at most 5 us (it is only queued),
//     against the naive way of connecting, writing and closing a socket before returning;
//   - the planner draws its map with a full 10 000-point track and 200 waypoints in at most
//     16 ms (one frame at 60 Hz).
// Runs under Xvfb (make bench does that).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QImage>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPainter>
#include <QTemporaryDir>

#include <cmath>
#include <vector>

#include "protocol/frame.h"
#include "route/map_view.h"
#include "route/route_pipe.h"
#include "route/route_window.h"

namespace {

constexpr double kGoalForwardUs = 5.0;
constexpr double kGoalPaintMs = 16.0;

std::vector<uint8_t> gpsFrame(int i) {
    std::vector<uint8_t> p;
    zyr::putU8(p, 3);
    zyr::putU8(p, 12);
    zyr::putI32(p, 1163975000 + i);
    zyr::putI32(p, 399087000 + i);
    zyr::putI16(p, 0);
    return zyr::buildFrame(zyr::kHeadFromDevice, zyr::dev::GPSDATA, p);
}

// A planner that accepts and reads every connection.
struct Planner {
    explicit Planner(const QString& name) {
        server.listen(name);
        QObject::connect(&server, &QLocalServer::newConnection, [this] {
            while (QLocalSocket* s = server.nextPendingConnection()) {
                QObject::connect(s, &QLocalSocket::readyRead, s, [s] { s->readAll(); });
                QObject::connect(s, &QLocalSocket::disconnected, s, [this, s] {
                    ++messages;
                    s->deleteLater();
                });
            }
        });
    }
    QLocalServer server;
    long messages = 0;
};

void drainUntil(const std::function<bool()>& done) {
    QDeadlineTimer deadline(10000);
    while (!done() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void BM_ForwardQueued(benchmark::State& state) {
    QTemporaryDir dir;
    zyr::route::RoutePipeOptions o;
    o.serverName = dir.filePath(QStringLiteral("s"));
    o.plannerName = dir.filePath(QStringLiteral("p"));
    Planner planner(o.plannerName);
    zyr::route::RoutePipe pipe([](const QString&) {}, o);
    const std::vector<uint8_t> f = gpsFrame(1);
    const QByteArrayView frame(f.data(), static_cast<qsizetype>(f.size()));
    int n = 0;
    for (auto _ : state) {
        pipe.PipeClient_Dmz_TX(frame);
        if (++n % 32 == 0) {
            // The event loop sends what was queued, outside the measured time.
            state.PauseTiming();
            drainUntil([&] { return pipe.pending() == 0; });
            state.ResumeTiming();
        }
    }
    drainUntil([&] { return pipe.pending() == 0; });
    state.counters["delivered"] = static_cast<double>(pipe.delivered());
    state.counters["dropped"] = static_cast<double>(pipe.dropped());
    state.counters["goal_us"] = kGoalForwardUs;
}
BENCHMARK(BM_ForwardQueued)->Unit(benchmark::kMicrosecond)->Iterations(3200);

// The naive way: the caller connects, writes and disconnects before it goes on.
void BM_ForwardBlockingNaive(benchmark::State& state) {
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("p"));
    Planner planner(name);
    const std::vector<uint8_t> f = gpsFrame(1);
    int n = 0;
    for (auto _ : state) {
        QLocalSocket s;
        s.connectToServer(name);
        if (!s.waitForConnected(1000)) {
            state.SkipWithError("no connection");
            break;
        }
        s.write(reinterpret_cast<const char*>(f.data()), static_cast<qint64>(f.size()));
        s.waitForBytesWritten(1000);
        s.disconnectFromServer();
        if (++n % 32 == 0) {
            state.PauseTiming();
            drainUntil([&] { return planner.messages >= n; });
            state.ResumeTiming();
        }
    }
    state.counters["goal_us"] = kGoalForwardUs;
}
BENCHMARK(BM_ForwardBlockingNaive)->Unit(benchmark::kMicrosecond)->Iterations(3200);

// Not running: the frame is queued and dropped from the event loop without a word.
void BM_ForwardProgramNotRunning(benchmark::State& state) {
    QTemporaryDir dir;
    zyr::route::RoutePipeOptions o;
    o.serverName = dir.filePath(QStringLiteral("s"));
    o.plannerName = dir.filePath(QStringLiteral("p"));
    zyr::route::RoutePipe pipe([](const QString&) {}, o);
    const std::vector<uint8_t> f = gpsFrame(1);
    const QByteArrayView frame(f.data(), static_cast<qsizetype>(f.size()));
    for (auto _ : state) {
        pipe.PipeClient_Dmz_TX(frame);
        drainUntil([&] { return pipe.pending() == 0; });  // the whole cost, loop included
    }
    state.counters["skipped"] = static_cast<double>(pipe.skipped());
}
BENCHMARK(BM_ForwardProgramNotRunning)->Unit(benchmark::kMicrosecond)->Iterations(2000);

void BM_MapPaintFullTrack(benchmark::State& state) {
    QTemporaryDir dir;
    zyr::route::RouteWindowOptions o;
    o.cacheDir = dir.filePath(QStringLiteral("cache"));
    o.startCentre = {39.9087, 116.3975};
    zyr::route::RouteWindow w(o);
    w.resize(1100, 720);
    w.chk_follow->setChecked(false);
    // A wandering 10 000-point flight around the centre and a 200-point route.
    for (int i = 0; i < 10000; ++i) {
        const double t = i * 0.01;
        w.showFix({3,
                   12,
                   {39.9087 + 0.002 * std::sin(t) + 0.0001 * std::sin(7 * t), 116.3975 + 0.003 * std::cos(t * 1.3)},
                   0});
    }
    for (int i = 0; i < 200; ++i)
        w.route().append({{39.9087 + 0.0015 * std::sin(i * 0.1), 116.3975 + 0.0025 * std::cos(i * 0.1)}, 30, 5});
    zyr::route::MapView* map = w.map();
    map->resize(720, 680);
    QImage img(map->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&img);
        map->render(&p);
    }
    state.counters["track_points"] = static_cast<double>(w.track().size());
    state.counters["goal_ms"] = kGoalPaintMs;
}
BENCHMARK(BM_MapPaintFullTrack)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
