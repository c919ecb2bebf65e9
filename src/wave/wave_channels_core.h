// The waveform channel list, the slot defaults and the small rules of the waveform
// settings, shared by the page, its dialogs and the settings file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zyr::wave {

inline constexpr int kChannels = 54;
inline constexpr int kSlots = 20;

// Display names, indexed by channel number.
extern const std::array<const char*, kChannels> S_WAVE_NAME;
// Default slot colours and chart background, as 0xRRGGBB.
extern const std::array<uint32_t, kSlots> W_COLOR;
inline constexpr uint32_t B_WALL_COLOR = 0xFFFFFF;

// Channel a slot shows when the settings file has none: slot 0 "ACC_X" .. slot 19 "MOTO5".
inline constexpr int defaultChannel(int slot) { return slot + 20; }
inline constexpr int kDefaultPagenum = 1500;

// Display name of a channel; "" for a number outside the list.
std::string_view channelName(int channel);

// Colours in the settings file are 0x00BBGGRR integers.
uint32_t rgbToIniColor(uint32_t rgb);
uint32_t iniColorToRgb(uint32_t bgr);

// A zoom factor that is not above 0 (or not a number) becomes 1.
float sanitizeZoom(float zoom);
// A page width below 10 becomes 10.
int sanitizePagenum(int pagenum);
// The settings dialog's editable line-width list: a whole number 1 .. 20; anything else
// (empty, not a number) gives `fallback`.
int parseLineWidth(std::string_view text, int fallback);

// Proposed name of a saved chart: "WAVE(" + date with "/" → "." + "-" + time with ":" →
// "." + ").tee".
std::string proposedChartName(std::string_view date, std::string_view time);
// The chosen name with ".tee" appended unless it already ends in it.
std::string withChartExtension(std::string_view name);

}  // namespace zyr::wave
