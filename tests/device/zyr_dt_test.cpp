// Tests of the device-side sample code: frames built by it must be the exact
// bytes the station expects, and its parser must take the station's frames
// out of a noisy byte stream without ever leaving its buffer.

#include "ZYR_DT.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Joins the parts in order with nothing between them, so a case can put noise and frames next to
// each other just as they would arrive on the line.
Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Runs one of the library's builders into a roomy buffer and keeps what it wrote.
template <typename T>
Bytes Build(size_t (*builder)(uint8_t*, size_t, const T*), const T& value) {
    // LEN is one byte, so a frame can't exceed 255 payload bytes plus 5 of framing, and 300 is
    // enough for all of them. A builder that refuses returns 0, which gives an empty Bytes and
    // fails the caller's compare.
    uint8_t buf[300];
    size_t n = builder(buf, sizeof buf, &value);
    return Bytes(buf, buf + n);
}

// The station's version of a frame whose layout is the same in both
// directions: same code and payload, host header, SUM made anew.
Bytes AsHostFrame(const Bytes& device_frame) {
    // Byte 2 of a frame is its function code, byte 3 its LEN, and the payload starts at byte 4.
    // The old SUM is left behind because the second header byte differs and zyr_dt_build_frame
    // computes a new one.
    uint8_t buf[300];
    size_t n = zyr_dt_build_frame(buf, sizeof buf, ZYR_DT_HEAD_HOST, device_frame.at(2), device_frame.data() + 4,
                                  device_frame.at(3));
    return Bytes(buf, buf + n);
}

// Takes the payload as plain bytes, for station frames that have no builder of their own in these
// tests, such as requests, commands and upgrade steps.
Bytes HostFrame(uint8_t code, const Bytes& payload) {
    uint8_t buf[300];
    size_t n = zyr_dt_build_frame(buf, sizeof buf, ZYR_DT_HEAD_HOST, code, payload.data(), payload.size());
    return Bytes(buf, buf + n);
}

// A frame as the parser reported it, copied out before the next byte.
Bytes Copy(const zyr_dt_frame_t& f) {
    // The payload goes in first and the four header bytes are then inserted in front of it. The
    // reported frame has no header fields, so the station header is put back here from constants;
    // the result can be compared directly with the bytes that were sent.
    Bytes out(f.payload, f.payload + f.len);
    const uint8_t head[4] = {ZYR_DT_HEAD, ZYR_DT_HEAD_HOST, f.code, f.len};
    out.insert(out.begin(), head, head + 4);
    out.push_back(f.sum);
    return out;
}

// Feeds a stream one byte at a time and collects every frame reported,
// asking for frames already held after each one.
std::vector<Bytes> Collect(zyr_dt_parser_t* p, const Bytes& stream) {
    // A nonzero return from feed means p->frame already holds a frame, so it is copied before
    // zyr_dt_parser_next() is asked for another. Calling next first would replace the frame before
    // it was saved.
    std::vector<Bytes> frames;
    for (uint8_t b : stream) {
        if (zyr_dt_parser_feed(p, b)) {
            do frames.push_back(Copy(p->frame));
            while (zyr_dt_parser_next(p));
        }
    }
    return frames;
}

// ---------------------------------------------------------------------------
// Device frames
// ---------------------------------------------------------------------------

struct DeviceCase {
    const char* name;
    // A callable instead of ready bytes, because the cases use builders with different signatures:
    // struct builders go through Build(), the others fill a buffer themselves.
    std::function<Bytes()> build;
    Bytes expected;
};

