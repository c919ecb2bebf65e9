/*
 * Converts the colour thresholds and smoothing flags of two targets to INI entries and back.
 * Writing and reading share thresholdKey() and visit the slots in the same nested order, so a
 * value written under a key is read back into the slot it came from. A change to the key scheme
 * must therefore suit both directions.
 */
#include "cam/cam_settings_core.h"

#include <algorithm>
#include <string>

namespace zyr::cam {

namespace {

// "OBJ<target>-<channel>-MIN" for index 2*(channel-1), "...-MAX" for the one after it.
std::string thresholdKey(int target, std::size_t index) {
    return "OBJ" + std::to_string(target) + "-" + std::to_string(index / 2 + 1) + (index % 2 == 0 ? "-MIN" : "-MAX");
}

}  // namespace

std::vector<IniEntry> camSetEntries(const CamSettings& s) {
    std::vector<IniEntry> e;
    const ColourRange* targets[2] = {&s.target1, &s.target2};
    for (int t = 0; t < 2; ++t)
        for (std::size_t i = 0; i < 6; ++i)
            e.push_back(iniIntEntry(kCamSection, thresholdKey(t + 1, i), targets[t]->hsv[i]));
    e.push_back(iniBoolEntry(kCamSection, "OBJ1_BY", s.target1.smooth));
    e.push_back(iniBoolEntry(kCamSection, "OBJ2_BY", s.target2.smooth));
    return e;
}

CamSettings readCamSet(const IniLookup& lookup) {
    CamSettings s;
    ColourRange* targets[2] = {&s.target1, &s.target2};
    for (int t = 0; t < 2; ++t)
        for (std::size_t i = 0; i < 6; ++i) {
            const int fallback = targets[t]->hsv[i];
            const auto v = iniInteger(lookup, kCamSection, thresholdKey(t + 1, i));
            // Clamping happens at 64 bits before the narrowing, so 300 becomes 255 instead of
            // wrapping to 44.
            targets[t]->hsv[i] = static_cast<uint8_t>(v ? std::clamp<long long>(*v, 0, 255) : fallback);
        }
    s.target1.smooth = iniBool(lookup, kCamSection, "OBJ1_BY", false);
    s.target2.smooth = iniBool(lookup, kCamSection, "OBJ2_BY", false);
    return s;
}

}  // namespace zyr::cam
