#include "csv_format.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace zyr::excel {

namespace {

constexpr std::array<std::string_view, kColumnCount> kHeaders = {
    "USER_DATA1",  "USER_DATA2",  "USER_DATA3",  "USER_DATA4",  "USER_DATA5",  "USER_DATA6",  "USER_DATA7",
    "USER_DATA8",  "USER_DATA9",  "USER_DATA10", "USER_DATA11", "USER_DATA12", "USER_DATA13", "USER_DATA14",
    "USER_DATA15", "USER_DATA16", "USER_DATA17", "USER_DATA18", "USER_DATA19", "USER_DATA20", "ACC_X",
    "ACC_Y",       "ACC_Z",       "GYR_X",       "GYR_Y",       "GYR_Z",       "MAG_X",       "MAG_Y",
    "MAG_Z",       "Angle_ROL",   "Angle_PIT",   "Angle_YAW"};

constexpr std::array<std::string_view, kTriggerCount> kTriggers = {
    "Timer",       "User_Data1",  "User_Data2",  "User_Data3",  "User_Data4",  "User_Data5",  "User_Data6",
    "User_Data7",  "User_Data8",  "User_Data9",  "User_Data10", "User_Data11", "User_Data12", "User_Data13",
    "User_Data14", "User_Data15", "User_Data16", "User_Data17", "User_Data18", "User_Data19", "User_Data20",
    "ACC-X",       "ACC-Y",       "ACC-Z",       "GYR-X",       "GYR-Y",       "GYR-Z",       "MAG-X",
    "MAG-Y",       "MAG-Z",       "Angle-ROL",   "Angle-PIT",   "Angle-YAW"};

constexpr std::string_view kBanner =
    ",■ 欢迎使用ZYR科创地面站!!  ZYR科创  官网：www.zyr-gs.example  论坛：bbs.zyr-gs.example ■,";
constexpr std::string_view kBom = "\xEF\xBB\xBF";

constexpr int kDigits = 15;
constexpr uint64_t kLow = 100'000'000'000'000ULL;    // 10^14: N has 15 digits from here
constexpr uint64_t kHigh = 1'000'000'000'000'000ULL; // 10^15

// 15 significant digits and the decimal exponent of the first: value = d.ddd… × 10^exp.
struct Decimal {
    char digits[kDigits];
    int exp;
};

// round(m × 2^e × 10^p), halves to even, exactly; m < 2^24 and p in 0 .. 18, so m × 5^p
// stays below 2^66.
uint64_t scaledRound(uint32_t m, int e, int p) {
    __extension__ using U128 = unsigned __int128;
    U128 x = m;
    for (int i = 0; i < p; ++i) x *= 5u;
    const int s = e + p;
    if (s >= 0) {
        if (s > 60) return kHigh;  // far too large: the caller moves the exponent
        return static_cast<uint64_t>(x << s);
    }
    const int sh = -s;
    if (sh >= 127) return 0;
    U128 q = x >> sh;
    const U128 r = x - (q << sh);
    const U128 half = U128{1} << (sh - 1);
    if (r > half || (r == half && (q & 1u))) ++q;
    return q > kHigh ? kHigh : static_cast<uint64_t>(q);
}

// The exact route for the magnitudes printed without an exponent (1E-4 <= |v| < 1E15).
bool fastDecimal(float magnitude, Decimal& d) {
    const uint32_t bits = std::bit_cast<uint32_t>(magnitude);
    const uint32_t field = bits >> 23;
    if (field == 0) return false;  // subnormal: far below 1E-4
    const uint32_t m = (bits & 0x7FFFFFu) | 0x800000u;
    const int e = static_cast<int>(field) - 150;
    int exp = static_cast<int>(std::floor(std::log10(static_cast<double>(magnitude))));
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (exp < -4 || exp > 14) return false;
        const uint64_t n = scaledRound(m, e, kDigits - 1 - exp);
        if (n >= kHigh) {
            ++exp;
            continue;
        }
        if (n < kLow) {
            --exp;
            continue;
        }
        char buf[24];
        const auto res = std::to_chars(buf, buf + sizeof buf, n);
        if (res.ptr - buf != kDigits) return false;
        std::copy(buf, buf + kDigits, d.digits);
        d.exp = exp;
        return true;
    }
    return false;
}

// The general route: the C library's correctly rounded exponent form.
void slowDecimal(float magnitude, Decimal& d) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.*e", kDigits - 1, static_cast<double>(magnitude));
    // d.dddddddddddddde±XX
    d.digits[0] = buf[0];
    std::copy(buf + 2, buf + 1 + kDigits, d.digits + 1);
    d.exp = std::atoi(buf + 2 + kDigits);
}

void emit(std::string& out, const Decimal& d) {
    int used = kDigits;
    while (used > 1 && d.digits[used - 1] == '0') --used;
    if (d.exp < -4 || d.exp >= kDigits) {
        out.push_back(d.digits[0]);
        if (used > 1) {
            out.push_back('.');
            out.append(d.digits + 1, static_cast<std::size_t>(used - 1));
        }
        out.push_back('E');
        appendInteger(out, d.exp);
        return;
    }
    if (d.exp < 0) {
        out.append("0.");
        out.append(static_cast<std::size_t>(-d.exp - 1), '0');
        out.append(d.digits, static_cast<std::size_t>(used));
        return;
    }
    const int whole = d.exp + 1;
    out.append(d.digits, static_cast<std::size_t>(whole));
    if (used > whole) {
        out.push_back('.');
        out.append(d.digits + whole, static_cast<std::size_t>(used - whole));
    }
}

}  // namespace

