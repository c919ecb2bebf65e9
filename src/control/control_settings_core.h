// ControlSet.INI: the joystick mapping in section CONTROL, keys in the file's order
// (the ten axis lists, the six AUX buttons, the ten reverse boxes, the six AUX modes), then
// JOY_LOST: what control does when the joystick is lost (0 centre and go on, 1 stop).
// A missing or malformed key, or an index outside its list, reads as that key's default.
#pragma once

#include <vector>

#include "control/control_core.h"
#include "ui/settings_entries.h"

namespace zyr::control {

inline constexpr const char* kControlSection = "CONTROL";
inline constexpr const char* kOnLostKey = "JOY_LOST";

std::vector<IniEntry> controlSetEntries(const ControlMapping& m);
ControlMapping readControlSet(const IniLookup& lookup);

}  // namespace zyr::control
