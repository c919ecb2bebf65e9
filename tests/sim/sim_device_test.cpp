// The simulated device driven directly: its answers decoded by the station's own receive
// road, so the device model, the sample code and the core are checked against each other.
#include <gtest/gtest.h>

#include <cmath>

#include "binup/firmware_image.h"
#include "protocol/command_sender.h"
#include "protocol/station.h"
#include "recording_hooks.h"
#include "sim/sim_device.h"

using namespace zyr;
using namespace zyr::test;
using zyr::sim::SimConfig;
using zyr::sim::SimDevice;

namespace {

// Fixture that joins one device and one station without a transport, on a clock the tests move by
// hand. hooks stands before st because members are built in declaration order and st is given it
// at construction.
class SimDeviceTest : public ::testing::Test {
protected:
    RecordingHooks hooks;
    Station st{hooks};
    SimDevice dev;
    double now = 0.0;

    // Sends frames to the device and lets `seconds` pass, delivering its replies.
    void exchange(const std::vector<uint8_t>& bytes, double seconds = 0.0) {
        // The bytes arrive at the old time and replies are collected at the new one, so a reply
        // that takes longer than `seconds` is left for a later call. exchange({}, 0.5) sends
        // nothing and just moves the clock.
        dev.receive(bytes.data(), bytes.size(), now);
        now += seconds;
        std::vector<uint8_t> out;
        dev.takeDueReplies(now, out);
        st.DATA_ANL(out);
    }
};

TEST_F(SimDeviceTest, PidTableWrittenThenReadBack) {
    PidTable t{};
    // Group 1 gets 1000, 0 and 65535. The third column lies above 32767 throughout, which shows
    // whether the top bit survives both directions.
    for (int g = 0; g < 18; ++g) t[g] = {uint16_t(1000 + g), uint16_t(g), uint16_t(65535 - g)};
    for (int n = 1; n <= 6; ++n) {
        const auto frame = buildPidFrame(n, t);
        exchange(frame);
        // Acknowledged with the frame's own code and SUM.
        EXPECT_EQ(st.Data_Check_Get_Fream, frame[2]);
        EXPECT_EQ(st.Data_Check_Get, frame.back());
    }
    exchange(buildCommandFrame(host::ACK, cmd::REQ_PID));
    EXPECT_EQ(hooks.boxes, std::vector<std::string>{"PID读取完成！"});
    for (int g = 0; g < 18; ++g) {
        EXPECT_EQ(hooks.pid[g][0], 1000 + g);
        // 65535 comes back as -1; the cast to uint16_t restores it before comparing.
        EXPECT_EQ(static_cast<uint16_t>(hooks.pid[g][2]), 65535 - g);  // read back signed
    }
}

TEST_F(SimDeviceTest, VersionAndCalibrationMessages) {
    exchange(buildCommandFrame(host::ACK, cmd::REQ_VERSION));
    EXPECT_EQ(hooks.labels.lbl_hw_type, "硬件名称：ZYRVell飞控");
    EXPECT_EQ(hooks.labels.lbl_sw_ver, "软件版本：V3.00");

    exchange(buildCommandFrame(host::CONMAND, cmd::CAL_GYRO), 0.1);
    EXPECT_TRUE(hooks.boxes.empty());  // a calibration takes its time
    exchange({}, 0.5);
    EXPECT_EQ(hooks.boxes, std::vector<std::string>{"陀螺仪校准完成！"});

    // Six-face: out of order is not accepted; in order ends with the accelerometer message.
    hooks.boxes.clear();
    // Face 0x22 is skipped, so the 1 s wait below must bring no message. The full run that follows
    // also shows that the broken attempt doesn't block a new start at 0x21.
    for (uint8_t face : {0x21, 0x23}) exchange(buildCommandFrame(host::CONMAND, face));
    exchange({}, 1.0);
    EXPECT_TRUE(hooks.boxes.empty());
    for (uint8_t face = 0x21; face <= 0x26; ++face) exchange(buildCommandFrame(host::CONMAND, face));
    exchange({}, 1.0);
    EXPECT_EQ(hooks.boxes, std::vector<std::string>{"加速度计校准完成！"});
}

TEST_F(SimDeviceTest, ModuleSettingsReadAndWrite) {
    RadioLinkSettings rl;
    rl.RLink_RFChannel = 33;
    rl.RLink_UartBaud = 115200;
    exchange(buildHostFrame(host::RADIOLINK_SET, rl.encode()));
    EXPECT_EQ(hooks.boxes.back(), "ZYR数传模块设置成功！");
    exchange(buildCommandFrame(host::ACK, cmd::REQ_RADIOLINK_SET));
    ASSERT_EQ(hooks.radioLink.size(), 1u);
    EXPECT_EQ(hooks.radioLink[0], rl);

    LocationSettings env;
    env.DwmWidth = 8.0f;
    exchange(buildHostFrame(host::LOCATION_SET, env.encode()));
    EXPECT_EQ(hooks.boxes.back(), "ZYR定位模块设置成功！");
    exchange(buildCommandFrame(host::ACK, cmd::REQ_LOCATION_SET));
    ASSERT_EQ(hooks.location.size(), 1u);
    EXPECT_FLOAT_EQ(hooks.location[0].DwmWidth, 8.0f);
    EXPECT_EQ(hooks.boxes.back(), "无线定位模块设置读取成功！");
}

TEST_F(SimDeviceTest, UpgradeLoaderKeepsTheImage) {
    std::vector<uint8_t> image(1000);
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i * 31 + 7);
    const uint8_t restart[] = {0xAA, 0xA0}, erase[] = {0xAA, 0xA2};
    exchange(buildHostFrame(host::IAP, restart));
    EXPECT_EQ(st.Data_IAPCommand, 0xA0);
    exchange(buildHostFrame(host::IAP, erase), 0.1);
    EXPECT_FALSE(st.Event_IAPCommand.isSet() && st.Data_IAPCommand == 0xA2);  // erasing takes a while
    exchange({}, 0.5);
    EXPECT_EQ(st.Data_IAPCommand, 0xA2);
    EXPECT_EQ(st.Data_IAPCommand_Data2, 1);
    const std::size_t block = 249;
    for (std::size_t off = 0, k = 1; off < image.size(); off += block, ++k) {
        std::vector<uint8_t> payload;
        putU16(payload, static_cast<uint16_t>(k));
        payload.insert(payload.end(), image.begin() + off, image.begin() + std::min(image.size(), off + block));
        const auto frame = buildHostFrame(host::IAP_DATA, payload);
        st.Event_IAPCommand.reset();
        exchange(frame);
        EXPECT_TRUE(st.Event_IAPCommand.isSet());
        EXPECT_EQ(st.Data_IAPCommand, 0xF1);
        if (k == 2) exchange(frame);  // a resent block is written once
    }
    // CRC-16/ARC of the image as the station computes it (the simulator uses the sample
    // code's): the two must agree.
    const uint16_t crc = binup::IdHashCRC16(image);
    std::vector<uint8_t> finish = {0xAA, 0xAF};
    putU32(finish, static_cast<uint32_t>(image.size()));
    putU16(finish, crc);
    for (int i = 0; i < 3; ++i) exchange(buildHostFrame(host::IAP, finish));
    EXPECT_EQ(dev.upgrade.image, image);
    EXPECT_TRUE(dev.upgrade.finished);
    EXPECT_TRUE(dev.upgrade.finishOk);
}