TEST(ZyrDtBuild, DeviceFramesMatchTheirLayouts) {
    const std::vector<DeviceCase> cases = {
        {"status: roll 12.34, pitch -2.00, alt 100.00, mode 2, armed",
         [] {
             // LEN is 12: three 16-bit angles, a 32-bit altitude and two single bytes. 1234
             // becomes 04 D2 and -200 becomes FF 38, high byte first. All bytes before the SUM,
             // header included, add up to 0x3A8, of which A8 is sent.
             zyr_dt_status_t st = {1234, -200, 0, 10000, 2, 1};
             return Build(zyr_dt_build_status, st);
         },
         {0xAA, 0xAA, 0x01, 0x0C, 0x04, 0xD2, 0xFF, 0x38, 0x00, 0x00, 0x00, 0x00, 0x27, 0x10, 0x02, 0x01, 0xA8}},
        {"version: type 4, versions 1.00 / 3.00 / 4.00, boot loader unknown",
         [] {
             // One type byte and four 16-bit versions in hundredths make LEN 9; 300 goes out as 01
             // 2C. The unknown version is sent as 0 and still takes its two bytes.
             zyr_dt_version_t v = {ZYR_DT_HW_FC, 100, 300, 400, 0};
             return Build(zyr_dt_build_version, v);
         },
         {0xAA, 0xAA, 0x00, 0x09, 0x04, 0x00, 0x64, 0x01, 0x2C, 0x01, 0x90, 0x00, 0x00, 0x83}},
        {"power: 12.34 V, 1.00 A",
         [] {
             zyr_dt_power_t v = {1234, 100};
             return Build(zyr_dt_build_power, v);
         },
         {0xAA, 0xAA, 0x05, 0x04, 0x04, 0xD2, 0x00, 0x64, 0x97}},
        {"sensor: nine signed values, accelerometer first",
         [] {
             // Three groups of three 16-bit values give LEN 18. The values differ and include
             // 32767 and -32768, so a swapped axis, a swapped group or a lost sign changes the
             // bytes.
             zyr_dt_sensor_t v = {{1, -1, 256}, {-200, 0x1234, 0x7FFF}, {-32768, 2, 3}};
             return Build(zyr_dt_build_sensor, v);
         },
         {0xAA, 0xAA, 0x02, 0x12, 0x00, 0x01, 0xFF, 0xFF, 0x01, 0x00, 0xFF, 0x38,
          0x12, 0x34, 0x7F, 0xFF, 0x80, 0x00, 0x00, 0x02, 0x00, 0x03, 0xE8}},
        {"receiver channels, unsigned above 32767",
         [] {
             // 40000 is 9C 40 on the wire. Read as a signed 16-bit value it would be -25536, so
             // this channel shows that the field is unsigned.
             zyr_dt_rc_t v = {{1000, 1100, 1200, 1300, 1400, 1500, 1600, 1700, 1800, 40000}};
             return Build(zyr_dt_build_rcdata, v);
         },
         {0xAA, 0xAA, 0x03, 0x14, 0x03, 0xE8, 0x04, 0x4C, 0x04, 0xB0, 0x05, 0x14, 0x05,
          0x78, 0x05, 0xDC, 0x06, 0x40, 0x06, 0xA4, 0x07, 0x08, 0x9C, 0x40, 0xAC}},
        {"GPS: longitude before latitude",
         [] {
             // Longitude is positive and latitude negative, so exchanging the two 32-bit fields
             // would show at once. The last value, -9000, is a signed 16-bit field and becomes DC
             // D8.
             zyr_dt_gps_t v = {3, 12, 1163975000, -339000000, -9000};
             return Build(zyr_dt_build_gps, v);
         },
         {0xAA, 0xAA, 0x04, 0x0C, 0x03, 0x0C, 0x45, 0x60, 0xD9, 0x58, 0xEB, 0xCB, 0x45, 0x40, 0xDC, 0xD8, 0x38}},
        {"motors 1..8",
         [] {
             // Eight 16-bit values give LEN 16. The -1 in the last slot is converted to 65535 and
             // must appear as FF FF.
             zyr_dt_motor_t v = {{1000, 1100, 1200, 1300, 1400, 1500, 1600, -1}};
             return Build(zyr_dt_build_motor, v);
         },
         {0xAA, 0xAA, 0x06, 0x10, 0x03, 0xE8, 0x04, 0x4C, 0x04, 0xB0, 0x05,
          0x14, 0x05, 0x78, 0x05, 0xDC, 0x06, 0x40, 0xFF, 0xFF, 0x14}},
        {"barometer -1.50 m signed 32-bit, sonar 655.35 m unsigned",
         [] {
             // The two fields differ in width: -150 is sign-extended over four bytes, FF FF FF 6A,
             // while 65535 takes two. LEN is therefore 6.
             zyr_dt_sensor2_t v = {-150, 65535};
             return Build(zyr_dt_build_sensor2, v);
         },
         {0xAA, 0xAA, 0x07, 0x06, 0xFF, 0xFF, 0xFF, 0x6A, 0xFF, 0xFF, 0xC6}},
        {"flight-mode switches after the unread first byte",
         [] {
             // The values 1 to 9 run through the three groups in order, so the bytes show that the
             // groups are written one after another. The leading 9 is a separate byte and makes
             // LEN 10.
             zyr_dt_fly_model_t v = {9, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}};
             return Build(zyr_dt_build_fly_model, v);
         },
         {0xAA, 0xAA, 0x0A, 0x0A, 0x09, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x9E}},
        {"speed X Y Z",
         [] {
             // Opposite signs of the same size show the two's complement form: 150 is 00 96 and
             // -150 is FF 6A.
             zyr_dt_speed_t v = {150, -150, 0};
             return Build(zyr_dt_build_speed, v);
         },
         {0xAA, 0xAA, 0x0B, 0x06, 0x00, 0x96, 0xFF, 0x6A, 0x00, 0x00, 0x64}},
        {"anchor distances FL FR BL BR ALT1 ALT2",
         [] {
             // One leading byte and six 16-bit distances give LEN 13. The final 65535 goes out as
             // FF FF.
             zyr_dt_distances_t v = {0x05, 100, 200, 300, 400, 500, 65535};
             return Build(zyr_dt_build_distances, v);
         },
         {0xAA, 0xAA, 0x30, 0x0D, 0x05, 0x00, 0x64, 0x00, 0xC8, 0x01, 0x2C, 0x01, 0x90, 0x01, 0xF4, 0xFF, 0xFF, 0x73}},
        {"tag position",
         [] {
             zyr_dt_location_t v = {250, -400, 120};
             return Build(zyr_dt_build_location, v);
         },
         {0xAA, 0xAA, 0x32, 0x06, 0x00, 0xFA, 0xFE, 0x70, 0x00, 0x78, 0x6C}},
        {"check: acknowledges PID1 with sum 0x5A",
         [] {
             // The payload is the function code of the frame being acknowledged, followed by that
             // frame's SUM. PID1 has code 0x10, so the two bytes are 10 5A.
             uint8_t buf[ZYR_DT_FRAME_MAX];
             size_t n = zyr_dt_build_check(buf, sizeof buf, ZYR_DT_FC_PID1, 0x5A);
             return Bytes(buf, buf + n);
         },
         {0xAA, 0xAA, 0xEF, 0x02, 0x10, 0x5A, 0xAF}},
        {"msg: positioning module advanced settings stored",
         [] {
             uint8_t buf[ZYR_DT_FRAME_MAX];
             size_t n = zyr_dt_build_msg(buf, sizeof buf, ZYR_DT_MSG_LOCATION, ZYR_DT_MSG_RES_LOCATION_SET2);
             return Bytes(buf, buf + n);
         },
         {0xAA, 0xAA, 0xEE, 0x02, 0x30, 0x3B, 0xAF}},
        {"upgrade reply: erase done, result in the last byte",
         [] {
             // The reply has a fixed LEN of 4: the command, two zero bytes and the result. Erase
             // is A2 and its success result is 01.
             uint8_t buf[ZYR_DT_FRAME_MAX];
             size_t n = zyr_dt_build_upgrade_reply(buf, sizeof buf, ZYR_DT_IAP_ERASE, ZYR_DT_IAP_ERASE_OK);
             return Bytes(buf, buf + n);
         },
         {0xAA, 0xAA, 0xF0, 0x04, 0xA2, 0x00, 0x00, 0x01, 0xEB}},
        {"user frame 1: Uint8 5, Int16 -200, Float 1.5",
         [] {
             // The payload is built up field by field after zyr_dt_user_init, which has to come
             // first because u is an uninitialised local. The float is passed as its IEEE 754 bit
             // pattern, 0x3FC00000 for 1.5. One, two and four bytes give LEN 7.
             zyr_dt_user_payload_t u;
             zyr_dt_user_init(&u);
             zyr_dt_user_u8(&u, 5);
             zyr_dt_user_i16(&u, -200);
             zyr_dt_user_f32bits(&u, 0x3FC00000u);
             uint8_t buf[ZYR_DT_FRAME_MAX];
             size_t n = zyr_dt_build_user(buf, sizeof buf, 1, u.data, u.len);
             return Bytes(buf, buf + n);
         },
         {0xAA, 0xAA, 0xF1, 0x07, 0x05, 0xFF, 0x38, 0x3F, 0xC0, 0x00, 0x00, 0x87}},
    };
    for (const DeviceCase& c : cases) EXPECT_EQ(c.build(), c.expected) << c.name;
}

