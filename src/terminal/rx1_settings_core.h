// RX1SET.INI, the terminal page's settings: the format and text of the five send boxes,
// the auto-send interval of box 1 and the receive view's format.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "ui/settings_entries.h"

namespace zyr::terminal {

inline constexpr int kSendBoxes = 5;
inline constexpr int kAutoSendMinMs = 1;
inline constexpr int kAutoSendMaxMs = 99999;

struct Rx1Settings {
    std::array<bool, kSendBoxes> txHex{true, true, true, true, true};  // TX1..TX5
    std::array<std::string, kSendBoxes> txText{};                      // TX1STR..TX5STR, lines split by '\n'
    int txInterval = 100;                                              // TX1TIM, milliseconds
    bool rxHex = true;                                                 // RX
    bool operator==(const Rx1Settings&) const = default;
};

// Entries in file order: [发送设置] TX1..TX5, TX1STR..TX5STR, TX1TIM; [接收设置] RX.
std::vector<IniEntry> rx1SettingsEntries(const Rx1Settings& s);
// Missing or malformed keys keep their defaults; the interval is clamped to 1..99999.
Rx1Settings readRx1Settings(const IniLookup& lookup);

}  // namespace zyr::terminal
