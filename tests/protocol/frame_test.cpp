/*
 * Pins the byte layout that the frame builders and field readers must agree on. Expected bytes are
 * written out as hex text, so a change of order, width or checksum shows up as a byte difference.
 * Reading and writing share the samples -200 and 1.5, which holds both directions to the same
 * big-endian encoding.
 */
#include <gtest/gtest.h>

#include "protocol/command_sender.h"
#include "protocol/frame.h"
#include "recording_hooks.h"

using namespace zyr;
using zyr::test::hex;

TEST(Frame, EnvelopeAndChecksum) {
    // The version request sums to 0x1FC and carries its low byte.
    EXPECT_EQ(buildCommandFrame(host::ACK, cmd::REQ_VERSION), hex("AA AF 02 01 A0 FC"));
    EXPECT_EQ(buildCommandFrame(host::ACK, cmd::REQ_PID), hex("AA AF 02 01 01 5D"));
    // Sums to 0x15D like the frame above, because swapping two byte values leaves a plain sum
    // unchanged.
    EXPECT_EQ(buildCommandFrame(host::CONMAND, cmd::CAL_GYRO), hex("AA AF 01 01 02 5D"));
    // LEN 0 makes a five-byte frame.
    EXPECT_EQ(buildDeviceFrame(0x16, {}), hex("AA AA 16 00 6A"));
    // LEN is one byte, so 256 payload bytes cannot be expressed.
    std::vector<uint8_t> tooLong(256);
    EXPECT_THROW(buildHostFrame(0xF1, tooLong), std::length_error);
}

TEST(Frame, BigEndianFields) {
    const auto b = hex("04 D2 FF 38 FF FF FF FE 3F C0 00 00");
    EXPECT_EQ(readU16(&b[0]), 1234);
    EXPECT_FLOAT_EQ(readI16(&b[0]) / 100.0f, 12.34f);
    EXPECT_EQ(readI16(&b[2]), -200);
    EXPECT_EQ(readU16(&b[2]), 0xFF38);
    EXPECT_EQ(readI32(&b[4]), -2);
    EXPECT_EQ(readU32(&b[4]), 0xFFFFFFFEu);
    EXPECT_FLOAT_EQ(readF32(&b[8]), 1.5f);

    std::vector<uint8_t> out;
    putI16(out, -200);
    putU32(out, 500000);
    putF32(out, 1.5f);
    EXPECT_EQ(out, hex("FF 38 00 07 A1 20 3F C0 00 00"));
}

TEST(Frame, PidFrameCarriesThreeGroupsUnsigned) {
    PidTable t{};
    t[0] = {0, 300, 65535};  // group 1
    t[1] = {40000, 1, 2};    // group 2
    t[2] = {3, 4, 5};        // group 3
    t[17] = {7, 8, 9};       // group 18, in frame 6
    const auto f1 = buildPidFrame(1, t);
    // 4 header bytes, 18 payload bytes (3 groups of 3 two-byte terms) and SUM.
    ASSERT_EQ(f1.size(), 23u);
    EXPECT_EQ(std::vector<uint8_t>(f1.begin(), f1.begin() + 4), hex("AA AF 10 12"));
    EXPECT_EQ(std::vector<uint8_t>(f1.begin() + 4, f1.begin() + 22),
              hex("0000 012C FFFF 9C40 0001 0002 0003 0004 0005"));
    EXPECT_EQ(f1[22], checksum(f1.data(), 22));
    const auto f6 = buildPidFrame(6, t);
    // Codes run on from 0x10, so frame 6 is 0x15; group 18 is its third group, at 4 + 2 * 6 = 16.
    EXPECT_EQ(f6[2], 0x15);
    EXPECT_EQ(std::vector<uint8_t>(f6.begin() + 16, f6.begin() + 22), hex("0007 0008 0009"));
}
