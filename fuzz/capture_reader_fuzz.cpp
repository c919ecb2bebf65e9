// Reads arbitrary bytes as a capture file: the reader must never read outside the buffer,
// every record it returns must lie inside it, and a replay cursor over the result must walk
// to the end through pauses and jumps taken from the input.
#include <cstddef>
#include <cstdint>

#include "capture/capture_format.h"
#include "capture/replay_cursor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    zyr::capture::Capture c;
    zyr::capture::ReadError e;
    if (!zyr::capture::readCapture(bytes, c, e)) {
        if (e.message.empty()) __builtin_trap();
        return 0;
    }
    uint64_t total = 0;
    for (const auto& r : c.records) {
        if (r.bytes.data() < data || r.bytes.data() + r.bytes.size() > data + size) __builtin_trap();
        total += r.bytes.size();
    }
    if (total > size) __builtin_trap();

    zyr::capture::ReplayCursor cursor(c);
    cursor.setSpeed(size % 9, 0);
    uint64_t wall = 0;
    std::size_t steps = 0;
    while (!cursor.atEnd() && steps < 4 * c.records.size() + 16) {
        ++steps;
        const auto wait = cursor.untilNext(wall);
        if (!wait) {
            cursor.resume(wall);
            continue;
        }
        wall += *wait;
        if (const auto* r = cursor.takeDue(wall)) {
            if (r->direction != zyr::capture::Direction::Received) __builtin_trap();
            if (steps == 3 && size > 0) cursor.seek(data[0] * 1000ULL, wall);
        } else if (*wait == 0 && cursor.speed() == zyr::capture::ReplayCursor::kFullSpeed) {
            __builtin_trap();  // due now, yet nothing was given
        }
    }
    return 0;
}
