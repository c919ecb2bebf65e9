// The link settings group as plain values. The program-settings page fills it from its
// controls; the command-line tool fills it from its arguments.
#pragma once

#include <array>
#include <string>

#include "link_texts.h"

namespace zyr {

struct LinkSettings {
    std::string rdg_linkmode{link_mode::COM};  // "COM", "USB_HID", "UDP" or "TCP"
    std::string nrDeviceBox_com;               // port name from the list, or a device path typed in
    std::string cbb_baud = "115200";
    std::array<int, 4> nbe_socket1_ip{192, 168, 4, 1};  // UDP target address
    double nbe_socket1_host_port = 9000;                 // UDP target port, read at every send
    double nbe_socket1_local_port = 9000;                // UDP local port
};

}  // namespace zyr
