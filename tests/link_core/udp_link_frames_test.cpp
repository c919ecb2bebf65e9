// Which datagrams prove their sender to be a device: a whole device frame with a right
// checksum somewhere in the datagram, and nothing less.
#include <gtest/gtest.h>

#include "link/udp_link_frames.h"
#include "protocol/frame.h"

using namespace zyr;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST(UdpLinkFrames, OnlyAWholeCheckedDeviceFrameCounts) {
    const Bytes power = buildDeviceFrame(dev::POWER, Bytes{0x04, 0xD2, 0x00, 0x64});
    Bytes badSum = power;
    badSum.back() ^= 0x01;
    const Bytes empty = buildDeviceFrame(dev::MSG, Bytes{});
    Bytes tooLong = buildDeviceFrame(dev::USER_FIRST, Bytes(52, 0x11));  // LEN 52: the receiver refuses it
    struct Case {
        const char* name;
        Bytes datagram;
        bool holds;
    };
    const Case cases[] = {
        {"a device frame", power, true},
        {"a frame with no payload", empty, true},
        {"after noise and before a partial frame", cat({Bytes{0x00, 0xAA, 0x13}, power, Bytes{0xAA, 0xAA, 0x05}}),
         true},
        {"behind a bad frame", cat({badSum, power}), true},
        {"a wrong checksum", badSum, false},
        {"cut short by one byte", Bytes(power.begin(), power.end() - 1), false},
        {"a station frame", buildHostFrame(host::ACK, Bytes{0x01, 0xA0}), false},
        {"a payload longer than 51 bytes", tooLong, false},
        {"noise", Bytes{0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0x00, 0xFF}, false},
        {"nothing", Bytes{}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(holdsCheckedDeviceFrame(c.datagram), c.holds) << c.name;
}

}  // namespace