std::string_view columnHeader(int column) {
    return column >= 0 && column < kColumnCount ? kHeaders[static_cast<std::size_t>(column)] : std::string_view{};
}

std::string_view triggerName(int index) {
    return index >= 0 && index < kTriggerCount ? kTriggers[static_cast<std::size_t>(index)] : std::string_view{};
}

std::optional<int> columnByHeader(std::string_view header) {
    const auto it = std::find(kHeaders.begin(), kHeaders.end(), header);
    if (it == kHeaders.end()) return std::nullopt;
    return static_cast<int>(it - kHeaders.begin());
}

std::optional<int> triggerByName(std::string_view name) {
    const auto it = std::find(kTriggers.begin(), kTriggers.end(), name);
    if (it == kTriggers.end()) return std::nullopt;
    return static_cast<int>(it - kTriggers.begin());
}

std::string_view bannerLine() { return kBanner; }

std::string fileIntro() {
    std::string s(kBom);
    s += ",";
    s += kLineEnd;
    s += kBanner;
    s += kLineEnd;
    return s;
}

void appendInteger(std::string& out, int64_t value) {
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, res.ptr);
}

void appendFloat(std::string& out, float value) {
    if (std::isnan(value)) {
        out.append("NAN");
        return;
    }
    if (std::signbit(value) && value != 0.0f) out.push_back('-');
    const float magnitude = std::fabs(value);
    if (std::isinf(magnitude)) {
        out.append("INF");
        return;
    }
    if (magnitude == 0.0f) {
        out.push_back('0');
        return;
    }
    Decimal d;
    if (!fastDecimal(magnitude, d)) slowDecimal(magnitude, d);
    emit(out, d);
}

void appendSeconds(std::string& out, int64_t ms) {
    if (ms < 0) {
        out.push_back('-');
        ms = -ms;
    }
    appendInteger(out, ms / 1000);
    const auto frac = static_cast<int>(ms % 1000);
    out.push_back('.');
    out.push_back(static_cast<char>('0' + frac / 100));
    out.push_back(static_cast<char>('0' + frac / 10 % 10));
    out.push_back(static_cast<char>('0' + frac % 10));
}

int timerIntervalMs(int rowsPerSecond) {
    if (rowsPerSecond < 1) rowsPerSecond = 1;
    const int n = 1000 / rowsPerSecond;
    return n <= 1 ? 1 : n - 1;
}

std::string defaultFileName(std::string_view date, std::string_view time) {
    std::string d(date), t(time);
    std::replace(d.begin(), d.end(), '/', '.');
    std::replace(t.begin(), t.end(), ':', '.');
    return "DATA(" + d + "-" + t + ").csv";
}

std::string withCsvExtension(std::string name) {
    constexpr std::string_view ext = ".csv";
    const bool has = name.size() >= ext.size() &&
                     std::equal(ext.begin(), ext.end(), name.end() - static_cast<std::ptrdiff_t>(ext.size()),
                                [](char e, char c) { return e == std::tolower(static_cast<unsigned char>(c)); });
    if (!has) name += ext;
    return name;
}

RowFormatter::RowFormatter(const std::array<bool, kColumnCount>& checked, bool timeColumn) : time_(timeColumn) {
    for (int c = 0; c < kColumnCount; ++c)
        if (checked[static_cast<std::size_t>(c)]) columns_.push_back(c);
}

void RowFormatter::appendHeader(std::string& out) const {
    if (time_) {
        out += kTimeHeader;
        out += ',';
    }
    for (int c : columns_) {
        out += kHeaders[static_cast<std::size_t>(c)];
        out += ',';
    }
}

void RowFormatter::appendRow(std::string& out, const Telemetry& t, int64_t elapsedMs) const {
    if (time_) {
        appendSeconds(out, elapsedMs);
        out += ',';
    }
    for (int c : columns_) {
        if (c < 20) {
            appendFloat(out, t.USER_DATA[static_cast<std::size_t>(c)]);
        } else {
            switch (c) {
                case 20: appendInteger(out, t.ACC_X); break;
                case 21: appendInteger(out, t.ACC_Y); break;
                case 22: appendInteger(out, t.ACC_Z); break;
                case 23: appendInteger(out, t.GYRO_X); break;
                case 24: appendInteger(out, t.GYRO_Y); break;
                case 25: appendInteger(out, t.GYRO_Z); break;
                case 26: appendInteger(out, t.MAG_X); break;
                case 27: appendInteger(out, t.MAG_Y); break;
                case 28: appendInteger(out, t.MAG_Z); break;
                case 29: appendFloat(out, t.ANGLE_X); break;
                case 30: appendFloat(out, t.ANGLE_Y); break;
                default: appendFloat(out, t.ANGLE_Z); break;
            }
        }
        out += ',';
    }
}

}  // namespace zyr::excel
