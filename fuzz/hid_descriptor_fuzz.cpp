// Feeds arbitrary bytes to the HID report descriptor parser, the first thing the link reads
// from a device it opens. The parser must never read past the descriptor or wrap a length
// around, and a length the link refuses must be refused with a reason.
#include <cstddef>
#include <cstdint>
#include <span>

#include "link/hid_descriptor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto layout = zyr::parseHidReportDescriptor(std::span<const uint8_t>(data, size));
    if (!layout) return 0;
    // A declared report carries at least one data byte behind its id byte.
    for (std::size_t length : {layout->outputReportLength, layout->inputReportLength})
        if (length == 1) __builtin_trap();
    const bool tooLong =
        layout->outputReportLength > zyr::kMaxHidReportLength || layout->inputReportLength > zyr::kMaxHidReportLength;
    if (zyr::hidReportLengthProblem(layout->outputReportLength, layout->inputReportLength).empty() == tooLong)
        __builtin_trap();
    return 0;
}
