// Gathers the facts access_diagnosis.h reasons on: who owns a device node, whether the
// account is in its group, whether this login carries that group, whether the udev rule is
// installed. On systems without device nodes (Windows) there is nothing to gather.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "link/access_diagnosis.h"

namespace zyr {

// Folders udev reads rules from.
std::vector<std::string> defaultUdevRuleDirs();

// True when the node exists and this process may not open it for reading and writing
// because of its permissions.
bool deviceAccessDenied(const std::string& path);

// Facts about `path` for the account running this process; nullopt when the node cannot
// be examined.
std::optional<DeviceAccessFacts> probeDeviceAccess(const std::string& path, DeviceKind kind,
                                                   const std::vector<std::string>& ruleDirs = defaultUdevRuleDirs());

// The advice line for a node this process may not open, or nullopt when access is not the
// problem (the node is missing, busy, or may be opened).
std::optional<std::string> accessAdviceFor(const std::string& path, DeviceKind kind, TextLanguage language);

}  // namespace zyr