// Covers the limits of the builders: buffer too small, frame number out of range, payload too
// long. A refusal is reported as length 0.
TEST(ZyrDtBuild, RefusesWhatDoesNotFit) {
    zyr_dt_status_t st = {1, 2, 3, 4, 5, 1};
    // The buffer is larger than the size passed below, so a builder that ignored its limit would
    // overwrite the 0x5A pattern inside the array, where the loop can see it.
    uint8_t buf[20];
    std::memset(buf, 0x5A, sizeof buf);
    EXPECT_EQ(zyr_dt_build_status(buf, 16, &st), 0u) << "a STATUS frame needs 17 bytes";
    for (uint8_t b : buf) ASSERT_EQ(b, 0x5A) << "nothing may be written when the frame does not fit";
    // 17 is 12 payload bytes plus 5 of framing: two header bytes, code, LEN and SUM. The exact
    // size must be accepted, one byte less must not.
    EXPECT_EQ(zyr_dt_build_status(buf, 17, &st), 17u);

    // One byte longer than a device payload may be, so the oversized call below has real memory
    // behind the length it passes.
    uint8_t payload[ZYR_DT_DEVICE_MAX_LEN + 1] = {};
    uint8_t big[300];
    // User frames are numbered 1 to 10, so 0 and 11 are the nearest numbers outside. Number 10 is
    // then tried with a payload one byte too long and with the longest one allowed.
    EXPECT_EQ(zyr_dt_build_user(big, sizeof big, 0, payload, 1), 0u);
    EXPECT_EQ(zyr_dt_build_user(big, sizeof big, 11, payload, 1), 0u);
    EXPECT_EQ(zyr_dt_build_user(big, sizeof big, 10, payload, ZYR_DT_DEVICE_MAX_LEN + 1), 0u);
    EXPECT_EQ(zyr_dt_build_user(big, sizeof big, 10, payload, ZYR_DT_DEVICE_MAX_LEN), size_t{ZYR_DT_FRAME_MAX});
    // big still holds the frame from the one accepted call above, so its code byte shows which
    // function code number 10 was given.
    EXPECT_EQ(big[2], ZYR_DT_FC_USER10);

    zyr_dt_pid_t pid = {};
    // The other tests build PID frame 6 successfully; 7 must be refused and not turned into some
    // other function code.
    pid.frame = 7;
    EXPECT_EQ(zyr_dt_build_pid(big, sizeof big, &pid), 0u);

    zyr_dt_user_payload_t u;
    zyr_dt_user_init(&u);
    // Twelve 32-bit values take 48 bytes and the 16-bit one brings the total to 50. With a limit
    // of 51, one more byte fits but neither 2 nor 4 do.
    for (int i = 0; i < 12; i++) ASSERT_TRUE(zyr_dt_user_i32(&u, i));
    ASSERT_TRUE(zyr_dt_user_u16(&u, 0xBEEF));  // 50 bytes
    EXPECT_FALSE(zyr_dt_user_i16(&u, 1)) << "51 + 1 bytes";
    EXPECT_FALSE(zyr_dt_user_f32bits(&u, 1));
    // A refused append must leave the length alone. If it counted the bytes it had rejected, the
    // single byte appended next would no longer fit.
    EXPECT_EQ(u.len, 50);
    EXPECT_TRUE(zyr_dt_user_u8(&u, 0x7F));
    EXPECT_EQ(u.len, ZYR_DT_DEVICE_MAX_LEN);
    // Offset 48 is the first byte after the twelve integers, so 0xBE there shows that the 16-bit
    // value was stored high byte first. Offset 50 is the last byte of the full payload.
    EXPECT_EQ(u.data[48], 0xBE);
    EXPECT_EQ(u.data[50], 0x7F);
}

// ---------------------------------------------------------------------------
// Station frames: parse, decode, and build the same bytes back
// ---------------------------------------------------------------------------

struct HostCase {
    const char* name;
    Bytes wire;                                        // as the station sends it
    // Left null where the test has no builder call for the frame; the loop then skips the rebuild
    // and tests parsing and decoding alone.
    std::function<Bytes()> build;                      // the same frame from this library
    // Receives the parser's own frame, so it has to run before that parser is given more bytes.
    std::function<void(const zyr_dt_frame_t&)> check;  // the decoded values
};

