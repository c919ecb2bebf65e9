/*
 * Holds the channel names and slot colours together with stateless helpers that bring settings
 * values into usable form: colour order, zoom, page width, line width and chart file names.
 * Out-of-range numbers are mostly corrected rather than reported, so callers get a value they can
 * apply directly.
 */
#include "wave/wave_channels_core.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace zyr::wave {

// The position is the channel number, so reordering changes what a stored number means.
// defaultChannel also relies on it: slot 0 maps to 20, "ACC_X", and slot 19 to 39, "MOTO5".
const std::array<const char*, kChannels> S_WAVE_NAME = {
    "UserData_1",  "UserData_2",  "UserData_3",  "UserData_4",  "UserData_5",  "UserData_6",  "UserData_7",
    "UserData_8",  "UserData_9",  "UserData_10", "UserData_11", "UserData_12", "UserData_13", "UserData_14",
    "UserData_15", "UserData_16", "UserData_17", "UserData_18", "UserData_19", "UserData_20", "ACC_X",
    "ACC_Y",       "ACC_Z",       "GYR_X",       "GYR_Y",       "GYR_Z",       "MAG_X",       "MAG_Y",
    "MAG_Z",       "ROL",         "PIT",         "YAW",         "ALT",         "ALT_BAR",     "ALT_CSB",
    "MOTO1",       "MOTO2",       "MOTO3",       "MOTO4",       "MOTO5",       "MOTO6",       "MOTO7",
    "MOTO8",       "VOTAGE",      "CURRENT",     "R_DIST_FL",   "R_DIST_FR",   "R_DIST_BL",   "R_DIST_BR",
    "R_ALT_L_1",   "R_ALT_L_2",   "R_LOC_X",     "R_LOC_Y",     "R_LOC_Z",
};

const std::array<uint32_t, kSlots> W_COLOR = {
    0x009298, 0xA2007C, 0xF1AF00, 0x1B4F93, 0xE54646, 0x008C5E, 0xB2001F, 0x5BBD2B, 0x00DBDB, 0xACACAC,
    0x00B2BF, 0xC57CAC, 0xF3C246, 0x7388C1, 0xF5A89A, 0x98D0B9, 0xDF4629, 0xAFD788, 0x9DFFFF, 0x808080,
};

std::string_view channelName(int channel) {
    if (channel < 0 || channel >= kChannels) return {};
    return S_WAVE_NAME[static_cast<std::size_t>(channel)];
}

// Swaps the outer bytes and keeps the middle one: 0x1B4F93 becomes 0x934F1B. Bits above the low 24
// are dropped.
uint32_t rgbToIniColor(uint32_t rgb) { return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF); }

// The swap is its own inverse, so reading reuses the writing function.
uint32_t iniColorToRgb(uint32_t bgr) { return rgbToIniColor(bgr & 0xFFFFFF); }

// The test is written as "above 0" because every comparison with NaN is false, which sends NaN to
// 1 as well.
float sanitizeZoom(float zoom) { return zoom > 0 ? zoom : 1.0f; }

int sanitizePagenum(int pagenum) { return std::max(pagenum, 10); }

int parseLineWidth(std::string_view text, int fallback) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    int v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return fallback;
    // A number outside the range is clamped and does not give the fallback: "25" yields 20 and "0"
    // yields 1. Text such as "3px" or an empty string has already returned `fallback` above.
    return std::clamp(v, 1, 20);
}

// Slashes and colons cannot appear in Windows file names, so a time of "12:30:05" goes in as
// "12.30.05".
std::string proposedChartName(std::string_view date, std::string_view time) {
    std::string d(date), t(time);
    std::replace(d.begin(), d.end(), '/', '.');
    std::replace(t.begin(), t.end(), ':', '.');
    return "WAVE(" + d + "-" + t + ").tee";
}

std::string withChartExtension(std::string_view name) {
    std::string s(name);
    // The length test comes first because size() - 4 would wrap around for shorter names. The
    // comparison is case-sensitive: "a.TEE" becomes "a.TEE.tee".
    if (s.size() >= 4 && s.compare(s.size() - 4, 4, ".tee") == 0) return s;
    return s + ".tee";
}

}  // namespace zyr::wave
