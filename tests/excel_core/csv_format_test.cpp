// Row formatting of the CSV recorder: number formats, column order, names, the file
// name rules and the timer interval.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "excel/csv_format.h"
#include "protocol/station.h"

using namespace zyr;
using namespace zyr::excel;

namespace {

// appendFloat adds to the end of a string that already holds text, so each call here starts from
// an empty one and returns just that number's cell text.
std::string floatText(float v) {
    std::string s;
    appendFloat(s, v);
    return s;
}

// The C library's "%.15G" with the exponent written without "+" and leading zeros.
std::string referenceText(float v) {
    char buf[48];
    // "%G" picks the form itself: it uses an exponent only when the decimal exponent is below -4
    // or at least 15, and it drops trailing zeros.
    std::snprintf(buf, sizeof buf, "%.15G", static_cast<double>(v));
    std::string s(buf);
    const auto e = s.find('E');
    // Fixed-form numbers hold no 'E' and neither does "INF", so both are returned as the C library
    // wrote them.
    if (e == std::string::npos) return s;
    std::string exp = s.substr(e + 1);
    // The sign must be read before the next two lines cut it and the zeros away: "-05" becomes "5"
    // and goes back as "E-5", while "+20" becomes "E20".
    const bool negative = exp[0] == '-';
    exp.erase(0, 1);
    exp.erase(0, exp.find_first_not_of('0'));
    return s.substr(0, e + 1) + (negative ? "-" : "") + exp;
}

TEST(CsvNumbers, FloatsAreTheWidenedSingleInFifteenDigits) {
    // Expected texts show the float's real value, not the literal: 123456789 has no exact single,
    // and its nearest neighbour 123456792 is what gets printed. Negative zero is expected without
    // its sign.
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {12.34f, "12.3400001525879"},
        {1.5f, "1.5"},
        {100.0f, "100"},
        {-3.25f, "-3.25"},
        {0.0f, "0"},
        {-0.0f, "0"},
        {0.1f, "0.100000001490116"},
        {123456789.0f, "123456792"},
        {1e14f, "100000000376832"},
        {0.00025f, "0.000250000011874363"},
        {0.0001f, "9.99999974737875E-5"},  // just below 1E-4: exponent form
        {1e20f, "1.00000002004088E20"},
        {-1e-5f, "-9.99999974737875E-6"},
        {1e-40f, "9.99994610111476E-41"},  // subnormal
        {std::numeric_limits<float>::max(), "3.40282346638529E38"},
        {std::numeric_limits<float>::infinity(), "INF"},
        {-std::numeric_limits<float>::infinity(), "-INF"},
        {std::numeric_limits<float>::quiet_NaN(), "NAN"},
    };
    for (const auto& c : cases) EXPECT_EQ(floatText(c.value), c.text) << c.text;
}

// The exact route must agree with the C library's correctly rounded digits everywhere:
// random bit patterns, and every float next to a power of ten where the digit count or
// the form changes.
TEST(CsvNumbers, FloatsAgreeWithTheCLibraryAcrossTheRange) {
    std::mt19937 rng(7);
    int checked = 0;
    // ASSERT_EQ returns from this lambda only, so after a mismatch the loops carry on and the
    // failed value is not counted. NaN is skipped because the C library may print a sign with it;
    // the table above covers its text.
    auto check = [&](float v) {
        if (std::isnan(v)) return;
        ASSERT_EQ(floatText(v), referenceText(v)) << std::hexfloat << v;
        ++checked;
    };
    // The fixed seed makes a failure repeatable. About one pattern in 256 is an infinity or NaN,
    // so slightly fewer than 400000 of these are counted.
    for (int i = 0; i < 400000; ++i) {
        const uint32_t bits = rng();
        float v;
        std::memcpy(&v, &bits, sizeof v);
        check(v);
    }
    // Magnitudes from 1E-6 to 1E16, where the exact route works, densely.
    std::uniform_real_distribution<double> exponent(-6.0, 16.0);
    // Drawing the exponent rather than the value gives every decade the same share; uniform values
    // would nearly all fall in the top one.
    for (int i = 0; i < 400000; ++i) check(static_cast<float>(std::pow(10.0, exponent(rng))));
    for (int p = -8; p <= 17; ++p) {
        float v = static_cast<float>(std::pow(10.0, p));
        // Stepping back 50 floats and then checking 100 upwards covers the 50 below the power, the
        // power itself and the 49 above it.
        for (int k = 0; k < 50; ++k) v = std::nextafter(v, 0.0f);
        for (int k = 0; k < 100; ++k, v = std::nextafter(v, 1e30f)) check(v);
    }
    // Small integers and halves: values with few digits.
    for (int i = -5000; i <= 5000; ++i) check(static_cast<float>(i) / 2.0f);
    // Guards against loops that silently check nothing: the two random runs give nearly 800000,
    // the powers 26 * 100 = 2600 and the halves 10001.
    EXPECT_GT(checked, 800000);
}

