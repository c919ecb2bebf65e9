// Captures: replay and recording costs.
//
// - BM_ReplayFullSpeed: a capture file read, parsed and fed at full speed through the
//   station's receive road (no window), against the receive road fed the same bytes
//   straight from memory. Goal: ≥ 100 MB/s.
// - BM_RecordingOverhead: the receive road with and without the recorder taking every
//   chunk (its writer thread writing to a file). Goal: recording adds ≤ 5 % to the road's
//   CPU cost; the data rate does not change the ratio (at 1 MB/s the writer writes once a
//   second, here once per megabyte: the same write size).
// - BM_RecordingLive: the same question on the live road at 1 MB/s: 64-byte datagrams
//   from a sender thread over UDP on 127.0.0.1, through the link manager into the station,
//   for two seconds with recording off and on. CPU of the receive thread (and of the
//   recorder's writer thread when on), the sender's own CPU left out.
// - BM_ReplayTiming: the replay link at 1× through the link manager and the event loop:
//   how late each chunk arrives against its recorded time. Goal: ≤ 1 ms.
#include <benchmark/benchmark.h>

#include <time.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "capture/capture_format.h"
#include "capture/capture_recorder.h"
#include "capture/replay_cursor.h"
#include "link/link_manager.h"
#include "link/replay_link.h"
#include "protocol/station.h"

namespace {

class CountingHooks : public zyr::StationHooks {
public:
    void frameAccepted(uint8_t, std::span<const uint8_t> bytes, zyr::FrameStatus) override {
        frameBytes += bytes.size();
    }
    uint64_t frameBytes = 0;
};

// A telemetry stream of every common frame kind, cut into 64-byte chunks.
std::vector<std::vector<uint8_t>> telemetryChunks(std::size_t totalBytes) {
    using namespace zyr;
    std::vector<uint8_t> s;
    for (int i = 0; s.size() < totalBytes; ++i) {
        auto add = [&](uint8_t code, int n) {
            std::vector<uint8_t> p(static_cast<std::size_t>(n));
            for (int k = 0; k < n; ++k) p[static_cast<std::size_t>(k)] = static_cast<uint8_t>(i * 7 + k);
            const auto f = buildDeviceFrame(code, p);
            s.insert(s.end(), f.begin(), f.end());
        };
        add(dev::STATUS, 12);
        add(dev::SENSER, 18);
        add(dev::RCDATA, 20);
        add(dev::POWER, 4);
        add(dev::MOTO, 16);
    }
    std::vector<std::vector<uint8_t>> chunks;
    for (std::size_t off = 0; off < s.size(); off += 64)
        chunks.emplace_back(s.begin() + static_cast<std::ptrdiff_t>(off),
                            s.begin() + static_cast<std::ptrdiff_t>(std::min(off + 64, s.size())));
    return chunks;
}

std::vector<uint8_t> captureOf(const std::vector<std::vector<uint8_t>>& chunks, uint64_t stepMicros) {
    std::vector<uint8_t> file = zyr::capture::encodeHeader(zyr::capture::Header{});
    uint64_t t = 0;
    for (const auto& c : chunks) {
        zyr::capture::appendRecord(file, t, zyr::capture::Direction::Received, c);
        t += stepMicros;
    }
    return file;
}

double threadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}
double processCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