// Each case runs the same path: build the frame where a builder is given, compare it with the
// station's bytes, feed those bytes to a new parser, then decode the result.
TEST(ZyrDtHostFrames, ParseDecodeAndRebuildTheStationsExamples) {
    const std::vector<HostCase> cases = {
        {"version request",
         {0xAA, 0xAF, 0x02, 0x01, 0xA0, 0xFC},
         [] { return HostFrame(ZYR_DT_FC_REQUEST, {ZYR_DT_REQ_VERSION}); },
         [](const zyr_dt_frame_t& f) {
             uint8_t req = 0;
             ASSERT_TRUE(zyr_dt_decode_request(&f, &req));
             EXPECT_EQ(req, ZYR_DT_REQ_VERSION);
             // The decoder must look at the function code. Both frame kinds carry a single payload
             // byte, so by length alone a request could pass for a command.
             EXPECT_FALSE(zyr_dt_decode_command(&f, &req)) << "0x02 is not a command frame";
         }},
        {"PID read request",
         {0xAA, 0xAF, 0x02, 0x01, 0x01, 0x5D},
         [] { return HostFrame(ZYR_DT_FC_REQUEST, {ZYR_DT_REQ_PID}); },
         [](const zyr_dt_frame_t& f) {
             uint8_t req = 0;
             ASSERT_TRUE(zyr_dt_decode_request(&f, &req));
             EXPECT_EQ(req, ZYR_DT_REQ_PID);
         }},
        {"gyroscope calibration",
         {0xAA, 0xAF, 0x01, 0x01, 0x02, 0x5D},
         [] { return HostFrame(ZYR_DT_FC_COMMAND, {ZYR_DT_CMD_CAL_GYRO}); },
         [](const zyr_dt_frame_t& f) {
             uint8_t cmd = 0;
             ASSERT_TRUE(zyr_dt_decode_command(&f, &cmd));
             EXPECT_EQ(cmd, ZYR_DT_CMD_CAL_GYRO);
             EXPECT_FALSE(zyr_dt_decode_request(&f, &cmd));
         }},
        {"control frame, all ten channels at 1500",
         Concat({{0xAA, 0xAF, 0x03, 0x14},
                 {0x05, 0xDC, 0x05, 0xDC, 0x05, 0xDC, 0x05, 0xDC, 0x05, 0xDC,
                  0x05, 0xDC, 0x05, 0xDC, 0x05, 0xDC, 0x05, 0xDC, 0x05, 0xDC},
                 {0x3A}}),
         [] {
             // The receiver data frame has the same code and layout as the control frame. Its
             // device version ends in SUM 35; the header byte AF is 5 more than AA, so the station
             // version ends in 3A.
             zyr_dt_rc_t rc;
             for (uint16_t& ch : rc.ch) ch = 1500;
             return AsHostFrame(Build(zyr_dt_build_rcdata, rc));
         },
         [](const zyr_dt_frame_t& f) {
             zyr_dt_rc_t rc = {};
             ASSERT_TRUE(zyr_dt_decode_control(&f, &rc));
             for (uint16_t ch : rc.ch) EXPECT_EQ(ch, 1500);
         }},
        {"radio link module defaults",
         {0xAA, 0xAF, 0x40, 0x0F, 0x01, 0x00, 0x00, 0x07, 0xA1, 0x20,
          0x00, 0x01, 0x00, 0x58, 0x01, 0x00, 0x58, 0x50, 0x0F, 0x82},
         [] {
             // The baud rate is a 32-bit field in the middle of single bytes: 500000 is 00 07 A1
             // 20. With two 3-byte addresses and five single bytes, LEN is 15.
             zyr_dt_radiolink_t rl = {1, 0, 500000, 0, {1, 0, 88}, {1, 0, 88}, 80, 15};
             return AsHostFrame(Build(zyr_dt_build_radiolink, rl));
         },
         [](const zyr_dt_frame_t& f) {
             zyr_dt_radiolink_t rl = {};
             ASSERT_TRUE(zyr_dt_decode_radiolink(&f, &rl));
             EXPECT_EQ(rl.run_mode, 1);
             EXPECT_EQ(rl.enable_uart, 0);
             EXPECT_EQ(rl.uart_baud, 500000u);
             EXPECT_EQ(rl.air_speed, 0);
             EXPECT_EQ(Bytes(rl.local_addr, rl.local_addr + 3), (Bytes{1, 0, 88}));
             EXPECT_EQ(Bytes(rl.remote_addr, rl.remote_addr + 3), (Bytes{1, 0, 88}));
             EXPECT_EQ(rl.channel, 80);
             EXPECT_EQ(rl.retransmit, 15);
         }},
        {"positioning environment: anchor FR, 5.00 x 5.00 m, 1.20 m high (SUM wraps to 0)",
         {0xAA, 0xAF, 0x3A, 0x08, 0x02, 0x01, 0x01, 0xF4, 0x01, 0xF4, 0x00, 0x78, 0x00},
         [] {
             // The bytes before the SUM add up to exactly 0x400, so the SUM byte is 00. A parser
             // or builder that took a zero SUM for a missing one would fail here.
             zyr_dt_location_set_t ls = {2, 1, 500, 500, 120};
             return AsHostFrame(Build(zyr_dt_build_location_set, ls));
         },
         [](const zyr_dt_frame_t& f) {
             zyr_dt_location_set_t ls = {};
             ASSERT_TRUE(zyr_dt_decode_location_set(&f, &ls));
             EXPECT_EQ(ls.mode, 2);
             EXPECT_EQ(ls.anchor, 1);
             EXPECT_EQ(ls.width_cm, 500);
             EXPECT_EQ(ls.length_cm, 500);
             EXPECT_EQ(ls.height_cm, 120);
         }},
        {"positioning advanced: delay 309.20, offset X -1.50, 500000 baud, distances only",
         {0xAA, 0xAF, 0x3B, 0x11, 0x01, 0x00, 0x00, 0x78, 0xC8, 0xFF, 0x6A,
          0x00, 0x00, 0x00, 0x00, 0x00, 0x07, 0xA1, 0x20, 0x00, 0x01, 0x18},
         [] {
             // The delay is stored in hundredths, so 309.20 is 30920 or 78 C8, and the offset of
             // -1.50 m is -150 or FF 6A. Three single bytes, four 16-bit fields, the 32-bit baud
             // rate and two more bytes make LEN 17.
             zyr_dt_location_set2_t s = {1, 0, 0, 30920, -150, 0, 0, 500000, 0, 1};
             return AsHostFrame(Build(zyr_dt_build_location_set2, s));
         },
         [](const zyr_dt_frame_t& f) {
             zyr_dt_location_set2_t s = {};
             ASSERT_TRUE(zyr_dt_decode_location_set2(&f, &s));
             EXPECT_EQ(s.anchor_enable, 1);
             EXPECT_EQ(s.ant_delay_x100, 30920);
             EXPECT_EQ(s.offset_x_cm, -150);
             EXPECT_EQ(s.offset_y_cm, 0);
             EXPECT_EQ(s.uart_baud, 500000u);
             EXPECT_EQ(s.enable_ins, 0);
             EXPECT_EQ(s.out_select, 1);
         }},
        {"camera: targets at (100,200) and (100,50), 150 px apart",
         {0xAA, 0xAF, 0x20, 0x0D, 0x01, 0x00, 0x64, 0x00, 0xC8, 0x01, 0x00, 0x64, 0x00, 0x32, 0x01, 0x00, 0x96, 0xE1},
         nullptr,
         [](const zyr_dt_frame_t& f) {
             // Each target is a flag byte and two 16-bit coordinates, and the distance is a flag
             // and one 16-bit value, so LEN is 5 + 5 + 3 = 13. The different y values, 200 and 50,
             // would show the targets being swapped.
             zyr_dt_camera_t c = {};
             ASSERT_TRUE(zyr_dt_decode_camera(&f, &c));
             EXPECT_EQ(c.obj1_ok, 1);
             EXPECT_EQ(c.obj1_x, 100);
             EXPECT_EQ(c.obj1_y, 200);
             EXPECT_EQ(c.obj2_ok, 1);
             EXPECT_EQ(c.obj2_x, 100);
             EXPECT_EQ(c.obj2_y, 50);
             EXPECT_EQ(c.dist_ok, 1);
             EXPECT_EQ(c.dist, 150);
         }},
        {"upgrade: restart",
         {0xAA, 0xAF, 0xF0, 0x02, 0xAA, 0xA0, 0x95},
         [] {
             // The marker has the same value as the first header byte, 0xAA. It stands inside the
             // payload here, so the parser must count it as data and not begin a new frame at it.
             return HostFrame(ZYR_DT_FC_IAP, {ZYR_DT_IAP_MARK, ZYR_DT_IAP_RESTART});
         },
         [](const zyr_dt_frame_t& f) {
             zyr_dt_iap_t c = {};
             ASSERT_TRUE(zyr_dt_decode_iap(&f, &c));
             EXPECT_EQ(c.command, ZYR_DT_IAP_RESTART);
         }},
        {"upgrade: erase",
         {0xAA, 0xAF, 0xF0, 0x02, 0xAA, 0xA2, 0x97},
         [] {
             return HostFrame(ZYR_DT_FC_IAP, {ZYR_DT_IAP_MARK, ZYR_DT_IAP_ERASE});
         },
         [](const zyr_dt_frame_t& f) {
             zyr_dt_iap_t c = {};
             ASSERT_TRUE(zyr_dt_decode_iap(&f, &c));
             EXPECT_EQ(c.command, ZYR_DT_IAP_ERASE);
         }},
        {"upgrade: finish, 53876 bytes, CRC 0xDEC6",
         {0xAA, 0xAF, 0xF0, 0x08, 0xAA, 0xAF, 0x00, 0x00, 0xD2, 0x74, 0xDE, 0xC6, 0x94},
         [] {
             // Finish is longer than the other upgrade commands: after marker and command come the
             // image length in four bytes and its CRC in two. 53876 is 00 00 D2 74.
             return HostFrame(ZYR_DT_FC_IAP, {ZYR_DT_IAP_MARK, ZYR_DT_IAP_FINISH, 0x00, 0x00, 0xD2, 0x74, 0xDE, 0xC6});
         },
         [](const zyr_dt_frame_t& f) {
             zyr_dt_iap_t c = {};
             ASSERT_TRUE(zyr_dt_decode_iap(&f, &c));
             EXPECT_EQ(c.command, ZYR_DT_IAP_FINISH);
             EXPECT_EQ(c.image_len, 53876u);
             EXPECT_EQ(c.image_crc, 0xDEC6);
         }},
        {"image block 1 with three bytes",
         {0xAA, 0xAF, 0xF1, 0x05, 0x00, 0x01, 0xDE, 0xAD, 0xBE, 0x99},
         nullptr,
         [](const zyr_dt_frame_t& f) {
             // The first two payload bytes are the block number, the rest is image data. LEN 5
             // therefore leaves a data length of 3.
             zyr_dt_image_t img = {};
             ASSERT_TRUE(zyr_dt_decode_image(&f, &img));
             EXPECT_EQ(img.number, 1);
             ASSERT_EQ(img.len, 3);
             EXPECT_EQ(Bytes(img.data, img.data + img.len), (Bytes{0xDE, 0xAD, 0xBE}));
         }},
    };

    for (const HostCase& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty std::function converts to false; calling it would throw std::bad_function_call.
        if (c.build) {
            EXPECT_EQ(c.build(), c.wire);
        }

        // Every case gets a new parser, so bytes or errors left by one frame can't affect the
        // next.
        zyr_dt_parser_t p;
        zyr_dt_parser_init(&p, ZYR_DT_RX_MAX_LEN);
        // Stops before the last byte: the frame may be reported at its SUM byte and no sooner.
        // Writing i + 1 < size() instead of subtracting avoids unsigned wrap-around if the bytes
        // were empty.
        for (size_t i = 0; i + 1 < c.wire.size(); i++)
            ASSERT_FALSE(zyr_dt_parser_feed(&p, c.wire[i])) << "early at byte " << i;
        ASSERT_TRUE(zyr_dt_parser_feed(&p, c.wire.back()));
        EXPECT_EQ(Copy(p.frame), c.wire);
        // An ASSERT that fails inside the check leaves only the lambda, so the remaining cases
        // still run.
        c.check(p.frame);
    }
}

