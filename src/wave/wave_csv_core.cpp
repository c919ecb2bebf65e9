/*
 * Merges point stores on x into CSV text and hands it on in blocks. The merge keeps one read
 * position per slot and takes the smallest x left for each row, which relies on every store being
 * in ascending x order.
 */
#include "wave/wave_csv_core.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace zyr::wave {

std::string csvCell(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string out = "\"";
    for (char c : text) {
        // A quote inside a quoted cell is doubled, so a"b becomes "a""b".
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

namespace {

void appendNumber(std::string& out, int32_t v) {
    char buf[16];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

void appendNumber(std::string& out, float v) {
    if (std::isnan(v)) {
        out += "NaN";
        return;
    }
    if (std::isinf(v)) {
        out += v > 0 ? "Inf" : "-Inf";
        return;
    }
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);  // shortest form that reads back exactly
    out.append(buf, r.ptr);
}

}  // namespace

bool writeWaveCsv(std::span<const CsvSlot> slots, const std::function<bool(std::string_view)>& sink) {
    constexpr std::size_t kBlock = 64 * 1024;
    std::string out =
        "\xEF\xBB\xBF"
        "x";
    for (const CsvSlot& s : slots) {
        out += ',';
        out += csvCell(s.title);
    }
    out += "\r\n";

    std::vector<std::size_t> next(slots.size(), 0);
    // Slots with x 1, 1, 3 and 1, 2 give four rows: 1 with both values, 1 with the first only, 2
    // with the second only and 3 with the first only.
    for (;;) {
        // The smallest x any slot has left.
        int64_t x = std::numeric_limits<int64_t>::max();
        for (std::size_t i = 0; i < slots.size(); ++i)
            if (slots[i].store && next[i] < slots[i].store->size())
                x = std::min<int64_t>(x, slots[i].store->x(next[i]));
        // No 32-bit x can equal this maximum, so it means that every slot has run out.
        if (x == std::numeric_limits<int64_t>::max()) break;
        appendNumber(out, static_cast<int32_t>(x));
        for (std::size_t i = 0; i < slots.size(); ++i) {
            out += ',';
            const WaveStore* st = slots[i].store;
            if (st && next[i] < st->size() && st->x(next[i]) == x) appendNumber(out, st->y(next[i]++));
        }
        out += "\r\n";
        if (out.size() >= kBlock) {
            if (!sink(out)) return false;
            out.clear();
        }
    }
    // This last block can be empty when the final row has just filled one.
    return sink(out);
}

}  // namespace zyr::wave
