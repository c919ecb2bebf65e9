/*
 * Assembles the frame envelope around a payload and rounds scaled values to integers.
 */
#include "protocol/frame.h"

#include <cmath>
#include <stdexcept>

namespace zyr {

std::vector<uint8_t> buildFrame(uint8_t head2, uint8_t code, std::span<const uint8_t> payload) {
    // LEN is one byte: 256 would be written as 0.
    if (payload.size() > 0xFF) throw std::length_error("frame payload longer than 255 bytes");
    std::vector<uint8_t> f;
    f.reserve(payload.size() + kFrameOverhead);
    f.push_back(kFrameHead);
    f.push_back(head2);
    f.push_back(code);
    f.push_back(static_cast<uint8_t>(payload.size()));
    f.insert(f.end(), payload.begin(), payload.end());
    // At this point f holds everything except SUM, exactly the bytes the sum covers.
    f.push_back(checksum(f));
    return f;
}

// Halves round away from zero: 2.5 becomes 3, -2.5 becomes -3.
int32_t roundScaled(double value, double scale) { return static_cast<int32_t>(std::lround(value * scale)); }

}  // namespace zyr
