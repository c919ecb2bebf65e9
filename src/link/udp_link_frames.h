// What the UDP link asks of a datagram before it trusts its sender: whether it carries a
// whole device frame with a right checksum. A datagram of noise, a frame cut short or a
// frame the station sends (header AA AF, e.g. its own broadcast heard back) does not.
#pragma once

#include <cstdint>
#include <span>

namespace zyr {

// True when `datagram` holds at least one whole device frame (AA AA, code, LEN of at most
// 51, LEN payload bytes, SUM) whose checksum is right, anywhere in it.
bool holdsCheckedDeviceFrame(std::span<const uint8_t> datagram);

}  // namespace zyr
