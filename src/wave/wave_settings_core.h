// WAVESET.INI as plain data: one section per slot ("波形设置0" .. "波形设置19") and the
// common section "波形设置". The key spellings are those of files already in use. Read
// values are made usable: an unknown channel takes the slot's default, a zoom that is not
// above 0 becomes 1, the page width is at least 10 and the line width 1 .. 20.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "ui/settings_entries.h"
#include "wave/wave_channels_core.h"

namespace zyr::wave {

struct WaveSlotSettings {
    bool visible = false;  // Visable
    uint32_t color = 0;    // color, as 0xRRGGBB here (0x00BBGGRR in the file)
    float zoom = 1.0f;     // Zoom
    int channel = 0;       // NameSet
    bool operator==(const WaveSlotSettings&) const = default;
};

struct WaveSettings {
    WaveSettings();
    std::array<WaveSlotSettings, kSlots> perSlot;
    uint32_t backColor = B_WALL_COLOR;  // backwall_color
    bool drawAllPoints = false;         // DrawAllPoints
    int pagenum = kDefaultPagenum;      // WAVE_PAGENUM
    int lineWidth = 1;                  // LINE_WITH
    bool operator==(const WaveSettings&) const = default;
};

// The zoom is written as the shortest decimal that reads back as the same float, with
// `decimalPoint` as its separator (the system's).
std::vector<IniEntry> waveSettingsEntries(const WaveSettings& s, char decimalPoint);
// A zoom is read with either '.' or ',' as its separator.
WaveSettings readWaveSettings(const IniLookup& lookup);

}  // namespace zyr::wave
