/*
 * Turns telemetry snapshots into the text of a CSV recording, cell by cell, without touching a
 * file. A RowFormatter keeps the chosen column numbers, and its header and data lines walk that
 * same list, so their cells line up. Integers go through std::to_chars. Floats are scaled to a
 * 15-digit whole number with exact integer arithmetic, or sent through snprintf when they lie
 * outside that route's range, and both routes hand a Decimal to one function that lays out the
 * text. The cell writers take a pointer, check no bounds themselves and return the new end, so the
 * caller must provide the room.
 */
#include "excel/csv_format.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zyr::excel {

namespace {

// The position is the column number: appendRow picks the telemetry field by the same number, so a
// reordering here must be matched in its switch.
constexpr std::array<std::string_view, kColumnCount> kHeaders = {
    "USER_DATA1",  "USER_DATA2",  "USER_DATA3",  "USER_DATA4",  "USER_DATA5",  "USER_DATA6",  "USER_DATA7",
    "USER_DATA8",  "USER_DATA9",  "USER_DATA10", "USER_DATA11", "USER_DATA12", "USER_DATA13", "USER_DATA14",
    "USER_DATA15", "USER_DATA16", "USER_DATA17", "USER_DATA18", "USER_DATA19", "USER_DATA20", "ACC_X",
    "ACC_Y",       "ACC_Z",       "GYR_X",       "GYR_Y",       "GYR_Z",       "MAG_X",       "MAG_Y",
    "MAG_Z",       "Angle_ROL",   "Angle_PIT",   "Angle_YAW"};

// "Timer" takes index 0, so item k stands for column k - 1: "ACC-X" is item 21 but column 20. The
// spelling differs from the headers too, so a name from one list is not found in the other.
constexpr std::array<std::string_view, kTriggerCount> kTriggers = {
    "Timer",       "User_Data1",  "User_Data2",  "User_Data3",  "User_Data4",  "User_Data5",  "User_Data6",
    "User_Data7",  "User_Data8",  "User_Data9",  "User_Data10", "User_Data11", "User_Data12", "User_Data13",
    "User_Data14", "User_Data15", "User_Data16", "User_Data17", "User_Data18", "User_Data19", "User_Data20",
    "ACC-X",       "ACC-Y",       "ACC-Z",       "GYR-X",       "GYR-Y",       "GYR-Z",       "MAG-X",
    "MAG-Y",       "MAG-Z",       "Angle-ROL",   "Angle-PIT",   "Angle-YAW"};

constexpr std::string_view kBanner =
    ",■ 欢迎使用ZYR科创地面站!!  ZYR科创  官网：www.zyr-gs.example  论坛：bbs.zyr-gs.example ■,";
// The UTF-8 byte-order mark, by which spreadsheet programs recognise the encoding of the Chinese
// text.
constexpr std::string_view kBom = "\xEF\xBB\xBF";

constexpr int kDigits = 15;
constexpr uint64_t kLow = 100'000'000'000'000ULL;     // 10^14: N has 15 digits from here
constexpr uint64_t kHigh = 1'000'000'000'000'000ULL;  // 10^15

// 15 significant digits and the decimal exponent of the first: value = d.ddd… × 10^exp.
struct Decimal {
    char digits[kDigits];
    int exp;
};

// 5^0 to 5^18, one entry for each p that fastDecimal can ask for: p = 14 - exp, with exp from -4
// to 14.
constexpr std::array<uint64_t, 19> kPow5 = [] {
    std::array<uint64_t, 19> a{};
    a[0] = 1;
    for (std::size_t i = 1; i < a.size(); ++i) a[i] = a[i - 1] * 5;
    return a;
}();

// 10^k as doubles for k = -4 .. 15, to place a value between two powers of ten.
constexpr std::array<double, 20> kPow10 = {1e-4, 1e-3, 1e-2, 1e-1, 1e0,  1e1,  1e2,  1e3,  1e4,  1e5,
                                           1e6,  1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

constexpr std::array<char, 200> kPairs = [] {
    std::array<char, 200> a{};
    for (int i = 0; i < 100; ++i) {
        a[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
        a[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
    }
    return a;
}();

// `count` decimal digits of v (v < 10^count), leading zeros included, two at a time.
void writeDigits(char* out, uint32_t v, int count) {
    // Fills from the right, so an odd count leaves the first digit for last: 7 with count 3 puts
    // "07" at out + 1, then '0' in front, giving "007".
    while (count >= 2) {
        count -= 2;
        std::memcpy(out + count, &kPairs[(v % 100) * 2], 2);
        v /= 100;
    }
    if (count) out[0] = static_cast<char>('0' + v);
}

// Four digits of v < 10000.
void writeFour(char* out, uint32_t v) {
    std::memcpy(out, &kPairs[(v / 100) * 2], 2);
    std::memcpy(out + 2, &kPairs[(v % 100) * 2], 2);
}

// The 15 digits of 10^14 <= n < 10^15, in independent groups of four.
void writeFifteenDigits(char* out, uint64_t n) {
    const auto hi = static_cast<uint32_t>(n / 100'000'000);  // 7 digits
    const auto lo = static_cast<uint32_t>(n % 100'000'000);  // 8 digits
    const uint32_t top = hi / 10000;                         // 3 digits
    out[0] = static_cast<char>('0' + top / 100);
    std::memcpy(out + 1, &kPairs[(top % 100) * 2], 2);
    writeFour(out + 3, hi % 10000);
    writeFour(out + 7, lo / 10000);
    writeFour(out + 11, lo % 10000);
}

// round(m × 2^e × 10^p), halves to even, exactly; m < 2^24 and p in 0 .. 18, so m × 5^p
// stays below 2^66.
uint64_t scaledRound(uint32_t m, int e, int p) {
    // 10^p is 5^p × 2^p, so only the power of five needs multiplying and the rest becomes a shift.
    // For 1.5, m = 12582912, e = -23 and p = 14: the shift is 9 to the right, and the result is
    // 150000000000000.
    const int s64 = e + p;
    // The shift must lie in 1 .. 63, since shifting a 64-bit value by 64 is undefined and `half`
    // needs at least one bit shifted out. With p = 18 the product can pass 64 bits, which leaves
    // it to the wide path.
    if (p <= 17 && s64 < 0 && s64 > -64) {
        // m × 5^p < 2^24 × 5^17 < 2^64: plain 64-bit arithmetic.
        const uint64_t x = uint64_t{m} * kPow5[static_cast<std::size_t>(p)];
        const int sh = -s64;
        uint64_t q = x >> sh;
        const uint64_t r = x & ((uint64_t{1} << sh) - 1);
        const uint64_t half = uint64_t{1} << (sh - 1);
        // r holds the bits shifted out. Exactly half rounds up only when q is odd, which makes the
        // result even, as the C library does in its default rounding mode.
        if (r > half || (r == half && (q & 1u))) ++q;
        return q > kHigh ? kHigh : q;
    }
    __extension__ using U128 = unsigned __int128;
    const U128 x = U128{m} * kPow5[static_cast<std::size_t>(p)];
    const int s = e + p;
    // Nothing is shifted out here, so the result is exact and needs no rounding.
    if (s >= 0) {
        if (s > 60) return kHigh;  // far too large: the caller moves the exponent
        return static_cast<uint64_t>(x << s);
    }
    const int sh = -s;
    // x is below 2^66, so a shift this large leaves far less than one half, which rounds to 0.
    if (sh >= 127) return 0;
    U128 q = x >> sh;
    const U128 r = x - (q << sh);
    const U128 half = U128{1} << (sh - 1);
    if (r > half || (r == half && (q & 1u))) ++q;
    return q > kHigh ? kHigh : static_cast<uint64_t>(q);
}

// The exact route for the magnitudes printed without an exponent (1E-4 <= |v| < 1E15).
bool fastDecimal(float magnitude, Decimal& d) {
    // The sign bit must be clear, or it would end up in the exponent field; writeFloat passes the
    // absolute value.
    const uint32_t bits = std::bit_cast<uint32_t>(magnitude);
    const int field = static_cast<int>(bits >> 23);
    const int e2 = field - 127;             // magnitude in [2^e2, 2^(e2 + 1))
    if (e2 < -14 || e2 > 49) return false;  // below 2^-14 < 1E-4, or from 2^50 > 1E15 on
    // Puts back the leading 1 that the format leaves out. That holds for normal numbers only, and
    // the range check above has already turned subnormals away.
    const uint32_t m = (bits & 0x7FFFFFu) | 0x800000u;
    // 150 is the bias 127 plus the 23 fraction bits, so the magnitude is exactly m × 2^e with m a
    // whole number.
    const int e = field - 150;
    // floor(e2 × log10 2) is the decimal exponent or one less.
    int exp = (e2 * 1233) >> 12;
    // Settles the estimate by comparing with the next power of ten. For 1000, e2 = 9 gives 9 ×
    // 1233 >> 12 = 2, and 1000 >= 10^3 raises it to 3. The two bounds keep the table index in 0 ..
    // 19.
    if (exp + 1 <= 15 && exp + 1 >= -4 && static_cast<double>(magnitude) >= kPow10[static_cast<std::size_t>(exp + 5)])
        ++exp;
    // If exp is off by one, n falls outside the 15-digit range; exp then moves and the scaling is
    // repeated from m, so no rounding error builds up.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Keeps p within kPow5. Values from 2^-14 up to 1E-4 pass the earlier check and leave
        // here; d is still untouched, so the general route can fill it.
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
        writeFifteenDigits(d.digits, n);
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
    // Copies the 14 digits after the separator. buf[1] is skipped unread, so a locale's comma
    // there does no harm; the exponent's sign follows the 'e', at buf + 17.
    std::copy(buf + 2, buf + 1 + kDigits, d.digits + 1);
    d.exp = std::atoi(buf + 2 + kDigits);
}

// The text of a decimal at p; returns the end.
char* emit(char* p, const Decimal& d) {
    int used = kDigits;
    while (used > 1 && d.digits[used - 1] == '0') --used;
    auto put = [&p](const char* from, int n) {
        std::memcpy(p, from, static_cast<std::size_t>(n));
        p += n;
    };
    // The exponent is written without a plus sign or padding, and a single digit gets no
    // separator: 1E20, 2.5E-7.
    if (d.exp < -4 || d.exp >= kDigits) {
        *p++ = d.digits[0];
        if (used > 1) {
            *p++ = '.';
            put(d.digits + 1, used - 1);
        }
        *p++ = 'E';
        return std::to_chars(p, p + 8, d.exp).ptr;
    }
    if (d.exp < 0) {
        *p++ = '0';
        *p++ = '.';
        // One zero for each place between the separator and the first digit: exp -3 writes two, so
        // digits 15 become 0.0015.
        for (int i = -1; i > d.exp; --i) *p++ = '0';
        put(d.digits, used);
        return p;
    }
    const int whole = d.exp + 1;
    // Takes `whole` digits even when fewer are `used`, which restores trimmed zeros that belong to
    // the number: 100 has used = 1 and whole = 3.
    put(d.digits, whole);
    if (used > whole) {
        *p++ = '.';
        put(d.digits + whole, used - whole);
    }
    return p;
}

// Writers into a buffer with room for one cell (kCellMax); each returns the end.
constexpr std::size_t kCellMax = 32;

// The longest int64_t text has 20 characters, so the conversion cannot run out of room.
char* writeInteger(char* p, int64_t value) { return std::to_chars(p, p + kCellMax, value).ptr; }

char* writeFloat(char* p, float value) {
    // Tested before the sign, so a NaN never gets a "-".
    if (std::isnan(value)) {
        std::memcpy(p, "NAN", 3);
        return p + 3;
    }
    // Negative zero is written as plain "0", while negative infinity keeps its sign: "-INF".
    if (std::signbit(value) && value != 0.0f) *p++ = '-';
    const float magnitude = std::fabs(value);
    if (std::isinf(magnitude)) {
        std::memcpy(p, "INF", 3);
        return p + 3;
    }
    if (magnitude == 0.0f) {
        *p++ = '0';
        return p;
    }
    Decimal d;
    if (!fastDecimal(magnitude, d)) slowDecimal(magnitude, d);
    return emit(p, d);
}

char* writeSeconds(char* p, int64_t ms) {
    // The sign is written separately because the division would lose it: -5 ms has 0 whole seconds
    // but must read -0.005.
    if (ms < 0) {
        *p++ = '-';
        ms = -ms;
    }
    p = writeInteger(p, ms / 1000);
    *p++ = '.';
    writeDigits(p, static_cast<uint32_t>(ms % 1000), 3);
    return p + 3;
}

}  // namespace

std::string_view columnHeader(int column) {
    return column >= 0 && column < kColumnCount ? kHeaders[static_cast<std::size_t>(column)] : std::string_view{};
}

std::string_view triggerName(int index) {
    return index >= 0 && index < kTriggerCount ? kTriggers[static_cast<std::size_t>(index)] : std::string_view{};
}

// The match is exact, including case; an unknown header gives nullopt, not a default column.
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
    char buf[kCellMax];
    out.append(buf, writeInteger(buf, value));
}

void appendFloat(std::string& out, float value) {
    char buf[kCellMax];
    out.append(buf, writeFloat(buf, value));
}

void appendSeconds(std::string& out, int64_t ms) {
    char buf[kCellMax];
    out.append(buf, writeSeconds(buf, ms));
}

int timerIntervalMs(int rowsPerSecond) {
    // The clamp also prevents a division by zero. A rate of 10 gives 99 ms; at 500 and above the
    // result stays at 1 ms.
    if (rowsPerSecond < 1) rowsPerSecond = 1;
    const int n = 1000 / rowsPerSecond;
    return n <= 1 ? 1 : n - 1;
}

std::string defaultFileName(std::string_view date, std::string_view time) {
    std::string d(date), t(time);
    // A "/" would be taken as a folder separator, and Windows refuses ":" in file names. "a/b" and
    // "1:2" give DATA(a.b-1.2).csv.
    std::replace(d.begin(), d.end(), '/', '.');
    std::replace(t.begin(), t.end(), ':', '.');
    return "DATA(" + d + "-" + t + ").csv";
}

std::string withCsvExtension(std::string name) {
    constexpr std::string_view ext = ".csv";
    // The length is tested first, because stepping back four characters from the end of a shorter
    // name would leave the string. "A.CSV" stays as it is; "a.txt" becomes "a.txt.csv".
    const bool has = name.size() >= ext.size() &&
                     std::equal(ext.begin(), ext.end(), name.end() - static_cast<std::ptrdiff_t>(ext.size()),
                                [](char e, char c) { return e == std::tolower(static_cast<unsigned char>(c)); });
    if (!has) name += ext;
    return name;
}

// The chosen columns are stored in ascending order without duplicates, all within 0 .. 31;
// appendRow's buffer size and its switch rely on this.
RowFormatter::RowFormatter(const std::array<bool, kColumnCount>& checked, bool timeColumn) : time_(timeColumn) {
    for (int c = 0; c < kColumnCount; ++c)
        if (checked[static_cast<std::size_t>(c)]) columns_.push_back(c);
}

void RowFormatter::appendHeader(std::string& out) const {
    if (time_) {
        out += kTimeHeader;
        out += ',';
    }
    // The last cell gets its comma too, as in appendRow, so header and data lines have the same
    // number of fields.
    for (int c : columns_) {
        out += kHeaders[static_cast<std::size_t>(c)];
        out += ',';
    }
}

void RowFormatter::appendRow(std::string& out, const Telemetry& t, int64_t elapsedMs) const {
    // The whole line in a local buffer, appended once: 33 cells and their commas at most.
    char buf[(kColumnCount + 1) * (kCellMax + 1)];
    // p is never checked against the end of buf: this holds because no cell writer exceeds
    // kCellMax characters and each column appears at most once.
    char* p = buf;
    if (time_) {
        p = writeSeconds(p, elapsedMs);
        *p++ = ',';
    }
    for (int c : columns_) {
        if (c < 20) {
            p = writeFloat(p, t.USER_DATA[static_cast<std::size_t>(c)]);
        } else {
            // Headers and fields differ in name: GYR_X comes from GYRO_X, and Angle_ROL, Angle_PIT
            // and Angle_YAW from ANGLE_X, ANGLE_Y and ANGLE_Z.
            switch (c) {
                case 20:
                    p = writeInteger(p, t.ACC_X);
                    break;
                case 21:
                    p = writeInteger(p, t.ACC_Y);
                    break;
                case 22:
                    p = writeInteger(p, t.ACC_Z);
                    break;
                case 23:
                    p = writeInteger(p, t.GYRO_X);
                    break;
                case 24:
                    p = writeInteger(p, t.GYRO_Y);
                    break;
                case 25:
                    p = writeInteger(p, t.GYRO_Z);
                    break;
                case 26:
                    p = writeInteger(p, t.MAG_X);
                    break;
                case 27:
                    p = writeInteger(p, t.MAG_Y);
                    break;
                case 28:
                    p = writeInteger(p, t.MAG_Z);
                    break;
                case 29:
                    p = writeFloat(p, t.ANGLE_X);
                    break;
                case 30:
                    p = writeFloat(p, t.ANGLE_Y);
                    break;
                // Only column 31 gets here, since the constructor stores no higher number.
                default:
                    p = writeFloat(p, t.ANGLE_Z);
                    break;
            }
        }
        *p++ = ',';
    }
    out.append(buf, p);
}

}  // namespace zyr::excel