// All values go into one string, which also shows that each call appends. Seconds come from
// milliseconds with three padded decimals: 60005 gives "60.005".
TEST(CsvNumbers, IntegersAndSeconds) {
    std::string s;
    appendInteger(s, 512);
    s += ',';
    appendInteger(s, -32768);
    s += ',';
    appendInteger(s, 0);
    s += ',';
    appendSeconds(s, 0);
    s += ',';
    appendSeconds(s, 1234);
    s += ',';
    appendSeconds(s, 60005);
    EXPECT_EQ(s, "512,-32768,0,0.000,1.234,60.005");
}

// Trigger names are written with a hyphen and column headers with an underscore, and lookups match
// exactly, including case. The positions differ too: Angle-PIT is trigger 31, while column 31 is
// Angle_YAW.
TEST(CsvNames, ListsAndTheStationAgreeOnPositions) {
    EXPECT_EQ(triggerName(csv_event::Timer), "Timer");
    EXPECT_EQ(triggerName(csv_event::User_Data1 + 2), "User_Data3");
    EXPECT_EQ(triggerName(csv_event::User_Data1 + 19), "User_Data20");
    EXPECT_EQ(triggerName(csv_event::ACC_X), "ACC-X");
    EXPECT_EQ(triggerName(csv_event::MAG_Z), "MAG-Z");
    EXPECT_EQ(triggerName(csv_event::Angle_ROL), "Angle-ROL");
    EXPECT_EQ(triggerName(csv_event::Angle_YAW), "Angle-YAW");
    // One past the last trigger yields an empty name.
    EXPECT_EQ(triggerName(kTriggerCount), "");
    EXPECT_EQ(triggerByName("Angle-PIT"), 31);
    EXPECT_EQ(triggerByName("angle-pit"), std::nullopt);

    EXPECT_EQ(columnHeader(0), "USER_DATA1");
    EXPECT_EQ(columnHeader(19), "USER_DATA20");
    EXPECT_EQ(columnHeader(20), "ACC_X");
    EXPECT_EQ(columnHeader(23), "GYR_X");
    EXPECT_EQ(columnHeader(28), "MAG_Z");
    EXPECT_EQ(columnHeader(31), "Angle_YAW");
    EXPECT_EQ(columnByHeader("Angle_ROL"), 29);
    EXPECT_EQ(columnByHeader("ACC-X"), std::nullopt);
}