void BM_ReplayFullSpeed(benchmark::State& state) {
    const bool fromFile = state.range(0) != 0;
    const auto chunks = telemetryChunks(16u << 20);
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("bench.zyrcap")).toStdString();
    {
        const auto file = captureOf(chunks, 5000);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    }
    uint64_t bytes = 0;
    for (const auto& c : chunks) bytes += c.size();
    for (auto _ : state) {
        CountingHooks hooks;
        zyr::Station st(hooks);
        if (fromFile) {
            // Read as the replay link reads it: the whole file at once.
            std::ifstream in(path, std::ios::binary | std::ios::ate);
            std::vector<uint8_t> data(static_cast<std::size_t>(in.tellg()));
            in.seekg(0);
            in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()));
            zyr::capture::Capture c;
            zyr::capture::ReadError e;
            if (!zyr::capture::readCapture(data, c, e)) state.SkipWithError("unreadable");
            zyr::capture::ReplayCursor cursor(c);
            cursor.setSpeed(zyr::capture::ReplayCursor::kFullSpeed, 0);
            while (const auto* r = cursor.takeDue(0)) st.DATA_ANL(r->bytes);
        } else {
            for (const auto& c : chunks) st.DATA_ANL(c);
        }
        benchmark::DoNotOptimize(hooks.frameBytes);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.SetLabel(fromFile ? "capture file -> reader -> cursor -> receive road (goal >= 100 MB/s)"
                            : "receive road alone, from memory (reference)");
}
BENCHMARK(BM_ReplayFullSpeed)->Arg(1)->Arg(0)->ArgName("from_file")->Unit(benchmark::kMillisecond);

