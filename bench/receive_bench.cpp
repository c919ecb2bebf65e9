// Throughput of the receive road: a mixed stream of every telemetry frame kind plus user
// frames, fed in 64-byte chunks with waveform staging on and the hooks only counting.
//
// Heap allocations are counted by replacing the global operator new; the "allocs/frame"
// counter covers the timed loop only, after one warm-up pass.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "protocol/station.h"

static std::atomic<long long> g_allocations{0};

void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// These deletes free what the operator new above took from malloc; GCC cannot see that the
// two replacements belong together and warns about the pairing.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

// Takes every waveform point and counts the frame events, as a listener of the events would.
class NullHooks : public zyr::StationHooks {
public:
    void wavePoint(int slot, int32_t x, float y) override {
        benchmark::DoNotOptimize(slot);
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(y);
    }
    void frameAccepted(uint8_t code, std::span<const uint8_t> bytes, zyr::FrameStatus status) override {
        benchmark::DoNotOptimize(code);
        benchmark::DoNotOptimize(status);
        frameBytes += bytes.size();
        ++frames;
    }
    long long frames = 0;
    uint64_t frameBytes = 0;
};

std::vector<uint8_t> mixedStream(int& framesOut) {
    using namespace zyr;
    std::vector<uint8_t> s;
    int frames = 0;
    auto add = [&](uint8_t code, std::vector<uint8_t> payload) {
        auto f = buildDeviceFrame(code, payload);
        s.insert(s.end(), f.begin(), f.end());
        ++frames;
    };
    for (int i = 0; i < 200; ++i) {
        auto ramp = [i](int n) {
            std::vector<uint8_t> p(n);
            for (int k = 0; k < n; ++k) p[k] = static_cast<uint8_t>(i * 7 + k);
            return p;
        };
        add(dev::STATUS, ramp(12));
        add(dev::SENSER, ramp(18));
        add(dev::RCDATA, ramp(20));
        add(dev::GPSDATA, ramp(12));
        add(dev::POWER, ramp(4));
        add(dev::MOTO, ramp(16));
        add(dev::SENSER2, ramp(6));
        add(dev::FLY_MODEL, ramp(10));
        add(dev::SPEED, ramp(6));
        add(dev::DISTANCES, ramp(13));
        add(dev::LOCATION, ramp(6));
        add(0xF1, ramp(21));  // Uint8, Int16, Uint16, Int32, Float, repeated
        add(0xF2, ramp(40));
    }
    framesOut = frames;
    return s;
}

void configure(zyr::Station& st) {
    st.wave.Wave_Show_Enable = true;
    st.wave.WAVE_XCNT = 1;
    const int shown[zyr::kWaveSlots] = {29, 30, 31, 32, 20, 21, 22, 23, 24, 25, 35, 36, 37, 38, 45, 51, 0, 1, 2, 3};
    for (int i = 0; i < zyr::kWaveSlots; ++i) st.wave.WAVE_NAME_SET[i] = shown[i];
    for (int n = 0; n < 2; ++n) {
        st.userFrames.Frame_Enable[n] = true;
        for (int k = 0; k < zyr::kUserValues; ++k) st.userFrames.Frame_DataType[n][k] = k % 5;
    }
    for (int i = 0; i < zyr::kDataContainers; ++i) {
        st.userFrames.Data_From[i] = i % 2;
        st.userFrames.Data_Addr[i] = i / 2;
    }
}

void BM_ReceiveRoad(benchmark::State& state) {
    const bool listing = state.range(0) != 0;
    int framesPerPass = 0;
    const auto stream = mixedStream(framesPerPass);
    NullHooks hooks;
    zyr::Station st(hooks);
    configure(st);
    st.options.sSlider_funframeshow = listing;
    st.userFrames.Frame_ShowEnable[0] = listing;
    constexpr std::size_t kChunk = 64;
    auto pass = [&] {
        for (std::size_t off = 0; off < stream.size(); off += kChunk)
            st.DATA_ANL(stream.data() + off, std::min(kChunk, stream.size() - off));
        // What the 50 ms status refresh does with the display text.
        st.RX2_SHOW_TEMP.clear();
        st.DATA_SHOW_TEMP.clear();
    };
    pass();  // warm-up: buffers reach their working size
    if (hooks.frames != framesPerPass) state.SkipWithError("a frame event is missing");
    const long long before = g_allocations.load();
    long long frames = 0;
    for (auto _ : state) {
        pass();
        frames += framesPerPass;
    }
    const long long allocs = g_allocations.load() - before;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["allocs/frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
}
BENCHMARK(BM_ReceiveRoad)->Arg(0)->Arg(1)->ArgName("listing");

}  // namespace

BENCHMARK_MAIN();