TEST_F(SimDeviceTest, TelemetryIsPlausibleAndConsistent) {
    SimConfig cfg;
    cfg.roomWidth = 6.0;
    cfg.roomLength = 4.0;
    SimDevice d(cfg);
    st.wave.Wave_Show_Enable = true;
    std::vector<uint8_t> out;
    for (int tick = 0; tick < 1000; ++tick) {  // 20 s at 50 Hz
        out.clear();
        d.telemetryTick(tick / 50.0, out);
        st.DATA_ANL(out);
        EXPECT_FALSE(st.DATA_ERROR) << tick;
        EXPECT_LE(std::abs(st.snap.ANGLE_X), 25.01f);
        EXPECT_GE(st.snap.RC_THROT, 1000);
        EXPECT_LE(st.snap.RC_THROT, 2000);
    }
    EXPECT_TRUE(st.snap.FLY_ARMED);
    EXPECT_NEAR(st.snap.ALT_USE, 10.0f, 0.5f);  // climbed and holding
    EXPECT_GT(st.snap.MOTO_PWM_1, 100);
    EXPECT_LE(st.snap.MOTO_PWM_1, 1000);
    EXPECT_NEAR(st.snap.Gps_Data.Lat, 30.2741, 0.001);
    EXPECT_GT(st.snap.PLANE_VOTAGE, 10.5f);
    EXPECT_LT(st.snap.PLANE_VOTAGE, 12.6f);
    // Distances agree with the reported tag position in a 6 x 4 room (anchors 2 m high).
    const float x = st.snap.RADIO_LOC_X, y = st.snap.RADIO_LOC_Y, z = st.snap.RADIO_LOC_Z;
    // The FL anchor is at (0, 0, 2) and BR at the opposite corner (6, 4, 2); 0.02 leaves room for
    // rounding.
    EXPECT_NEAR(st.snap.RADIO_DIST_FL, std::sqrt(x * x + y * y + (z - 2) * (z - 2)), 0.02);
    EXPECT_NEAR(st.snap.RADIO_DIST_BR, std::sqrt((6 - x) * (6 - x) + (4 - y) * (4 - y) + (z - 2) * (z - 2)), 0.02);
    EXPECT_GT(st.wave.WAVE_XCNT, 1000);
}

