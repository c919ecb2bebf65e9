// Layout of the HID reports that carry the byte stream, in both directions:
//
//   byte 0        report id (0 when sending)
//   byte 1        n, the number of stream bytes carried
//   bytes 2..n+1  the stream bytes
//   the rest      0 when sending, ignored when receiving
//
// Every report sent has the device's output report length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zyr {

// Stream bytes one report of `reportLength` bytes can carry: the length less the id and
// count bytes, and never more than the count byte can say.
std::size_t hidReportCapacity(std::size_t reportLength);

// Splits `bytes` into output reports of `reportLength` bytes each. Full reports carry
// hidReportCapacity() bytes; only the last may be shorter, and a stream that fills its last
// report exactly is not followed by an empty one. Nothing for an empty stream, or for a
// report length too small to carry anything (under 3 bytes).
std::vector<std::vector<uint8_t>> packHidReports(std::span<const uint8_t> bytes, std::size_t reportLength);

// The stream bytes an input report carries. A count larger than the report can hold is
// clamped to what is there, so a damaged count never reads beyond the report.
std::span<const uint8_t> hidReportStream(std::span<const uint8_t> report);

}  // namespace zyr
