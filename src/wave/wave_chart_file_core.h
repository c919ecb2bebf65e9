// Reading a chart file (*.tee, see this folder's README) without Qt: a small CBOR decoder
// for the document and the checks of its keys, so the reader is fuzzed in the core-only
// build. WaveChartFile (wave_chart_file.h) reads the file and turns the result into colours
// and titles.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "wave/wave_channels_core.h"

namespace zyr::wave {

inline constexpr std::string_view kChartFormat = "ZYR wave chart";
inline constexpr int64_t kChartVersion = 1;

struct ChartFileSlot {
    std::string title;   // UTF-8
    uint32_t color = 0;  // 0xRRGGBB
    int lineWidth = 1;   // clamped to 1 .. 20
    bool visible = false;
    bool drawAllPoints = false;
    std::vector<int32_t> x;
    std::vector<float> y;
};

struct ChartFileData {
    uint32_t background = 0xFFFFFF;
    std::array<ChartFileSlot, kSlots> entries;
};

enum class ChartFileFault {
    None,
    Foreign,  // not a chart file at all
    Damaged,  // a chart file, but not readable (`detail` may say where)
    Version,  // a version this reader does not know (`version`)
};

struct ChartFileError {
    ChartFileFault fault = ChartFileFault::None;
    std::string detail;  // English, for a damaged document that does not decode
    int64_t version = 0;
};

// Checks the whole document before anything is handed back: `out` is written only on success.
bool parseChartFile(std::span<const uint8_t> bytes, ChartFileData& out, ChartFileError& error);

}  // namespace zyr::wave
