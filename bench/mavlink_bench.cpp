// Throughput of the MAVLink monitor's parser on a mixed stream: OPTICAL_FLOW and
// OPTICAL_FLOW_RAD at the sensor's rate, a heartbeat now and then, version 2 packets (some
// signed, some truncated), packets of other messages and line noise, fed in chunks of the
// size given. Goal: at least 100 MB/s and no heap allocation per packet.
//
// Heap allocations are counted by replacing the global operator new; the counter covers
// the timed loop only.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "mavlink/mavlink_core.h"
#include "mavlink_fixture.h"

static std::atomic<long long> g_allocations{0};

void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

namespace mav = zyr::test::mav;

std::vector<uint8_t> mixedStream(int& packetsOut) {
    std::vector<uint8_t> s;
    int packets = 0;
    auto add = [&](const std::vector<uint8_t>& p, bool counts = true) {
        s.insert(s.end(), p.begin(), p.end());
        packets += counts;
    };
    // A message the monitor does not take (id 24 with 30 bytes) and some noise.
    std::vector<uint8_t> other{0xFE, 30, 0, 1, 1, 24};
    other.resize(other.size() + 32, 0x5A);
    for (int i = 0; i < 400; ++i) {
        const auto seq = static_cast<uint8_t>(i);
        const double t = i * 0.01;
        add(mav::v1(mav::OPTICAL_FLOW(), seq,
                    {{"time_usec", t * 1e6}, {"flow_comp_m_x", t}, {"flow_x", i}, {"quality", 200}}));
        add(mav::v1(mav::OPTICAL_FLOW_RAD(), seq, {{"time_usec", t * 1e6}, {"integrated_x", t}, {"distance", 1.5}}));
        if (i % 10 == 0) add(mav::v1(mav::HEARTBEAT(), seq, {{"type", 13}}));
        if (i % 4 == 0)
            add(mav::v2(mav::OPTICAL_FLOW(), seq, {{"time_usec", t * 1e6}, {"quality", 0}}, false, i % 8 == 0));
        if (i % 5 == 0) add(other, false);
        if (i % 7 == 0) add({0x00, 0xFE, 0x01, 0xFD, 0x02, 0x03}, false);
    }
    packetsOut = packets;
    return s;
}

void BM_MavDataAnl(benchmark::State& state) {
    const auto chunk = static_cast<std::size_t>(state.range(0));
    int packetsPerPass = 0;
    const auto stream = mixedStream(packetsPerPass);
    zyr::mavlink::MavlinkMonitor m;
    auto pass = [&] {
        for (std::size_t off = 0; off < stream.size(); off += chunk)
            m.MAV_DATA_ANL(std::span(stream.data() + off, std::min(chunk, stream.size() - off)));
    };
    auto taken = [&] { return m.heartbeats + m.flowPackets + m.flowRadPackets; };
    pass();
    if (taken() != static_cast<uint64_t>(packetsPerPass) || m.checksumErrors != 0)
        state.SkipWithError("a packet was missed or refused");
    const long long before = g_allocations.load();
    long long packets = 0;
    for (auto _ : state) {
        pass();
        packets += packetsPerPass;
    }
    const long long allocs = g_allocations.load() - before;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
    state.counters["packets/s"] = benchmark::Counter(static_cast<double>(packets), benchmark::Counter::kIsRate);
    state.counters["allocs/packet"] = packets ? static_cast<double>(allocs) / static_cast<double>(packets) : 0.0;
    state.SetLabel("goal >= 100 MB/s, 0 allocs/packet");
}
BENCHMARK(BM_MavDataAnl)->Arg(64)->Arg(1024)->Arg(8192)->ArgName("chunk");

}  // namespace

BENCHMARK_MAIN();
