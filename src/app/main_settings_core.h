// MainSet.INI as plain data: the program-settings page's values, the file's entries in key
// order, and the read with the table's defaults (a missing key or file gives the default,
// not the form's own value) and every value clamped to its control's range.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "ui/settings_entries.h"

namespace zyr::app {

inline constexpr int kLinkModes = 4;  // COM, USB_HID, UDP, TCP
inline constexpr int kBaudRates = 7;  // 1200 .. 500000
inline constexpr int k3dModels = 2;   // 模型1, 模型2

struct MainSettings {
    int linkMode = 0;   // [LINK] Mode
    int baudIndex = 0;  // [COM_SET] COM_Baud
    // Section TCP_SET holds the group captioned "UDP设置" and section UDP_SET the disabled
    // group captioned "TCP设置": existing files depend on this crossing.
    std::array<int, 4> udpTargetIp{255, 255, 255, 255};  // [TCP_SET] IP_1 .. IP_4
    int udpTargetPort = 0;                               // [TCP_SET] Host_Port
    int udpLocalPort = 0;                                // [TCP_SET] Local_Port
    std::array<int, 4> tcpIp{255, 255, 255, 255};        // [UDP_SET] IP_1 .. IP_4
    int tcpPort = 0;                                     // [UDP_SET] Port
    bool dataCheck = true;                               // [Data_Check] Enable
    bool mavlink = false;                                // [MAVLINK] Enable
    int model3d = 0;                                     // [3D] Model
    // Beyond the original file: the switch "记录原始数据", after all the keys above.
    bool recordRaw = false;  // [RAW_DATA] Record
    // After that: the interface language "界面语言", zh, en or system (follow the system's
    // locale); anything else reads as zh.
    std::string language = "zh";  // [UI] Language
    bool operator==(const MainSettings&) const = default;
};

std::vector<IniEntry> mainSettingsEntries(const MainSettings& s);
MainSettings readMainSettings(const IniLookup& lookup);

}  // namespace zyr::app
