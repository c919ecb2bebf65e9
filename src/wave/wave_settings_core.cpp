/*
 * Turns the waveform page's settings into a flat list of INI entries and builds them back from a
 * lookup function, without touching a file itself. Writing and reading share the section names but
 * each spells out its keys, so a key changed on one side must change on the other. Colours swap
 * byte order on the way in and out, and reading replaces missing or unusable values, so callers
 * need no error path.
 */
#include "wave/wave_settings_core.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace zyr::wave {

namespace {

const std::string kCommon = "波形设置";

std::string sectionOf(std::size_t slot) { return kCommon + std::to_string(slot); }

// std::to_chars ignores the locale and writes '.', which is then swapped: 2.5 with ',' gives
// "2,5". The shortest form of a float fits easily in 32 chars, so the result code is not checked.
std::string zoomText(float zoom, char decimalPoint) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, zoom);
    std::string s(buf, r.ptr);
    std::replace(s.begin(), s.end(), '.', decimalPoint);
    return s;
}

float zoomValue(std::string text) {
    std::replace(text.begin(), text.end(), ',', '.');
    std::string_view v = text;
    while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t' || v.back() == '\r')) v.remove_suffix(1);
    // std::from_chars rejects a leading plus sign, as it does leading blanks, so both are stripped
    // first.
    if (!v.empty() && v.front() == '+') v.remove_prefix(1);
    double d = 0;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), d);
    // The whole text must be a number: "2,5" reads as 2.5, but "2.5x" stops early and gives 1.
    const bool ok = ec == std::errc() && end == v.data() + v.size() && !v.empty();
    return sanitizeZoom(ok ? static_cast<float>(d) : 1.0f);
}

uint32_t colorValue(const IniLookup& lookup, const std::string& section, const std::string& key, uint32_t fallbackRgb) {
    // The fallback goes into file byte order first, since the line below converts whichever value
    // comes back: 0x112233 passes as 0x332211 and returns as 0x112233.
    const int bgr = iniInt(lookup, section, key, static_cast<int>(rgbToIniColor(fallbackRgb)));
    return iniColorToRgb(static_cast<uint32_t>(bgr));
}

}  // namespace

WaveSettings::WaveSettings() {
    for (std::size_t i = 0; i < kSlots; ++i) {
        perSlot[i].color = W_COLOR[i];
        perSlot[i].channel = defaultChannel(static_cast<int>(i));
    }
}

std::vector<IniEntry> waveSettingsEntries(const WaveSettings& s, char decimalPoint) {
    std::vector<IniEntry> out;
    for (std::size_t i = 0; i < kSlots; ++i) {
        const std::string sec = sectionOf(i);
        const WaveSlotSettings& slot = s.perSlot[i];
        out.push_back(iniBoolEntry(sec, "Visable", slot.visible));
        out.push_back(iniIntEntry(sec, "color", static_cast<int>(rgbToIniColor(slot.color & 0xFFFFFF))));
        out.push_back({sec, "Zoom", zoomText(slot.zoom, decimalPoint)});
        out.push_back(iniIntEntry(sec, "NameSet", slot.channel));
    }
    out.push_back(iniIntEntry(kCommon, "backwall_color", static_cast<int>(rgbToIniColor(s.backColor & 0xFFFFFF))));
    out.push_back(iniBoolEntry(kCommon, "DrawAllPoints", s.drawAllPoints));
    out.push_back(iniIntEntry(kCommon, "WAVE_PAGENUM", s.pagenum));
    out.push_back(iniIntEntry(kCommon, "LINE_WITH", s.lineWidth));
    return out;
}

WaveSettings readWaveSettings(const IniLookup& lookup) {
    WaveSettings s;
    for (std::size_t i = 0; i < kSlots; ++i) {
        const std::string sec = sectionOf(i);
        WaveSlotSettings& slot = s.perSlot[i];
        const int fallbackChannel = defaultChannel(static_cast<int>(i));
        slot.visible = iniBool(lookup, sec, "Visable", false);
        slot.color = colorValue(lookup, sec, "color", W_COLOR[i]);
        const int channel = iniInt(lookup, sec, "NameSet", fallbackChannel);
        // A channel number outside the list would never draw: take the default instead.
        slot.channel = channel >= 0 && channel < kChannels ? channel : fallbackChannel;
        const std::optional<std::string> zoom = lookup(sec, "Zoom");
        slot.zoom = zoom ? zoomValue(*zoom) : 1.0f;
    }
    s.backColor = colorValue(lookup, kCommon, "backwall_color", B_WALL_COLOR);
    s.drawAllPoints = iniBool(lookup, kCommon, "DrawAllPoints", false);
    s.pagenum = sanitizePagenum(iniInt(lookup, kCommon, "WAVE_PAGENUM", kDefaultPagenum));
    // Out-of-range widths move to the nearer limit: 0 becomes 1 and 50 becomes 20.
    s.lineWidth = std::clamp(iniInt(lookup, kCommon, "LINE_WITH", 1), 1, 20);
    return s;
}

}  // namespace zyr::wave