// The PID path end to end: the device's read-back carries the values as
// written, and the CHECK answer to the station's write echoes code and SUM.
TEST(ZyrDtHostFrames, PidWriteIsDecodedAndAcknowledged) {
    // The gains include 65535, 40000 and 32768, which don't fit a signed 16-bit value, together
    // with 0 and 256, which would reveal lost or swapped bytes.
    zyr_dt_pid_t sent = {};
    sent.frame = 6;
    sent.group[0] = {0, 300, 65535};
    sent.group[1] = {40000, 1, 2};
    sent.group[2] = {32767, 32768, 256};

    Bytes readback = Build(zyr_dt_build_pid, sent);
    // 23 is nine 16-bit gains plus 5 bytes of framing.
    ASSERT_EQ(readback.size(), 23u);
    EXPECT_EQ(readback[2], ZYR_DT_FC_PID6);
    // The first group fills bytes 4 to 9 in the order P, I, D. The second begins at byte 10 with
    // 40000, which is 9C 40.
    EXPECT_EQ(Bytes(readback.begin() + 4, readback.begin() + 10), (Bytes{0x00, 0x00, 0x01, 0x2C, 0xFF, 0xFF}));
    EXPECT_EQ(readback[10], 0x9C);
    EXPECT_EQ(readback[11], 0x40);

    Bytes write = AsHostFrame(readback);
    zyr_dt_parser_t p;
    // The smaller limit is enough here: a PID payload is 18 bytes, and the stream test shows this
    // limit accepting a LEN of 20.
    zyr_dt_parser_init(&p, ZYR_DT_HOST_FIXED_MAX_LEN);
    std::vector<Bytes> got = Collect(&p, write);
    ASSERT_EQ(got.size(), 1u);
    zyr_dt_pid_t received = {};
    // Reads the parser's frame after Collect() has returned. That works because no byte was fed
    // since, and the closing zyr_dt_parser_next() that found nothing leaves the last frame in
    // place.
    ASSERT_TRUE(zyr_dt_decode_pid(&p.frame, &received));
    EXPECT_EQ(received.frame, 6);
    for (int g = 0; g < 3; g++) {
        EXPECT_EQ(received.group[g].p, sent.group[g].p) << g;
        EXPECT_EQ(received.group[g].i, sent.group[g].i) << g;
        EXPECT_EQ(received.group[g].d, sent.group[g].d) << g;
    }

    uint8_t ack[ZYR_DT_FRAME_MAX];
    // Code and SUM are taken from the received frame, not computed again from the decoded gains,
    // so the answer repeats exactly what came in.
    size_t n = zyr_dt_build_check(ack, sizeof ack, p.frame.code, p.frame.sum);
    ASSERT_EQ(n, 7u);
    EXPECT_EQ(ack[4], ZYR_DT_FC_PID6);
    EXPECT_EQ(ack[5], write.back()) << "the station compares this with the SUM it sent";
}