TEST(CsvRows, ColumnsKeepTheirFixedOrderAndEveryCellEndsWithAComma) {
    std::array<bool, kColumnCount> checked{};
    checked[29] = true;  // Angle_ROL
    checked[20] = true;  // ACC_X
    Telemetry t;
    t.ACC_X = 512;
    t.ANGLE_X = -3.25f;
    t.ANGLE_Y = 7.0f;  // not chosen

    // Without the time column the time argument leaves no trace in the row. Neither call adds a
    // line break.
    const RowFormatter plain(checked, false);
    std::string header, row;
    plain.appendHeader(header);
    plain.appendRow(row, t, 5000);
    EXPECT_EQ(header, "ACC_X,Angle_ROL,");
    EXPECT_EQ(row, "512,-3.25,");

    const RowFormatter timed(checked, true);
    header.clear();
    row.clear();
    timed.appendHeader(header);
    timed.appendRow(row, t, 2500);
    EXPECT_EQ(header, "时间戳,ACC_X,Angle_ROL,");
    EXPECT_EQ(row, "2.500,512,-3.25,");

    // Every column reads its own field.
    checked.fill(true);
    // Quarters are exact in binary, so the cells stay short: index 0 gives 0.25 and index 19 gives
    // 5.
    for (int i = 0; i < 20; ++i) t.USER_DATA[static_cast<std::size_t>(i)] = static_cast<float>(i + 1) / 4.0f;
    t.ACC_X = 1, t.ACC_Y = 2, t.ACC_Z = 3, t.GYRO_X = -4, t.GYRO_Y = -5, t.GYRO_Z = -6;
    t.MAG_X = 7, t.MAG_Y = 8, t.MAG_Z = 9, t.ANGLE_X = 10.5f, t.ANGLE_Y = 11.5f, t.ANGLE_Z = 12.5f;
    row.clear();
    RowFormatter(checked, false).appendRow(row, t, 0);
    EXPECT_EQ(row,
              "0.25,0.5,0.75,1,1.25,1.5,1.75,2,2.25,2.5,2.75,3,3.25,3.5,3.75,4,4.25,4.5,4.75,5,"
              "1,2,3,-4,-5,-6,7,8,9,10.5,11.5,12.5,");

    // No column chosen: empty lines.
    header.clear();
    row.clear();
    // The telemetry is still filled from above, so the empty row comes from the selection alone.
    RowFormatter(std::array<bool, kColumnCount>{}, false).appendHeader(header);
    RowFormatter(std::array<bool, kColumnCount>{}, false).appendRow(row, t, 0);
    EXPECT_EQ(header, "");
    EXPECT_EQ(row, "");
}

TEST(CsvRules, TimerIntervalFromTheRate) {
    // The expected values equal 1000 / rate - 1 in whole numbers: rate 3 gives 333 - 1 = 332. Rate
    // 0 gives the same 999 as rate 1.
    const std::pair<int, int> cases[] = {{100, 9}, {1, 999}, {3, 332}, {300, 2},
                                         {500, 1}, {400, 1}, {2, 499}, {0, 999}};
    for (auto [rate, ms] : cases) EXPECT_EQ(timerIntervalMs(rate), ms) << rate;
}

TEST(CsvRules, FileNames) {
    // Slashes and colons both become dots, since a slash would split the name into directories.
    EXPECT_EQ(defaultFileName("2015/4/12", "9:05:03"), "DATA(2015.4.12-9.05.03).csv");
    EXPECT_EQ(defaultFileName("12.04.15", "09:05"), "DATA(12.04.15-09.05).csv");
    // Only a final ".csv", in either case, counts as present; other endings are kept and extended,
    // and a bare "csv" has no dot.
    const std::pair<const char*, const char*> names[] = {
        {"log", "log.csv"},    {"/tmp/x/log", "/tmp/x/log.csv"}, {"a.csv", "a.csv"},
        {"A.CSV", "A.CSV"},    {"a.csv.bak", "a.csv.bak.csv"},   {"csv", "csv.csv"},
        {"a.txt", "a.txt.csv"}};
    for (auto [in, out] : names) EXPECT_EQ(withCsvExtension(in), out) << in;
}

TEST(CsvRules, IntroIsBomCommaAndBanner) {
    const std::string intro = fileIntro();
    ASSERT_TRUE(intro.starts_with("\xEF\xBB\xBF,\r\n,■ 欢迎使用ZYR科创地面站!!  "));
    EXPECT_TRUE(intro.ends_with(" ■,\r\n"));
    // The intro ends its own last line, so the column header can follow directly as the third line
    // of the file.
    EXPECT_EQ(intro, std::string("\xEF\xBB\xBF,\r\n") + std::string(bannerLine()) + "\r\n");
}

}  // namespace
