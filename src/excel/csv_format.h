// The CSV recorder's rows: the 32 columns in their fixed order, the write-event list, the
// number formats and the file's text (banner, header line, data lines). Qt-free, so the
// page, the command-line tool and the benchmarks write the very same bytes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/telemetry.h"

namespace zyr::excel {

inline constexpr int kColumnCount = 32;
inline constexpr int kTriggerCount = 33;

// Header text of column 0 .. 31: "USER_DATA1" .. "USER_DATA20", "ACC_X" .. "MAG_Z",
// "Angle_ROL" .. "Angle_YAW".
std::string_view columnHeader(int column);
// Item k of the write-event list: "Timer", "User_Data1" .. "User_Data20", "ACC-X" ..
// "MAG-Z", "Angle-ROL" .. "Angle-YAW".
std::string_view triggerName(int index);
std::optional<int> columnByHeader(std::string_view header);
std::optional<int> triggerByName(std::string_view name);

// Header of the optional first column: seconds since the start of the recording.
inline constexpr std::string_view kTimeHeader = "时间戳";

// The banner line of every file, with its leading and trailing comma.
std::string_view bannerLine();
// What every file starts with: the byte-order mark, the line "," and the banner line.
std::string fileIntro();
inline constexpr std::string_view kLineEnd = "\r\n";

// Integers: decimal, "-" for negatives, no grouping.
void appendInteger(std::string& out, int64_t value);
// A 32-bit float widened exactly and written in general form with at most 15 significant
// digits and no trailing zeros, "." as the decimal separator: 12.34f -> 12.3400001525879,
// 1.5 -> 1.5, 100 -> 100; below 1E-4 and from 1E15 on in exponent form (1E20, 2.5E-7).
void appendFloat(std::string& out, float value);
// Milliseconds as seconds with three decimals: 1234 -> 1.234.
void appendSeconds(std::string& out, int64_t ms);

// The "Timer" trigger's interval for `rowsPerSecond` (1 .. 500): N = 1000 div rate, then
// N - 1 ms, but at least 1 ms.
int timerIntervalMs(int rowsPerSecond);

// "DATA(" date "-" time ").csv" with every "/" of the date and ":" of the time made ".".
std::string defaultFileName(std::string_view date, std::string_view time);
// A chosen name gets ".csv" unless it already ends with it (any case).
std::string withCsvExtension(std::string name);

// The columns chosen, and how one row of them is written.
class RowFormatter {
public:
    RowFormatter() = default;
    // `checked[c]` for column c; `timeColumn` puts the time column first.
    RowFormatter(const std::array<bool, kColumnCount>& checked, bool timeColumn);

    const std::vector<int>& columns() const { return columns_; }
    bool timeColumn() const { return time_; }

    // The header line, without its line end: each header followed by ",".
    void appendHeader(std::string& out) const;
    // One data line, without its line end, from the snapshot; `elapsedMs` fills the time
    // column when there is one.
    void appendRow(std::string& out, const Telemetry& t, int64_t elapsedMs) const;

private:
    std::vector<int> columns_;
    bool time_ = false;
};

}  // namespace zyr::excel
