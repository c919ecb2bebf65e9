/*
 * Cuts a byte stream into fixed-length HID reports and takes the stream bytes back out of a
 * received one, keeping nothing between calls.
 */
#include "link/hid_report.h"

#include <algorithm>

namespace zyr {

std::size_t hidReportCapacity(std::size_t reportLength) {
    if (reportLength < 3) return 0;
    return std::min<std::size_t>(reportLength - 2, 255);
}

std::vector<std::vector<uint8_t>> packHidReports(std::span<const uint8_t> bytes, std::size_t reportLength) {
    std::vector<std::vector<uint8_t>> reports;
    const std::size_t capacity = hidReportCapacity(reportLength);
    if (capacity == 0) return reports;
    // Rounds up: a report length of 65 gives a capacity of 63, so 130 bytes need (130 + 62) / 63 =
    // 3 reports, carrying 63, 63 and 4.
    reports.reserve((bytes.size() + capacity - 1) / capacity);
    for (std::size_t sent = 0; sent < bytes.size();) {
        const std::size_t n = std::min(capacity, bytes.size() - sent);
        // Zero-filled at full length, so the id and the tail need no writing of their own.
        std::vector<uint8_t>& report = reports.emplace_back(reportLength, uint8_t{0});
        report[1] = static_cast<uint8_t>(n);
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(sent), n, report.begin() + 2);
        sent += n;
    }
    return reports;
}

std::span<const uint8_t> hidReportStream(std::span<const uint8_t> report) {
    if (report.size() < 2) return {};
    const std::size_t n = std::min<std::size_t>(report[1], report.size() - 2);
    return report.subspan(2, n);
}

}  // namespace zyr
