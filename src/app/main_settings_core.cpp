#include "app/main_settings_core.h"

#include <algorithm>
#include <string>

#include "protocol/ui_text.h"

namespace zyr::app {

namespace {

const std::string kLink = "LINK", kCom = "COM_SET", kTcp = "TCP_SET", kUdp = "UDP_SET", kCheck = "Data_Check",
                  kMav = "MAVLINK", k3d = "3D", kRaw = "RAW_DATA", kUi = "UI";

// Array index 0..3 becomes IP_1..IP_4.
std::string ipKey(std::size_t i) { return "IP_" + std::to_string(i + 1); }

// Gives the fallback, itself not clamped, when the lookup yields no integer. Clamping happens in
// long long before the cast: a port of 4294967297 becomes 65535, where narrowing first would wrap
// it to 1.
int clamped(const IniLookup& lookup, const std::string& section, const std::string& key, int fallback, int lo, int hi) {
    const std::optional<long long> n = iniInteger(lookup, section, key);
    return n ? static_cast<int>(std::clamp<long long>(*n, lo, hi)) : fallback;
}

}  // namespace

std::vector<IniEntry> mainSettingsEntries(const MainSettings& s) {
    std::vector<IniEntry> out;
    out.push_back(iniIntEntry(kLink, "Mode", s.linkMode));
    out.push_back(iniIntEntry(kCom, "COM_Baud", s.baudIndex));
    for (std::size_t i = 0; i < 4; ++i) out.push_back(iniIntEntry(kTcp, ipKey(i), s.udpTargetIp[i]));
    out.push_back(iniIntEntry(kTcp, "Host_Port", s.udpTargetPort));
    out.push_back(iniIntEntry(kTcp, "Local_Port", s.udpLocalPort));
    for (std::size_t i = 0; i < 4; ++i) out.push_back(iniIntEntry(kUdp, ipKey(i), s.tcpIp[i]));
    out.push_back(iniIntEntry(kUdp, "Port", s.tcpPort));
    out.push_back(iniBoolEntry(kCheck, "Enable", s.dataCheck));
    out.push_back(iniBoolEntry(kMav, "Enable", s.mavlink));
    out.push_back(iniIntEntry(k3d, "Model", s.model3d));
    out.push_back(iniBoolEntry(kRaw, "Record", s.recordRaw));
    out.push_back({kUi, "Language", s.language});
    return out;
}

MainSettings readMainSettings(const IniLookup& lookup) {
    MainSettings s;
    s.linkMode = clamped(lookup, kLink, "Mode", 0, 0, kLinkModes - 1);
    s.baudIndex = clamped(lookup, kCom, "COM_Baud", 0, 0, kBaudRates - 1);
    for (std::size_t i = 0; i < 4; ++i) s.udpTargetIp[i] = clamped(lookup, kTcp, ipKey(i), 255, 0, 255);
    s.udpTargetPort = clamped(lookup, kTcp, "Host_Port", 0, 0, 65535);
    s.udpLocalPort = clamped(lookup, kTcp, "Local_Port", 0, 0, 65535);
    for (std::size_t i = 0; i < 4; ++i) s.tcpIp[i] = clamped(lookup, kUdp, ipKey(i), 255, 0, 255);
    s.tcpPort = clamped(lookup, kUdp, "Port", 0, 0, 65535);
    s.dataCheck = iniBool(lookup, kCheck, "Enable", true);
    s.mavlink = iniBool(lookup, kMav, "Enable", false);
    s.model3d = clamped(lookup, k3d, "Model", 0, 0, k3dModels - 1);
    s.recordRaw = iniBool(lookup, kRaw, "Record", false);
    const std::optional<std::string> language = lookup(kUi, "Language");
    if (language && isLanguageCode(*language)) s.language = *language;
    return s;
}

}  // namespace zyr::app
