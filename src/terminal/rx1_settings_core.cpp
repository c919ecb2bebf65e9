/*
 * Turns Rx1Settings into INI entries and back. Both directions build the box keys with boxKey and
 * use the same two section names, so what one writes the other finds.
 */
#include "terminal/rx1_settings_core.h"

#include <algorithm>

#include "terminal/ini_text_core.h"

namespace zyr::terminal {

namespace {
const std::string kSend = "发送设置";
const std::string kReceive = "接收设置";

// Keys count from 1: boxKey(0, "STR") gives TX1STR, and an empty suffix gives TX1.
std::string boxKey(int i, const char* suffix) { return "TX" + std::to_string(i + 1) + suffix; }
}  // namespace

std::vector<IniEntry> rx1SettingsEntries(const Rx1Settings& s) {
    std::vector<IniEntry> out;
    for (int i = 0; i < kSendBoxes; ++i) out.push_back({kSend, boxKey(i, ""), s.txHex[i] ? "1" : "0"});
    for (int i = 0; i < kSendBoxes; ++i) out.push_back({kSend, boxKey(i, "STR"), encodeIniText(s.txText[i])});
    out.push_back({kSend, "TX1TIM", std::to_string(s.txInterval)});
    out.push_back({kReceive, "RX", s.rxHex ? "1" : "0"});
    return out;
}

Rx1Settings readRx1Settings(const IniLookup& lookup) {
    Rx1Settings s;
    for (int i = 0; i < kSendBoxes; ++i) {
        s.txHex[i] = iniBool(lookup, kSend, boxKey(i, ""), true);
        if (const auto v = lookup(kSend, boxKey(i, "STR"))) s.txText[i] = decodeIniText(*v);
    }
    // Clamping before the cast keeps a stored 3000000000 from wrapping: it becomes 99999. Without
    // the key the default of 100 stays.
    if (const auto n = iniInteger(lookup, kSend, "TX1TIM"))
        s.txInterval = static_cast<int>(std::clamp<long long>(*n, kAutoSendMinMs, kAutoSendMaxMs));
    s.rxHex = iniBool(lookup, kReceive, "RX", true);
    return s;
}

}  // namespace zyr::terminal
