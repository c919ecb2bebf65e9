// The HID devices the station recognises, and the order in which the search button tries
// the devices of the list.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/ui_text.h"

namespace zyr {

inline constexpr uint16_t kHidVendorId = 0x0483;

struct HidKnownDevice {
    uint16_t vendorId;
    uint16_t productId;
    const char* name;
};

// Every device of the table, in table order.
std::span<const HidKnownDevice> hidKnownDevices();

// The names (the table's and this one) are handed out untranslated: the interface shows
// them translated in the context "HidDevices".
inline constexpr std::string_view kHidUnknownName = ZYR_TEXT_NOOP("HidDevices", "未知");

// What Hid_DeviceScan shows for a device: its ids as four upper-case hex digits
// (`edt_hid_vid`, `edt_hid_pid`) and its name (`lbl_hid_hwname`), "未知" when it is not in
// the table.
struct HidIdentity {
    std::string edt_hid_vid = "VID";
    std::string edt_hid_pid = "PID";
    std::string lbl_hid_hwname{kHidUnknownName};
    bool known() const { return lbl_hid_hwname != kHidUnknownName; }
};

HidIdentity identifyHidDevice(uint16_t vendorId, uint16_t productId);

// Four upper-case hex digits.
std::string hidIdText(uint16_t id);

// Indexes the search button tries, in order, in a list of `count` devices of which
// `selected` is selected (-1 for none): the devices after the selected one to the end of
// the list, then device 0. Device 0 is not tried twice.
std::vector<int> hidSearchOrder(int selected, int count);

}  // namespace zyr
