// What the station needs from a HID report descriptor: the length of the output and input
// reports as the host sees them (with the report-id byte in front, 0 for devices without
// numbered reports) and whether the device numbers its reports.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace zyr {

// The longest report the link takes, report-id byte included. USB full-speed HID reports
// carry at most 64 bytes and high-speed ones 1024; a descriptor declaring more is broken or
// hostile, and the link refuses the device rather than allocate for it.
inline constexpr std::size_t kMaxHidReportLength = 4096;

struct HidReportLayout {
    std::size_t outputReportLength = 0;  // bytes including the report-id byte; 0: no output report
    std::size_t inputReportLength = 0;   // bytes including the report-id byte; 0: no input report
    bool numberedReports = false;        // the descriptor declares report ids
};

// Sizes of the largest output and input report. nullopt when the descriptor is malformed
// (an item running past the end, a Pop without a Push).
// Lengths beyond kMaxHidReportLength are reported as they are (or larger), never wrapped.
std::optional<HidReportLayout> parseHidReportDescriptor(std::span<const uint8_t> descriptor);

// Why a device with reports of these lengths (report-id byte included; 0: none declared)
// cannot be opened, for the log; empty when both are within kMaxHidReportLength.
std::string hidReportLengthProblem(std::size_t outputLength, std::size_t inputLength);

}  // namespace zyr
