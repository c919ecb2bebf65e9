// What the link button, the settings group and the status label show in each state.
#include <gtest/gtest.h>

#include "link/link_texts.h"

using namespace zyr;

// Compares the closed display, then one open display each for serial, HID and UDP; the open ones
// share button and settings state and differ in the label.
TEST(LinkDisplay, ClosedAndOpenStates) {
    const LinkDisplay closed = closedLinkDisplay();
    EXPECT_FALSE(closed.open);
    EXPECT_EQ(closed.btn_link, "打开连接");
    EXPECT_EQ(closed.btn_link_image, 0);
    EXPECT_TRUE(closed.gpb_linkset_enabled);
    EXPECT_EQ(closed.RzLabel_linktype, "COM:#\rBAUD:#");

    struct Case {
        LinkDisplay shown;
        const char* label;
    };
    // The label's two lines are parted by a lone carriage return. For UDP the host port comes
    // before the local port, so swapped arguments would show up as 9001 and 9000 exchanged.
    const Case open[] = {
        {serialLinkDisplay("ttyUSB0", "115200"), "COM:ttyUSB0\rBAUD:115200"},
        {hidLinkDisplay("ZYR数传", "0483", "A010"), "ZYR数传\rVID:0483 PID:A010"},
        {udpLinkDisplay("192.168.4.1", 9000, 9001), "HostIP:192.168.4.1\rHPort:9000 LPort:9001"},
    };
    for (const Case& c : open) {
        EXPECT_TRUE(c.shown.open);
        EXPECT_EQ(c.shown.btn_link, "断开连接");
        EXPECT_EQ(c.shown.btn_link_image, 1);
        EXPECT_FALSE(c.shown.gpb_linkset_enabled) << "the settings cannot change while a link is open";
        EXPECT_EQ(c.shown.RzLabel_linktype, c.label);
    }
}