// ---------------------------------------------------------------------------
// Parser in a noisy stream
// ---------------------------------------------------------------------------

const Bytes kVersionRequest = {0xAA, 0xAF, 0x02, 0x01, 0xA0, 0xFC};
const Bytes kGyroCal = {0xAA, 0xAF, 0x01, 0x01, 0x02, 0x5D};
// The smallest possible frame, five bytes with LEN 0. Its SUM covers just the header, code and
// LEN: AA + AF + 16 + 00 = 0x16F, so 6F.
const Bytes kEmpty = {0xAA, 0xAF, 0x16, 0x00, 0x6F};

struct StreamCase {
    const char* name;
    uint8_t max_len;
    Bytes stream;
    std::vector<Bytes> expected;
    // Stray bytes and device frames don't count. The cases expect a count where a station header
    // was followed by a wrong SUM or a LEN above the limit.
    uint32_t errors;  // frames the parser had to throw away
};

TEST(ZyrDtParser, FindsEveryGoodFrameInANoisyStream) {
    Bytes bad_sum = kVersionRequest;
    // Flips one bit of the SUM, FC to FD, and leaves the rest valid, so the frame can be refused
    // for no other reason.
    bad_sum.back() ^= 0x01;
    // A false header whose LEN (0x12) covers the real frames behind it.
    Bytes false_header = {0xAA, 0xAF, 0x10, 0x12};
    // Fills the false frame up to its claimed length: 18 payload bytes less the two real frames of
    // 6 leaves 6, and one more serves as its SUM. That comes to 7 zeros. The real sum is 0x62D, so
    // a SUM byte of 00 is wrong and the parser has to search the held bytes again.
    Bytes filler(18 - kGyroCal.size() - kVersionRequest.size() + 1, 0x00);
    // A device frame (AA AA) with a correct SUM is not a station frame.
    Bytes status = {0xAA, 0xAA, 0x01, 0x0C, 0x04, 0xD2, 0xFF, 0x38, 0x00,
                    0x00, 0x00, 0x00, 0x27, 0x10, 0x02, 0x01, 0xA8};
    // LEN is 0x14, or 20, which the last case needs as the largest payload accepted under its
    // limit. The refused frame in front of it claims 21.
    const Bytes rc = {0xAA, 0xAF, 0x03, 0x14, 0x05, 0xDC, 0x05, 0xDC, 0x05, 0xDC, 0x05, 0xDC, 0x05,
                      0xDC, 0x05, 0xDC, 0x05, 0xDC, 0x05, 0xDC, 0x05, 0xDC, 0x05, 0xDC, 0x3A};

    const std::vector<StreamCase> cases = {
        {"garbage with stray header bytes before a frame",
         ZYR_DT_RX_MAX_LEN,
         Concat({{0x00, 0xFF, 0xAA, 0x12, 0xAA, 0xAA, 0x01, 0xAA}, kVersionRequest}),
         {kVersionRequest},
         0},
        {"a frame with a bad SUM, then a good one", ZYR_DT_RX_MAX_LEN, Concat({bad_sum, kGyroCal}), {kGyroCal}, 1},
        {"good frames hidden inside a false header's length",
         ZYR_DT_RX_MAX_LEN,
         Concat({false_header, kGyroCal, kVersionRequest, filler, kEmpty}),
         {kGyroCal, kVersionRequest, kEmpty},
         1},
        {"a device frame is skipped", ZYR_DT_RX_MAX_LEN, Concat({status, kGyroCal}), {kGyroCal}, 0},
        {"frames back to back, one with LEN 0",
         ZYR_DT_RX_MAX_LEN,
         Concat({kEmpty, kEmpty, kVersionRequest}),
         {kEmpty, kEmpty, kVersionRequest},
         0},
        {"LEN above max_len is refused, LEN equal to it taken",
         ZYR_DT_HOST_FIXED_MAX_LEN,
         Concat({{0xAA, 0xAF, 0xF1, 0x15, 0x00, 0x01}, rc}),
         {rc},
         1},
    };

    for (const StreamCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The parser is set up again for each case because the limit differs and the error count
        // has to start at 0.
        zyr_dt_parser_t p;
        zyr_dt_parser_init(&p, c.max_len);
        // Compares the whole list, so a lost, repeated, invented or reordered frame fails, not
        // just a damaged one.
        EXPECT_EQ(Collect(&p, c.stream), c.expected);
        EXPECT_EQ(p.errors, c.errors);
    }
}

