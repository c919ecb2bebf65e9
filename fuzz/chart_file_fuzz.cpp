// Reads arbitrary bytes as a chart file (*.tee), as the waveform page's "读取" does. A file
// that is accepted has points in order of x and 1 .. 20 as line widths; one that is refused
// says what kind of fault it has and hands nothing back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "wave/wave_chart_file_core.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zyr::wave;
    ChartFileData out;
    out.background = 0x123456;
    ChartFileError error;
    if (!parseChartFile(std::span<const uint8_t>(data, size), out, error)) {
        if (error.fault == ChartFileFault::None || out.background != 0x123456) std::abort();
        return 0;
    }
    if (error.fault != ChartFileFault::None || out.background > 0xFFFFFF) std::abort();
    std::size_t points = 0;
    for (const ChartFileSlot& s : out.entries) {
        if (s.x.size() != s.y.size() || s.lineWidth < 1 || s.lineWidth > 20 || s.color > 0xFFFFFF) std::abort();
        for (std::size_t k = 1; k < s.x.size(); ++k)
            if (s.x[k] < s.x[k - 1]) std::abort();
        points += s.x.size();
    }
    // Every point costs 8 bytes of the file.
    if (points * 8 > size) std::abort();
    return 0;
}
