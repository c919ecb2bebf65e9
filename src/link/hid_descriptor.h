// What the station needs from a HID report descriptor: the length of the output and input
// reports as the host sees them (with the report-id byte in front, 0 for devices without
// numbered reports) and whether the device numbers its reports.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace zyr {

struct HidReportLayout {
    std::size_t outputReportLength = 0;  // bytes including the report-id byte; 0: no output report
    std::size_t inputReportLength = 0;   // bytes including the report-id byte; 0: no input report
    bool numberedReports = false;        // the descriptor declares report ids
};

// Sizes of the largest output and input report. nullopt when the descriptor is malformed
// (an item running past the end, a Pop without a Push).
std::optional<HidReportLayout> parseHidReportDescriptor(std::span<const uint8_t> descriptor);

}  // namespace zyr
