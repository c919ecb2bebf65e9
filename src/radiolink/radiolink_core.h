// The radio link page's rules, free of widgets: taking the settings from what the controls
// hold, the address check, and the settings frame 0x40.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/module_settings.h"

namespace zyr::radiolink {

// What the controls hold, as read from them. The mode and air-rate choices come from the
// page's own state (the buttons only show them).
struct RadioLinkInputs {
    uint8_t runMode = 1;   // 1 "主发送", 0 "主接收"
    uint8_t airSpeed = 0;  // 0 2M, 1 1M, 2 250K
    std::array<double, 3> localAddr{1, 0, 88};
    std::array<double, 3> remoteAddr{1, 0, 88};
    int channel = 80;
    int retransfer = 15;
    std::string baudText = "500000";
    bool enableUart = false;
};

// The local and remote addresses differ in at least one byte (the edits' values rounded).
bool addressesDiffer(const RadioLinkInputs& in);

// Every value of the controls, taken together: when the baud text is not a whole number
// nothing is returned and the page keeps all its fields as they were.
std::optional<RadioLinkSettings> takeSettings(const RadioLinkInputs& in);

// The settings frame to the module: AA AF 40 0F, the 15 payload bytes, the sum.
std::vector<uint8_t> buildSettingsFrame(const RadioLinkSettings& s);

}  // namespace zyr::radiolink
