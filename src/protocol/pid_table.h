// The flight controller's PID table: 18 groups of P, I and D, each an unsigned 16-bit value
// as it travels in the PID frames (0 .. 65535).
#pragma once

#include <array>
#include <cstdint>

namespace zyr {

using PidTable = std::array<std::array<uint16_t, 3>, 18>;

}  // namespace zyr
