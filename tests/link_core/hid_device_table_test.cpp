// Names shown for HID devices and the order in which the search button tries them.
#include <gtest/gtest.h>

#include "link/hid_device_table.h"

using zyr::hidSearchOrder;
using zyr::identifyHidDevice;

namespace {

// Two tables of literal cases drive this file: identifyHidDevice must turn a vendor and product
// number into the texts shown, and hidSearchOrder must list the device indices to try, in order. A
// default-built HidIdentity is checked separately, as it stands for no selection.
struct NameCase {
    uint16_t vid, pid;
    const char* vidText;
    const char* pidText;
    const char* name;
};

class HidDeviceName : public ::testing::TestWithParam<NameCase> {};

TEST_P(HidDeviceName, ShowsIdsAndName) {
    const NameCase& c = GetParam();
    const auto id = identifyHidDevice(c.vid, c.pid);
    EXPECT_EQ(id.edt_hid_vid, c.vidText);
    EXPECT_EQ(id.edt_hid_pid, c.pidText);
    EXPECT_EQ(id.lbl_hid_hwname, c.name);
    // known() has to agree with the name shown.
    EXPECT_EQ(id.known(), std::string(c.name) != "未知");
}

// Both numbers must match for a name to be found, and an unlisted pair still shows its ids. They
// are four uppercase hex digits padded with zeros, so 0x000A becomes "000A".
INSTANTIATE_TEST_SUITE_P(Table, HidDeviceName,
                         ::testing::Values(NameCase{0x0483, 0xA001, "0483", "A001", "ZYRTarn四轴"},
                                           NameCase{0x0483, 0xA002, "0483", "A002", "ZYRBrio六轴"},
                                           NameCase{0x0483, 0xA003, "0483", "A003", "ZYR八轴"},
                                           NameCase{0x0483, 0xA004, "0483", "A004", "ZYRVell飞控"},
                                           NameCase{0x0483, 0xA010, "0483", "A010", "ZYR数传"},
                                           NameCase{0x0483, 0xA011, "0483", "A011", "ZYR遥控"},
                                           NameCase{0x0483, 0xA030, "0483", "A030", "ZYR无线定位模块"},
                                           NameCase{0x0483, 0xA0FF, "0483", "A0FF", "未知"},
                                           NameCase{0x1234, 0xA001, "1234", "A001",
                                                    "未知"},  // right product, wrong vendor
                                           NameCase{0x0000, 0x000A, "0000", "000A", "未知"}));

TEST(HidDeviceName, NothingSelectedShowsTheFormTexts) {
    // No selection differs from an unknown device: the id fields hold placeholder words here, not
    // digits.
    const zyr::HidIdentity none;
    EXPECT_EQ(none.edt_hid_vid, "VID");
    EXPECT_EQ(none.edt_hid_pid, "PID");
    EXPECT_EQ(none.lbl_hid_hwname, "未知");
    EXPECT_FALSE(none.known());
}

struct OrderCase {
    int selected, count;
    std::vector<int> order;
};

class HidSearchOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(HidSearchOrder, FromTheNextDeviceToTheLastThenDeviceZero) {
    EXPECT_EQ(hidSearchOrder(GetParam().selected, GetParam().count), GetParam().order);
}

// The walk starts at selected + 1 and ends with 0, so selected 1 of 4 gives 2, 3, 0 and leaves out
// 1 itself. With -1 the walk already starts at 0, which must not be added again. An empty list
// gives no order, whatever is selected.
INSTANTIATE_TEST_SUITE_P(Lists, HidSearchOrder,
                         ::testing::Values(OrderCase{0, 3, {1, 2, 0}}, OrderCase{1, 4, {2, 3, 0}},
                                           OrderCase{3, 4, {0}},         // last selected: only device 0
                                           OrderCase{-1, 3, {0, 1, 2}},  // nothing selected: device 0 once
                                           OrderCase{0, 1, {0}}, OrderCase{-1, 0, {}}, OrderCase{2, 0, {}}));

}  // namespace