TEST_F(SimDeviceTest, FaultsOnDemand) {
    // Each run builds its own device, station and hooks, so the random sequence starts afresh from
    // the seed and runs can be compared.
    auto countChecks = [](const SimConfig& cfg) {
        SimDevice d(cfg);
        RecordingHooks h;
        Station s(h);
        int acks = 0;
        for (int i = 0; i < 200; ++i) {
            const auto frame = buildPidFrame(1, PidTable{});
            d.receive(frame.data(), frame.size(), i);
            std::vector<uint8_t> out;
            d.takeDueReplies(i, out);
            s.DATA_ANL(out);
            if (s.Event_GetCheck.isSet()) ++acks;
            // Reset after counting, or one acknowledgement would be counted again in later rounds.
            s.Event_GetCheck.reset();
        }
        return acks;
    };
    SimConfig cfg;
    EXPECT_EQ(countChecks(cfg), 200);
    cfg.dropReplies = 0.2;
    const int kept = countChecks(cfg);
    // Dropping 0.2 of 200 replies leaves 160 on average, with a standard deviation of about 5.7,
    // so the limits 130 and 190 are wide enough for nearly any seed.
    EXPECT_GT(kept, 130);
    EXPECT_LT(kept, 190);
    EXPECT_EQ(countChecks(cfg), kept);  // same seed, same run
    cfg.dropReplies = 0.0;
    cfg.silent = true;
    EXPECT_EQ(countChecks(cfg), 0);

    SimConfig slow;
    slow.delayRepliesMs = 300;
    SimDevice late(slow);
    const auto frame = buildPidFrame(1, PidTable{});
    late.receive(frame.data(), frame.size(), 10.0);
    std::vector<uint8_t> none, ack;
    // A reply to a frame received at 10.0 falls due at 10.3. The two times lie 1 ms either side of
    // it, which avoids depending on exact floating-point equality.
    late.takeDueReplies(10.299, none);
    late.takeDueReplies(10.301, ack);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(ack.size(), 7u);

    // Corrupted telemetry shows as checksum errors in the station, not as wrong values.
    SimConfig bad;
    bad.corrupt = 1.0;
    SimDevice d(bad);
    std::vector<uint8_t> out;
    d.telemetryTick(0.0, out);
    st.options.sSlider_errcodeshow = true;
    st.DATA_ANL(out);
    EXPECT_NE(st.RX2_SHOW_TEMP.find("-"), std::string::npos);
}

TEST_F(SimDeviceTest, MavlinkPacketsWhenAsked) {
    SimConfig cfg;
    cfg.mavlink = true;
    SimDevice d(cfg);
    std::vector<uint8_t> out;
    d.telemetryTick(0.0, out);
    // HEARTBEAT (9 bytes), OPTICAL_FLOW (26) and OPTICAL_FLOW_RAD (44) follow the frames.
    auto find = [&](uint8_t len, uint8_t id) {
        // Written as i + 6 < size and not i < size - 6, which would wrap round for a short buffer
        // because sizes are unsigned. The message id is at offset 5 of the packet, after the 0xFE
        // start byte, the length and three more bytes.
        for (std::size_t i = 0; i + 6 < out.size(); ++i)
            if (out[i] == 0xFE && out[i + 1] == len && out[i + 5] == id) return true;
        return false;
    };
    EXPECT_TRUE(find(9, 0));
    EXPECT_TRUE(find(26, 100));
    EXPECT_TRUE(find(44, 106));
}

}  // namespace
