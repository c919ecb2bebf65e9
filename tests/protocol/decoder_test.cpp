// Telemetry and reply decoders: fields, labels, messages, waveform staging and CSV triggers.
#include <gtest/gtest.h>

#include "protocol/station.h"
#include "recording_hooks.h"

using namespace zyr;
using namespace zyr::test;

namespace {

// Runs each decoder through the station's normal receive entry: feed() wraps a payload, written as
// hex text, into a device frame and passes it to DATA_ANL, so framing is exercised too. Decoded
// numbers are then read from st.snap, while labels, message boxes, chart points and CSV rows are
// read from the recording hooks. Each test gets a new pair, and hooks stands before st because the
// station is built from it. Several tests feed frames in sequence and rely on state kept from the
// earlier ones.
class Decoders : public ::testing::Test {
protected:
    RecordingHooks hooks;
    Station st{hooks};
    void feed(uint8_t code, std::string_view payload) { st.DATA_ANL(devFrame(code, payload)); }
};

TEST_F(Decoders, StatusExampleAndArmedRule) {
    // Big-endian: 04D2 = 1234 gives 12.34, FF38 = -200 gives -2.00, and the 32-bit 00002710 =
    // 10000 gives 100.00. The last two bytes are flight mode and armed state.
    feed(dev::STATUS, "04 D2 FF 38 00 00 00 00 27 10 02 01");
    EXPECT_FLOAT_EQ(st.snap.ANGLE_X, 12.34f);
    EXPECT_FLOAT_EQ(st.snap.ANGLE_Y, -2.0f);
    EXPECT_FLOAT_EQ(st.snap.ANGLE_Z, 0.0f);
    EXPECT_FLOAT_EQ(st.snap.ALT_USE, 100.0f);
    EXPECT_EQ(st.snap.FLY_MODEL, 2);
    EXPECT_TRUE(st.snap.FLY_ARMED);
    feed(dev::STATUS, "00 00 00 00 00 00 00 00 00 00 00 02");  // armed byte 2: unchanged
    EXPECT_TRUE(st.snap.FLY_ARMED);
    // An explicit 0 disarms, unlike the 2 before it.
    feed(dev::STATUS, "00 00 00 00 00 00 00 00 00 00 00 00");
    EXPECT_FALSE(st.snap.FLY_ARMED);
}

TEST_F(Decoders, SignednessOfEveryTelemetryFrame) {
    // The edge patterns tell signed from unsigned: 8000 must become -32768 here, while the same
    // bytes in the RCDATA frame below must stay 32768.
    feed(dev::SENSER, "FFFF 0001 8000 7FFF 0000 FFFE 0002 0003 0004");
    EXPECT_EQ(st.snap.ACC_X, -1);
    EXPECT_EQ(st.snap.ACC_Z, -32768);
    EXPECT_EQ(st.snap.GYRO_X, 32767);
    EXPECT_EQ(st.snap.GYRO_Z, -2);
    EXPECT_EQ(st.snap.MAG_Z, 4);
    // FFFFFF9C is -100 in 32 bits, giving -1.00; FFFF is 65535, giving 655.35. Both are in
    // hundredths.
    feed(dev::SENSER2, "FFFFFF9C FFFF");  // barometric signed, ultrasonic unsigned
    EXPECT_FLOAT_EQ(st.snap.ALT_BAR, -1.0f);
    EXPECT_FLOAT_EQ(st.snap.ALT_CSB, 655.35f);
    feed(dev::RCDATA, "05DC 0000 FFFF 8000 03E8 07D0 0001 0002 0003 0004");
    EXPECT_EQ(st.snap.RC_THROT, 1500);
    EXPECT_EQ(st.snap.RC_ROLL, 65535);
    EXPECT_EQ(st.snap.RC_PITCH, 32768);
    EXPECT_EQ(st.snap.RC_AUX6, 4);
    // Motor values are signed, so FFFF reads as -1, where the RC channels above read it as 65535.
    feed(dev::MOTO, "0001 0002 0003 0004 0005 0006 0007 FFFF");
    EXPECT_EQ(st.snap.MOTO_PWM_1, 1);
    EXPECT_EQ(st.snap.MOTO_PWM_8, -1);
    // The coordinates are degrees times 10^7: 4ADD0A00 is 1256000000, giving 125.6, and 16F2A240
    // is 385000000, giving 38.5.
    feed(dev::GPSDATA, "03 0B 4ADD0A00 16F2A240 FF38");
    EXPECT_EQ(st.snap.Gps_Data.Sta, 3);
    EXPECT_EQ(st.snap.Gps_Data.Svn, 11);
    EXPECT_DOUBLE_EQ(st.snap.Gps_Data.Lng, 125.6);
    EXPECT_DOUBLE_EQ(st.snap.Gps_Data.Lat, 38.5);
    EXPECT_FLOAT_EQ(st.snap.Gps_Data.RtA, -2.0f);
    feed(dev::SPEED, "0064 FF9C 0000");
    EXPECT_FLOAT_EQ(st.snap.PLANE_SPEED_X, 1.0f);
    EXPECT_FLOAT_EQ(st.snap.PLANE_SPEED_Y, -1.0f);
    EXPECT_FLOAT_EQ(st.snap.PLANE_SPEED_HOR, 0.0f);
    // The nine switch settings begin at the second byte, so AUX1_LOW is 1 and not FF.
    feed(dev::FLY_MODEL, "FF 01 02 03 04 05 06 07 08 09");
    EXPECT_EQ(st.snap.FLY_MODEL_AUX1_LOW, 1);
    EXPECT_EQ(st.snap.FLY_MODEL_AUX3_HIG, 9);
    // The first byte goes to the anchor hook unchanged; six distances in hundredths follow, such
    // as 0190 = 400 giving 4.0.
    feed(dev::DISTANCES, "05 0064 00C8 012C 0190 01F4 0258");
    EXPECT_EQ(hooks.anchors, std::vector<uint8_t>{0x05});
    EXPECT_FLOAT_EQ(st.snap.RADIO_DIST_FL, 1.0f);
    EXPECT_FLOAT_EQ(st.snap.RADIO_DIST_BR, 4.0f);
    EXPECT_FLOAT_EQ(st.snap.RADIO_ALT_L_2, 6.0f);
    feed(dev::LOCATION, "0096 FF6A 0000");
    EXPECT_FLOAT_EQ(st.snap.RADIO_LOC_X, 1.5f);
    EXPECT_FLOAT_EQ(st.snap.RADIO_LOC_Y, -1.5f);
}

TEST_F(Decoders, GpsFrameForwardedWholeWithEverythingElseOff) {
    const auto f = devFrame(dev::GPSDATA, "03 0B 4ADD0A00 16F2A240 FF38");
    st.DATA_ANL(f);
    ASSERT_EQ(hooks.gps.size(), 1u);
    // The hook gets the complete frame, header and checksum included, not just the payload.
    EXPECT_EQ(hooks.gps[0], f);
}

TEST_F(Decoders, ShortFrameOfAKnownCodeIsAcceptedButNotDecoded) {
    st.options.sSlider_funframeshow = true;
    // A STATUS frame with only 4 of its 12 bytes, followed by a good POWER frame whose bytes
    // must not be read as the missing STATUS fields.
    const auto shortStatus = devFrame(dev::STATUS, "04 D2 FF 38");
    // Both frames arrive in one chunk, so the POWER bytes lie directly behind the short payload.
    // The short frame still counts as well formed: it raises no error and shows up in the receive
    // text, with code 01 and length 04.
    st.DATA_ANL(concat({shortStatus, devFrame(dev::POWER, "04 D2 00 64")}));
    EXPECT_FLOAT_EQ(st.snap.ANGLE_X, 0.0f);
    EXPECT_FLOAT_EQ(st.snap.PLANE_VOTAGE, 12.34f);
    EXPECT_FALSE(st.DATA_ERROR);
    EXPECT_EQ(st.RX2_SHOW_TEMP.substr(0, 9), "AAAA0104 ");
    // Half an acknowledgement must not set the event, or a waiting sender would compare against a
    // checksum that did not arrive.
    feed(dev::CHECK, "10");
    EXPECT_FALSE(st.Event_GetCheck.isSet());
}

TEST_F(Decoders, VersionLabels) {
    // Type 4, then four versions in hundredths: 0064 = 100 becomes V1.00 and 012C = 300 becomes
    // V3.00. A first version of 0 is shown as V0.00, as there is no earlier one to keep.
    feed(dev::VER, "04 0064 012C 0190 0000");
    EXPECT_EQ(hooks.labels.lbl_hw_type, "硬件名称：ZYRVell飞控");
    EXPECT_EQ(hooks.labels.lbl_hw_ver, "硬件版本：V1.00");
    EXPECT_EQ(hooks.labels.lbl_sw_ver, "软件版本：V3.00");
    EXPECT_EQ(hooks.labels.lbl_pt_ver, "软件协议版本：V4.00");
    EXPECT_EQ(hooks.labels.lbl_bl_ver, "Bootloader版本：V0.00");
    // A version sent as 0 keeps the previous one; the type changes anyway.
    feed(dev::VER, "10 0000 0136 0000 00C8");
    EXPECT_EQ(hooks.labels.lbl_hw_type, "硬件名称：其他硬件");
    EXPECT_EQ(hooks.labels.lbl_hw_ver, "硬件版本：V1.00");
    EXPECT_EQ(hooks.labels.lbl_sw_ver, "软件版本：V3.10");
    EXPECT_EQ(hooks.labels.lbl_pt_ver, "软件协议版本：V4.00");
    EXPECT_EQ(hooks.labels.lbl_bl_ver, "Bootloader版本：V2.00");
    // These types are decimal, unlike the hex payloads above: 10 is a known type, but the hex 10
    // fed before is 16 and falls to the default name. In the same way 30 is known and 0x30, which
    // is 48, is not.
    const std::pair<int, const char*> names[] = {
        {1, "硬件名称：ZYRTarn微型四轴"},  {2, "硬件名称：ZYRBrio微型六轴"}, {3, "硬件名称：ZYR微型八轴"},
        {5, "硬件名称：ZYR平衡车"},        {10, "硬件名称：ZYR数传"},        {11, "硬件名称：ZYR遥控"},
        {30, "硬件名称：ZYR无线定位模块"}, {0x30, "硬件名称：其他硬件"},     {0, "硬件名称：其他硬件"}};
    for (auto [type, text] : names) {
        // One type byte and four 16-bit versions, all zero, so the type label alone is under test.
        std::vector<uint8_t> payload(9, 0);
        payload[0] = static_cast<uint8_t>(type);
        st.DATA_ANL(buildDeviceFrame(dev::VER, payload));
        EXPECT_EQ(hooks.labels.lbl_hw_type, text) << type;
    }
}

TEST_F(Decoders, PidReadBackFillsEditsAndCompletesOnlyInOrder) {
    // Frame n carries three PID rows of three values, n*100 + k. It fills rows 3*(n-1) to
    // 3*(n-1)+2, so the last row of frame 4 is row 11 with 406, 407, 408.
    auto pidFrame = [](int n) {
        std::vector<uint8_t> p;
        for (int k = 0; k < 9; ++k) putI16(p, static_cast<int16_t>(n * 100 + k));
        return buildDeviceFrame(static_cast<uint8_t>(dev::PID1 + n - 1), p);
    };
    // Frames 3 and 4 change places: all 18 rows are still filled, but completion is not announced.
    for (int n : {1, 2, 4, 3, 5, 6}) st.DATA_ANL(pidFrame(n));
    EXPECT_TRUE(hooks.boxes.empty());
    EXPECT_EQ(hooks.pid[0], (std::array<int, 3>{100, 101, 102}));
    EXPECT_EQ(hooks.pid[17], (std::array<int, 3>{606, 607, 608}));
    EXPECT_EQ(hooks.pid[11], (std::array<int, 3>{406, 407, 408}));
    // A run in order from frame 1 completes even after the broken one, with one box and one log
    // line.
    for (int n = 1; n <= 6; ++n) st.DATA_ANL(pidFrame(n));
    EXPECT_EQ(hooks.boxes, std::vector<std::string>{"PID读取完成！"});
    EXPECT_EQ(hooks.logs, std::vector<std::string>{"PID读取完成！"});
    EXPECT_EQ(st.snap.PID_READ_STATES, 6);
    // 40000 written comes back as a signed value.
    feed(dev::PID1, "9C40 0000 0000 0000 0000 0000 0000 0000 0000");
    EXPECT_EQ(hooks.pid[0][0], -25536);
    EXPECT_EQ(st.snap.PID_READ_STATES, 1);
}

TEST_F(Decoders, MessagesShownOnlyForKnownPairs) {
    // The text depends on both bytes together: A1 means something different after 10 and after 30,
    // and 40 is known after 10 but not after 30. A null text means that neither a box nor a log
    // line may appear.
    const std::pair<const char*, const char*> cases[] = {{"01 01", "加速度计校准完成！"},
                                                         {"02 01", "陀螺仪校准完成！"},
                                                         {"03 01", "磁罗盘校准完成！"},
                                                         {"10 40", "ZYR数传模块设置成功！"},
                                                         {"10 A1", "ZYR数传模块恢复默认设置成功！"},
                                                         {"30 3A", "ZYR定位模块设置成功！"},
                                                         {"30 3B", "ZYR定位模块高级设置成功！"},
                                                         {"30 A1", "ZYR定位模块恢复默认设置成功！"},
                                                         {"01 E1", nullptr},
                                                         {"30 40", nullptr}};
    for (auto [payload, text] : cases) {
        hooks.boxes.clear();
        hooks.logs.clear();
        feed(dev::MSG, payload);
        if (text) {
            EXPECT_EQ(hooks.boxes, std::vector<std::string>{text}) << payload;
            EXPECT_EQ(hooks.logs, std::vector<std::string>{text}) << payload;
        } else {
            EXPECT_TRUE(hooks.boxes.empty() && hooks.logs.empty()) << payload;
        }
    }
}

TEST_F(Decoders, ReplyHandOverStoresThenSignals) {
    // The acknowledgement holds the code of the frame it answers and that frame's checksum. It
    // must leave the IAP event alone, since the two kinds of reply have separate waiters.
    feed(dev::CHECK, "10 5A");
    EXPECT_EQ(st.Data_Check_Get_Fream, 0x10);
    EXPECT_EQ(st.Data_Check_Get, 0x5A);
    EXPECT_TRUE(st.Event_GetCheck.isSet());
    EXPECT_FALSE(st.Event_IAPCommand.isSet());
    // The second byte, 77, appears in none of the values checked. FE is widened without its sign,
    // giving 0x00FE.
    feed(dev::IAP_REPLY, "F1 77 05 FE");
    EXPECT_EQ(st.Data_IAPCommand, 0xF1);
    EXPECT_EQ(st.Data_IAPCommand_Data1, 0x05);
    EXPECT_EQ(st.Data_IAPCommand_Data2, 0x00FE);
    EXPECT_TRUE(st.Event_IAPCommand.isSet());
}

TEST_F(Decoders, ModuleSettingsReadBack) {
    // The baud rate is a 32-bit number, 00002580 = 9600.
    feed(dev::RADIOLINK_SET, "01 02 00002580 01 01 00 58 01 00 59 50 0F");
    ASSERT_EQ(hooks.radioLink.size(), 1u);
    EXPECT_TRUE(hooks.radioLink[0].RLink_EnableUart);
    EXPECT_EQ(hooks.radioLink[0].RLink_UartBaud, 9600u);
    EXPECT_EQ(hooks.radioLink[0].RLink_RemoteAddr_2, 0x59);
    EXPECT_EQ(hooks.radioLink[0].RLink_RFChannel, 0x50);
    // The location settings come in two frames, each with its own hook call, yet the pair raises a
    // single message box. 0078 = 120 gives a height of 1.2, and 78C8 = 30920 gives a delay of
    // 309.2.
    feed(dev::LOCATION_SET, "02 01 01F4 01F4 0078");
    feed(dev::LOCATION_SET2, "3F 01 02 78C8 FF6A 0000 0000 0007A120 01 05");
    ASSERT_EQ(hooks.location.size(), 1u);
    EXPECT_FLOAT_EQ(hooks.location[0].DwmHeight, 1.2f);
    ASSERT_EQ(hooks.location2.size(), 1u);
    EXPECT_FLOAT_EQ(hooks.location2[0].DwmAntDelay, 309.2f);
    EXPECT_TRUE(hooks.location2[0].DwmOutLoc);
    EXPECT_EQ(hooks.boxes, (std::vector<std::string>{"ZYR数传模块设置读取成功！", "无线定位模块设置读取成功！"}));
    // Without the module pages the frames change nothing visible.
    hooks.boxes.clear();
    hooks.modulePagesExist = false;
    feed(dev::RADIOLINK_SET, "01 02 00002580 01 01 00 58 01 00 59 50 0F");
    EXPECT_TRUE(hooks.boxes.empty());
}

TEST_F(Decoders, WaveformStaging) {
    // Starting at 1 instead of 0 shows that x goes on from its current value.
    st.wave.WAVE_XCNT = 1;
    st.wave.WAVE_NAME_SET[0] = W_NAME_MOTO1 + 3;  // motor 4
    st.wave.WAVE_NAME_SET[1] = W_NAME_MOTO1 + 4;  // motor 5
    st.wave.WAVE_NAME_SET[2] = W_NAME_ACC_X;
    st.wave.WAVE_NAME_SET[3] = W_NAME_ACC_X;   // same channel twice: only slot 2 draws
    st.wave.WAVE_NAME_SET[4] = W_NAME_VOTAGE;  // no frame feeds it
    st.wave.WAVE_ZOOM[1] = 10.0f;
    // Chart stopped: nothing staged, x does not move.
    feed(dev::MOTO, "0001 0002 0003 0004 0005 0006 0007 0008");
    EXPECT_TRUE(hooks.points.empty());
    EXPECT_EQ(st.wave.WAVE_XCNT, 1);

    st.wave.Wave_Show_Enable = true;
    // Motors 4 and 5 come from the same frame and share x = 1; slot 1 draws 5 * 10 = 50 because of
    // its zoom. x then moves on once per frame that drew something, so ACC_X lands at 2 and the
    // counter ends at 3.
    feed(dev::MOTO, "0001 0002 0003 0004 0005 0006 0007 0008");
    feed(dev::SENSER, "0009 0000 0000 0000 0000 0000 0000 0000 0000");
    feed(dev::POWER, "04D2 0064");  // feeds no channel, x stays
    EXPECT_EQ(hooks.points, (std::vector<WavePoint>{{0, 1, 4.0f}, {1, 1, 50.0f}, {2, 2, 9.0f}}));
    EXPECT_EQ(st.wave.WAVE_XCNT, 3);
    EXPECT_EQ(st.wave.waveXWaveDataTemp[W_NAME_MOTO1], 1);  // shown by no slot: keeps waiting
}

TEST_F(Decoders, CsvTriggerFollowsTheWriteEvent) {
    struct Case {
        int event;
        int statusRows, senserRows;
    };
    // Angle events write a row on a STATUS frame and sensor events on a SENSER frame. 31 and 25
    // lie within those two groups, while 3 and Timer write on neither frame.
    const Case cases[] = {
        {csv_event::Angle_ROL, 1, 0}, {31, 1, 0}, {csv_event::Angle_YAW, 1, 0}, {csv_event::ACC_X, 0, 1}, {25, 0, 1},
        {csv_event::MAG_Z, 0, 1},     {3, 0, 0},  {csv_event::Timer, 0, 0}};
    st.CSV_WRITE_ENABLE = true;
    for (const Case& c : cases) {
        st.options.cbb_writeevt = c.event;
        hooks.csvRows = 0;
        feed(dev::STATUS, "00 00 00 00 00 00 00 00 00 00 00 00");
        EXPECT_EQ(hooks.csvRows, c.statusRows) << c.event;
        // The counter is cleared between the two frames, so a row written by the wrong one cannot
        // be hidden in a sum.
        hooks.csvRows = 0;
        feed(dev::SENSER, "0000 0000 0000 0000 0000 0000 0000 0000 0000");
        EXPECT_EQ(hooks.csvRows, c.senserRows) << c.event;
    }
    st.CSV_WRITE_ENABLE = false;
    hooks.csvRows = 0;
    feed(dev::STATUS, "00 00 00 00 00 00 00 00 00 00 00 00");
    EXPECT_EQ(hooks.csvRows, 0);
}

}  // namespace
