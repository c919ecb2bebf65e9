#include "link/hid_device_table.h"

#include <array>
#include <cstdio>

namespace zyr {

namespace {

constexpr std::array<HidKnownDevice, 7> kKnown{{
    {kHidVendorId, 0xA001, ZYR_TEXT_NOOP("HidDevices", "ZYRTarn四轴")},
    {kHidVendorId, 0xA002, ZYR_TEXT_NOOP("HidDevices", "ZYRBrio六轴")},
    {kHidVendorId, 0xA003, ZYR_TEXT_NOOP("HidDevices", "ZYR八轴")},
    {kHidVendorId, 0xA004, ZYR_TEXT_NOOP("HidDevices", "ZYRVell飞控")},
    {kHidVendorId, 0xA010, ZYR_TEXT_NOOP("HidDevices", "ZYR数传")},
    {kHidVendorId, 0xA011, ZYR_TEXT_NOOP("HidDevices", "ZYR遥控")},
    {kHidVendorId, 0xA030, ZYR_TEXT_NOOP("HidDevices", "ZYR无线定位模块")},
}};

}  // namespace

std::span<const HidKnownDevice> hidKnownDevices() { return kKnown; }

// Zero-padded uppercase, so 0x1F gives "001F".
std::string hidIdText(uint16_t id) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(id));
    return text;
}

// Both id texts are filled in even when no table entry matches; only the name depends on a match.
HidIdentity identifyHidDevice(uint16_t vendorId, uint16_t productId) {
    HidIdentity id;
    id.edt_hid_vid = hidIdText(vendorId);
    id.edt_hid_pid = hidIdText(productId);
    for (const HidKnownDevice& d : kKnown)
        if (d.vendorId == vendorId && d.productId == productId) id.lbl_hid_hwname = d.name;
    return id;
}

// Starts after the selection and ends with entry 0, without wrapping to the others: selected 2 of
// 5 gives 3, 4, 0. A negative selection with 3 entries gives 0, 1, 2.
std::vector<int> hidSearchOrder(int selected, int count) {
    std::vector<int> order;
    if (count <= 0) return order;
    for (int i = selected < 0 ? 0 : selected + 1; i < count; ++i) order.push_back(i);
    // The test on the front keeps 0 from being listed twice.
    if (order.empty() || order.front() != 0) order.push_back(0);
    return order;
}

}  // namespace zyr
