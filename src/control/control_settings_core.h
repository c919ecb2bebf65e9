// ControlSet.INI: the joystick mapping in section CONTROL, keys in the file's order
// (the ten axis lists, the six AUX buttons, the ten reverse boxes, the six AUX modes).
// A missing or malformed key, or an index outside its list, reads as that key's default.
#pragma once

#include <vector>

#include "control/control_core.h"
#include "ui/settings_entries.h"

namespace zyr::control {

inline constexpr const char* kControlSetFile = "ControlSet.INI";
inline constexpr const char* kControlSection = "CONTROL";

std::vector<IniEntry> controlSetEntries(const ControlMapping& m);
ControlMapping readControlSet(const IniLookup& lookup);

}  // namespace zyr::control