// Without zyr_dt_parser_next() a second frame found behind a false header
// still comes out, with the next byte, and nothing is lost or reordered.
TEST(ZyrDtParser, FeedAloneDeliversFramesFoundBehindAFalseHeader) {
    // The false header's 17 bytes end on the first byte of kEmpty.
    Bytes stream = Concat({{0xAA, 0xAF, 0x10, 0x0C}, kGyroCal, kVersionRequest, kEmpty});
    zyr_dt_parser_t p;
    zyr_dt_parser_init(&p, ZYR_DT_RX_MAX_LEN);
    std::vector<Bytes> got;
    // Ignoring zyr_dt_parser_next() is the point here. The false frame fails at its 17th byte with
    // two complete frames held: the first is reported at once, the second on the next byte, while
    // the bytes of kEmpty are still being collected.
    for (uint8_t b : stream)
        if (zyr_dt_parser_feed(&p, b)) got.push_back(Copy(p.frame));
    EXPECT_EQ(got, (std::vector<Bytes>{kGyroCal, kVersionRequest, kEmpty}));
    EXPECT_EQ(p.errors, 1u);
}

TEST(ZyrDtParser, LenAboveItsLimitIsRejectedWithoutOverflow) {
    // The guard sits right after the parser; any write past its buffer lands in it.
    struct Guarded {
        zyr_dt_parser_t p;
        uint8_t guard[64];
    } g;
    // A known pattern makes a stray write visible even in a build without memory checking.
    std::memset(g.guard, 0x5A, sizeof g.guard);
    const uint8_t limit = 8;
    zyr_dt_parser_init(&g.p, limit);

    // Claims a payload of 9 where 8 is allowed, the smallest LEN that has to be refused.
    Bytes stream = {0xAA, 0xAF, 0xF1, static_cast<uint8_t>(limit + 1)};
    // 300 bytes are more than the longest frame a one-byte LEN can describe, so a parser that kept
    // storing them would run past its buffer. None of them is 0xAA, so none can look like a
    // header.
    stream.insert(stream.end(), 300, 0x11);
    stream.insert(stream.end(), kVersionRequest.begin(), kVersionRequest.end());
    std::vector<Bytes> got;
    for (size_t i = 0; i < stream.size(); i++) {
        if (zyr_dt_parser_feed(&g.p, stream[i])) got.push_back(Copy(g.p.frame));
        // With a limit of 8 the parser may hold 13 bytes at most. This is checked after each byte
        // because a brief overrun would no longer show at the end.
        ASSERT_LE(g.p.count, limit + ZYR_DT_OVERHEAD) << "held more than one frame of max_len";
        // Index 3 is the LEN byte. Refusing the frame there keeps the parser from waiting for a
        // payload it could not hold.
        if (i == 3) {
            EXPECT_EQ(g.p.errors, 1u) << "refused at its LEN byte, not after LEN more bytes";
        }
    }
    // The valid frame after the long run of filler must still be found, and the refused one counts
    // as a single error however many bytes follow it.
    EXPECT_EQ(got, std::vector<Bytes>{kVersionRequest});
    EXPECT_EQ(g.p.errors, 1u);
    for (uint8_t b : g.guard) ASSERT_EQ(b, 0x5A);

    // A limit above the buffer is clamped to it, and the largest frame fits.
    zyr_dt_parser_init(&g.p, 255);
    EXPECT_EQ(g.p.max_len, ZYR_DT_RX_MAX_LEN);
    // Makes the longest payload the parser can take. Its first two bytes become the block number
    // 0x1234, so the decoded data is two bytes shorter than LEN.
    Bytes block(ZYR_DT_RX_MAX_LEN, 0xFF);
    block[0] = 0x12;
    block[1] = 0x34;
    Bytes frame = HostFrame(ZYR_DT_FC_IMAGE, block);
    got = Collect(&g.p, frame);
    ASSERT_EQ(got.size(), 1u);
    zyr_dt_image_t img = {};
    ASSERT_TRUE(zyr_dt_decode_image(&g.p.frame, &img));
    EXPECT_EQ(img.number, 0x1234);
    EXPECT_EQ(img.len, ZYR_DT_RX_MAX_LEN - 2);
    // Checked a second time because the full-size frame uses the end of the buffer, where a write
    // one byte too far would land in the guard.
    for (uint8_t b : g.guard) ASSERT_EQ(b, 0x5A);
}

// ---------------------------------------------------------------------------
// Decoders never read past LEN
// ---------------------------------------------------------------------------

// Runs decoder D on f; reports whether it left its output untouched.
template <typename T, int (*D)(const zyr_dt_frame_t*, T*)>
std::function<int(const zyr_dt_frame_t&, bool*)> Decoder() {
    // Hides the output type T behind one signature, so that decoders for different structs can
    // stand in the same table. The decoder itself is a template argument, so the lambda captures
    // nothing.
    return [](const zyr_dt_frame_t& f, bool* untouched) {
        T out;
        // The payloads below are filled with 0x33, so a field copied from them would replace the
        // 0xA5 pattern. The check runs over the raw bytes of T and needs no knowledge of its
        // fields.
        std::memset(&out, 0xA5, sizeof out);
        int ok = D(&f, &out);
        const uint8_t* raw = reinterpret_cast<const uint8_t*>(&out);
        *untouched = true;
        for (size_t i = 0; i < sizeof out; i++) *untouched = *untouched && raw[i] == 0xA5;
        return ok;
    };
}

// One row per decoder and payload form. The upgrade decoder appears twice because its required
// length depends on the command: 2 bytes for restart, 8 for finish.
struct LayoutCase {
    const char* name;
    uint8_t code;
    size_t layout;  // payload bytes the decoder needs
    // Needed for the upgrade rows: without the marker and command in place, the decoder would
    // refuse the frame for its content and the length would not be tested.
    Bytes lead;     // first payload bytes, where the content matters
    std::function<int(const zyr_dt_frame_t&, bool*)> decode;
};