void BM_RecordingOverhead(benchmark::State& state) {
    const auto chunks = telemetryChunks(4u << 20);
    QTemporaryDir dir;
    CountingHooks hooks;
    zyr::Station plain(hooks), recorded(hooks);
    zyr::capture::CaptureRecorder recorder;
    std::string error;
    if (!recorder.open(dir.filePath(QStringLiteral("rec.zyrcap")).toStdString(), zyr::capture::Header{}, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    double roadThread = 0, recThread = 0, roadProcess = 0, recProcess = 0;
    for (auto _ : state) {
        double t0 = threadCpuSeconds(), p0 = processCpuSeconds();
        for (const auto& c : chunks) plain.DATA_ANL(c);
        roadThread += threadCpuSeconds() - t0;
        roadProcess += processCpuSeconds() - p0;
        t0 = threadCpuSeconds();
        p0 = processCpuSeconds();
        for (const auto& c : chunks) {
            recorder.append(zyr::capture::Direction::Received, c);
            recorded.DATA_ANL(c);
        }
        recThread += threadCpuSeconds() - t0;
        recProcess += processCpuSeconds() - p0;
    }
    const double before = processCpuSeconds();
    recorder.close();  // the writer's last flush belongs to the recording's cost
    recProcess += processCpuSeconds() - before;
    state.counters["added_receive_thread_%"] = 100.0 * (recThread - roadThread) / roadThread;
    state.counters["added_all_threads_%"] = 100.0 * (recProcess - roadProcess) / roadProcess;
    state.SetLabel("goal: recording adds <= 5 % to the receive road");
}
BENCHMARK(BM_RecordingOverhead)->Unit(benchmark::kMillisecond)->Iterations(20);

// CPU seconds of the receive thread and of the whole process, the sender's excluded, for
// two seconds of 1 MB/s into `links`.
struct LiveCost {
    double receiveThread = 0, others = 0;
};

LiveCost liveRun(zyr::LinkManager& links, quint16 port) {
    std::atomic<bool> stop{false};
    std::atomic<double> senderCpu{0};
    std::thread sender([&] {
        const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const auto chunks = telemetryChunks(64 * 1024);
        std::size_t i = 0;
        auto next = std::chrono::steady_clock::now();
        while (!stop) {
            // 16 datagrams of 64 bytes every millisecond: 1 MB/s.
            for (int k = 0; k < 16; ++k, ++i) {
                const auto& c = chunks[i % chunks.size()];
                ::sendto(fd, c.data(), c.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
            }
            next += std::chrono::milliseconds(1);
            std::this_thread::sleep_until(next);
        }
        ::close(fd);
        senderCpu = threadCpuSeconds();
    });
    const double t0 = threadCpuSeconds(), p0 = processCpuSeconds();
    // The event loop sleeps between datagrams, as the program's does.
    QEventLoop loop;
    QTimer::singleShot(2000, &loop, &QEventLoop::quit);
    loop.exec();
    stop = true;
    sender.join();
    const double t1 = threadCpuSeconds();
    links.stopRecording();  // the writer's last flush is part of the cost
    const double p1 = processCpuSeconds();
    LiveCost c;
    c.receiveThread = t1 - t0;
    c.others = (p1 - p0) - c.receiveThread - senderCpu.load();
    return c;
}

void BM_RecordingLive(benchmark::State& state) {
    QTemporaryDir dir;
    double plainThread = 0, plainAll = 0, recThread = 0, recAll = 0;
    for (auto _ : state) {
        for (const bool record : {false, true}) {
            CountingHooks hooks;
            zyr::Station st(hooks);
            zyr::LinkManager links(st);
            // This end listens on a free port; the sender thread aims at it.
            zyr::LinkSettings s;
            s.rdg_linkmode = "UDP";
            s.nbe_socket1_ip = {127, 0, 0, 1};
            s.nbe_socket1_host_port = 9;
            s.nbe_socket1_local_port = 0;
            links.setSettings(s);
            links.btn_linkClick();
            if (record) {
                std::string error;
                links.startRecording(dir.filePath(QStringLiteral("live.zyrcap")).toStdString(), error);
            }
            const LiveCost c = liveRun(links, links.udpLocalPort());
            (record ? recThread : plainThread) += c.receiveThread;
            (record ? recAll : plainAll) += c.receiveThread + c.others;
        }
    }
    state.counters["receive_thread_cpu_%_off"] = 100.0 * plainThread / (2.0 * static_cast<double>(state.iterations()));
    state.counters["added_receive_thread_%"] = 100.0 * (recThread - plainThread) / plainThread;
    state.counters["added_with_writer_%"] = 100.0 * (recAll - plainAll) / plainAll;
    state.SetLabel("live UDP road at 1 MB/s; goal: recording adds <= 5 %");
}
BENCHMARK(BM_RecordingLive)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ReplayTiming(benchmark::State& state) {
    // Two seconds of 64-byte chunks every 5 ms (12.8 kB/s, a 50 Hz telemetry link).
    const auto chunks = telemetryChunks(400 * 64);
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("timing.zyrcap")).toStdString();
    {
        const auto file = captureOf(chunks, 5000);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    }
    std::vector<double> late;
    for (auto _ : state) {
        CountingHooks hooks;
        zyr::Station st(hooks);
        zyr::LinkManager links(st);
        zyr::LinkSettings s;
        s.rdg_linkmode = std::string(zyr::replay_text::kMode);
        s.replayFile = path;
        links.setSettings(s);
        QElapsedTimer clock;
        std::size_t n = 0;
        links.setReceiveSink([&](std::span<const uint8_t> chunk) {
            if (n == 0) clock.start();
            const double due = static_cast<double>(n) * 5000.0;
            late.push_back(static_cast<double>(clock.nsecsElapsed()) / 1000.0 - due);
            ++n;
            st.DATA_ANL(chunk);
        });
        links.btn_linkClick();
        // A blocking event loop, as the window's: the link's own timers wake it.
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (!links.replayLink() || links.replayLink()->finished()) loop.quit();
        });
        poll.start(100);
        loop.exec();
    }
    std::sort(late.begin(), late.end());
    auto at = [&](double q) {
        return late.empty() ? 0.0 : late[static_cast<std::size_t>(q * static_cast<double>(late.size() - 1))];
    };
    state.counters["late_median_us"] = at(0.5);
    state.counters["late_p99_us"] = at(0.99);
    state.counters["late_max_us"] = late.empty() ? 0.0 : late.back();
    state.counters["early_min_us"] = late.empty() ? 0.0 : late.front();
    state.SetLabel("1x replay: lateness against the recorded time (goal <= 1000 us)");
}
BENCHMARK(BM_ReplayTiming)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
