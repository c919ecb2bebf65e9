// Why an account may not open a serial port or HID device, and what to do about it.
//
// The facts are gathered from the system (device_access_probe.h); the reasoning here works
// on them alone, so every case can be checked without a real device.
#pragma once

#include <string>
#include <string_view>

namespace zyr {

enum class DeviceKind { Serial, Hid };

// The rules file shipped for the HID devices of the table (and read by the diagnosis).
inline constexpr std::string_view kUdevRuleFileName = "70-zyrgs.rules";
// The group that rules file gives the HID nodes, for logins without a local seat.
inline constexpr std::string_view kHidGroup = "plugdev";

struct DeviceAccessFacts {
    std::string path;  // device node as opened
    DeviceKind kind = DeviceKind::Serial;
    std::string user;                // account name
    std::string group;               // group owning the device node
    unsigned mode = 0;               // permission bits of the node
    bool accountInGroup = false;     // the group database lists the account in `group`
    bool loginHasGroup = false;      // the running process carries `group`
    bool udevRuleInstalled = false;  // kUdevRuleFileName is in a udev rules folder
    bool groupCanReadWrite() const { return (mode & 060) == 060; }
};

enum class AccessProblem {
    NotInGroup,          // the account is not in the device's group
    GroupNotInLogin,     // it is, but this login started before it joined
    UdevRuleMissing,     // no group may use the node: the udev rule is missing
    UdevRuleNotApplied,  // the rule is installed but the node predates it
};

AccessProblem diagnoseAccess(const DeviceAccessFacts& facts);

enum class TextLanguage { Chinese, English };

// One line that names the problem and its fix. Never suggests opening the node to everyone.
std::string accessAdvice(const DeviceAccessFacts& facts, AccessProblem problem, TextLanguage language);

}  // namespace zyr
