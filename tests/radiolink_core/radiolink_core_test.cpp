// The radio link page's rules: the settings frame, the baud text, the address check and
// taking the settings all together.
#include <gtest/gtest.h>

#include "radiolink/radiolink_core.h"

using namespace zyr;
using namespace zyr::radiolink;

namespace {

using Bytes = std::vector<uint8_t>;

// Pins the byte order of the settings frame without any page: first the defaults as a whole, then
// single fields by their index.
TEST(RadioLinkFrame, DefaultsAndBaudsOnTheWire) {
    EXPECT_EQ(buildSettingsFrame(RadioLinkSettings{}),
              (Bytes{0xAA, 0xAF, 0x40, 0x0F, 0x01, 0x00, 0x00, 0x07, 0xA1, 0x20,
                     0x00, 0x01, 0x00, 0x58, 0x01, 0x00, 0x58, 0x50, 0x0F, 0x82}));

    RadioLinkSettings s;
    s.RLink_UartBaud = 115200;
    s.RLink_RFChannel = 3;
    s.RLink_LocalAddr_2 = 0x11;
    s.RLink_RemoteAddr_0 = 0x22;
    const Bytes f = buildSettingsFrame(s);
    ASSERT_EQ(f.size(), 20u);
    // Frame bytes 6 to 9 are payload bytes 2 to 5, the baud with its high byte first: 115200 is
    // 0x0001C200.
    EXPECT_EQ(Bytes(f.begin() + 6, f.begin() + 10), (Bytes{0x00, 0x01, 0xC2, 0x00}));
    EXPECT_EQ(f[13], 0x11) << "local address before remote";
    EXPECT_EQ(f[14], 0x22);
    EXPECT_EQ(f[17], 3) << "channel after the addresses";
}

TEST(RadioLinkTake, AddressCheckRoundsEachEdit) {
    RadioLinkInputs in;
    EXPECT_FALSE(addressesDiffer(in));
    in.remoteAddr = {1, 0, 89};
    EXPECT_TRUE(addressesDiffer(in)) << "1.0.88 against 1.0.89";
    // 1.2, 0.4 and 87.6 round to 1, 0 and 88, which equals the default local address 1.0.88.
    in.remoteAddr = {1.2, 0.4, 87.6};
    EXPECT_FALSE(addressesDiffer(in)) << "values are rounded before they are compared";
}

TEST(RadioLinkTake, EveryFieldOrNone) {
    RadioLinkInputs in;
    in.runMode = 0;
    in.airSpeed = 2;
    in.localAddr = {9, 8, 7};
    in.remoteAddr = {6, 5, 4};
    in.channel = 125;
    in.retransfer = 3;
    in.baudText = "256000";
    in.enableUart = true;
    const std::optional<RadioLinkSettings> s = takeSettings(in);
    ASSERT_TRUE(s);
    // The order on the wire differs from that of the inputs: run mode, UART switch, baud (256000
    // is 0x0003E800), air speed, local address, remote address, channel, retransfer value.
    EXPECT_EQ(s->encode(), (Bytes{0, 1, 0x00, 0x03, 0xE8, 0x00, 2, 9, 8, 7, 6, 5, 4, 125, 3}));

    in.baudText = "fast";
    // The result is empty although the other inputs are still valid, so a caller cannot store part
    // of a set.
    EXPECT_FALSE(takeSettings(in)) << "a bad baud leaves nothing half taken";
    EXPECT_NE(badBaudMessage("fast").find("fast"), std::string::npos);
}

TEST(RadioLinkReadBack, BaudAndUartSwitch) {
    Bytes p = RadioLinkSettings{}.encode();
    p[1] = 2;
    p[2] = 0x00, p[3] = 0x00, p[4] = 0x25, p[5] = 0x80;
    const std::optional<RadioLinkSettings> s = RadioLinkSettings::decode(p);
    // decode() returns an optional, so it is checked before it is dereferenced.
    ASSERT_TRUE(s);
    EXPECT_EQ(s->RLink_UartBaud, 9600u);
    EXPECT_TRUE(s->RLink_EnableUart) << "any non-zero byte means enabled";
}

}  // namespace
