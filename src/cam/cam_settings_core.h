// Section CAMSET of RX2SET.INI: the two targets' colour thresholds and their "边缘优化"
// switches, keys in the file's order. The file's other sections belong to the user-frame
// page and are left as they are. A missing or malformed key reads as its default; a value
// outside 0 .. 255 is clamped.
#pragma once

#include <vector>

#include "cam/cam_core.h"
#include "ui/settings_entries.h"

namespace zyr::cam {

inline constexpr const char* kCamSection = "CAMSET";

struct CamSettings {
    ColourRange target1;
    ColourRange target2;
    bool operator==(const CamSettings&) const = default;
};

// OBJ1-1-MIN, OBJ1-1-MAX .. OBJ1-3-MAX, OBJ2-1-MIN .. OBJ2-3-MAX, OBJ1_BY, OBJ2_BY.
std::vector<IniEntry> camSetEntries(const CamSettings& s);
CamSettings readCamSet(const IniLookup& lookup);

}  // namespace zyr::cam