TEST(ZyrDtDecode, RefusesFramesShorterThanTheirLayout) {
    const std::vector<LayoutCase> cases = {
        {"command", ZYR_DT_FC_COMMAND, 1, {}, Decoder<uint8_t, zyr_dt_decode_command>()},
        {"request", ZYR_DT_FC_REQUEST, 1, {}, Decoder<uint8_t, zyr_dt_decode_request>()},
        {"control", ZYR_DT_FC_CONTROL, 20, {}, Decoder<zyr_dt_rc_t, zyr_dt_decode_control>()},
        {"PID1", ZYR_DT_FC_PID1, 18, {}, Decoder<zyr_dt_pid_t, zyr_dt_decode_pid>()},
        {"PID6", ZYR_DT_FC_PID6, 18, {}, Decoder<zyr_dt_pid_t, zyr_dt_decode_pid>()},
        {"camera", ZYR_DT_FC_CAMERA, 13, {}, Decoder<zyr_dt_camera_t, zyr_dt_decode_camera>()},
        {"location set", ZYR_DT_FC_LOCATION_SET, 8, {}, Decoder<zyr_dt_location_set_t, zyr_dt_decode_location_set>()},
        {"location set2",
         ZYR_DT_FC_LOCATION_SET2,
         17,
         {},
         Decoder<zyr_dt_location_set2_t, zyr_dt_decode_location_set2>()},
        {"radio link", ZYR_DT_FC_RADIOLINK_SET, 15, {}, Decoder<zyr_dt_radiolink_t, zyr_dt_decode_radiolink>()},
        {"upgrade restart",
         ZYR_DT_FC_IAP,
         2,
         {ZYR_DT_IAP_MARK, ZYR_DT_IAP_RESTART},
         Decoder<zyr_dt_iap_t, zyr_dt_decode_iap>()},
        {"upgrade finish",
         ZYR_DT_FC_IAP,
         8,
         {ZYR_DT_IAP_MARK, ZYR_DT_IAP_FINISH},
         Decoder<zyr_dt_iap_t, zyr_dt_decode_iap>()},
        {"image block", ZYR_DT_FC_IMAGE, 3, {}, Decoder<zyr_dt_image_t, zyr_dt_decode_image>()},
    };

    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Runs from an empty payload up to and including the full layout, so the last pass is the
        // one that must succeed. It shows that the refusals before it were due to the length.
        for (size_t len = 0; len <= c.layout; len++) {
            // Exactly len bytes on the heap, so a sanitizer build flags any over-read.
            Bytes full(c.layout, 0x33);
            std::copy(c.lead.begin(), c.lead.end(), full.begin());
            auto payload = std::make_unique<uint8_t[]>(len + 1);
            std::copy(full.begin(), full.begin() + static_cast<long>(len), payload.get());
            // The SUM field is 0 and doesn't match the content, yet the full-length frame is
            // expected to decode. Checking the SUM is the parser's task; the decoders go by code,
            // length and content.
            zyr_dt_frame_t f = {c.code, static_cast<uint8_t>(len), 0, payload.get()};
            bool untouched = false;
            int ok = c.decode(f, &untouched);
            if (len < c.layout) {
                EXPECT_FALSE(ok) << "LEN " << len;
                // Refusal has to come before the first write, so a caller can keep its old
                // settings in the struct when a short frame arrives.
                EXPECT_TRUE(untouched) << "LEN " << len;
            } else {
                EXPECT_TRUE(ok) << "LEN " << len;
            }
        }
        // The right length under another function code is refused as well.
        Bytes payload(c.layout, 0x33);
        std::copy(c.lead.begin(), c.lead.end(), payload.begin());
        // The cast lets high codes wrap: 0xF0 + 0x30 becomes 0x20. Length and content stay valid,
        // so the function code is the one reason to refuse.
        zyr_dt_frame_t wrong = {static_cast<uint8_t>(c.code + 0x30), static_cast<uint8_t>(c.layout), 0, payload.data()};
        bool untouched = false;
        EXPECT_FALSE(c.decode(wrong, &untouched));
        EXPECT_TRUE(untouched);
    }

    // An upgrade command without its marker byte is not an upgrade command.
    Bytes no_mark = {0x00, ZYR_DT_IAP_ERASE};
    zyr_dt_frame_t f = {ZYR_DT_FC_IAP, 2, 0, no_mark.data()};
    zyr_dt_iap_t iap;
    EXPECT_FALSE(zyr_dt_decode_iap(&f, &iap));
}

// ---------------------------------------------------------------------------
// CRC-16/ARC
// ---------------------------------------------------------------------------

TEST(ZyrDtCrc, Arc16CheckValueAndIncrementalUse) {
    // The nine ASCII digits are the usual test input for CRC algorithms, and 0xBB3D is the known
    // result for CRC-16/ARC.
    const std::string check = "123456789";
    const auto* data = reinterpret_cast<const uint8_t*>(check.data());
    EXPECT_EQ(zyr_dt_crc16(ZYR_DT_CRC16_INIT, data, check.size()), 0xBB3D);
    // No data must give back the start value unchanged, and the null pointer must not be read when
    // the length is 0.
    EXPECT_EQ(zyr_dt_crc16(ZYR_DT_CRC16_INIT, nullptr, 0), 0x0000);

    // Block by block, as a boot loader checks an image while it arrives.
    Bytes image(1000);
    // i * 7 alone would repeat every 256 bytes. Adding i >> 3 shifts each repeat by 32, so blocks
    // taken from the wrong offset are unlikely to match.
    for (size_t i = 0; i < image.size(); i++) image[i] = static_cast<uint8_t>(i * 7 + (i >> 3));
    uint16_t whole = zyr_dt_crc16(ZYR_DT_CRC16_INIT, image.data(), image.size());
    uint16_t crc = ZYR_DT_CRC16_INIT;
    // 43 does not divide 1000: there are 23 full blocks and a last one of 11 bytes, which the
    // min() below cuts to size so that nothing past the image is read.
    for (size_t off = 0; off < image.size(); off += 43) {
        size_t n = std::min<size_t>(43, image.size() - off);
        // The result of one call is the start value of the next. This works because the running
        // CRC gets no final change that would have to be undone between blocks.
        crc = zyr_dt_crc16(crc, image.data() + off, n);
    }
    EXPECT_EQ(crc, whole);
    // Leaving out the last byte must change the result, which shows that the CRC covers the image
    // to its end.
    EXPECT_NE(whole, zyr_dt_crc16(ZYR_DT_CRC16_INIT, image.data(), image.size() - 1));
}

}  // namespace
