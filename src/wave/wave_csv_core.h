// CSV export of chart slots, for taking the points to a spreadsheet: a column "x" and one
// column per exported slot, one row per point. Slots are merged on x: a row holds, for each
// slot, its next point at that x, or an empty cell when the slot has none there.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "wave/wave_store_core.h"

namespace zyr::wave {

struct CsvSlot {
    std::string title;  // UTF-8, the header cell
    const WaveStore* store = nullptr;
};

// Writes the CSV (UTF-8 with a byte-order mark, "," separated, CR LF line ends, "." decimal
// mark, floats in their shortest exact form) to `sink` in blocks. Returns false as soon as
// `sink` does.
bool writeWaveCsv(std::span<const CsvSlot> slots, const std::function<bool(std::string_view)>& sink);

// A header cell: quoted when it holds a separator, a quote or a line break.
std::string csvCell(std::string_view text);

}  // namespace zyr::wave
