// The link settings group as plain values. The program-settings page fills it from its
// controls; the command-line tool fills it from its arguments.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "link/link_texts.h"

namespace zyr {

struct LinkSettings {
    std::string rdg_linkmode{link_mode::COM};  // "COM", "USB_HID", "UDP" or "TCP"
    std::string nrDeviceBox_com;               // port name from the list, or a device path typed in
    std::string cbb_baud = "115200";
    std::array<int, 4> nbe_socket1_ip{192, 168, 4, 1};  // UDP target address
    double nbe_socket1_host_port = 9000;                // UDP target port, read at every send
    double nbe_socket1_local_port = 9000;               // UDP local port
    std::string replayFile;                             // the capture the replay link ("回放") plays
};

// A port edit of the group as a port number: rounded and kept within 0 .. 65535.
inline uint16_t settingPort(double value) { return static_cast<uint16_t>(std::clamp(std::lround(value), 0L, 65535L)); }

// The UDP target address as dotted text.
inline std::string udpTargetText(const LinkSettings& s) {
    const auto& ip = s.nbe_socket1_ip;
    return std::to_string(ip[0]) + "." + std::to_string(ip[1]) + "." + std::to_string(ip[2]) + "." +
           std::to_string(ip[3]);
}

}  // namespace zyr
