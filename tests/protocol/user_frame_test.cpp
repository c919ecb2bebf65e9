// User frames: values by the user's type table into the data containers, their listing on
// the advanced page, and what happens with values that do not fit.
#include <gtest/gtest.h>

#include "protocol/station.h"
#include "recording_hooks.h"

using namespace zyr;
using namespace zyr::test;

namespace {

class UserFrames : public ::testing::Test {
protected:
    RecordingHooks hooks;
    Station st{hooks};

    void SetUp() override {
        // Frame 1 (0xF1): Uint8, Int16, Float; containers 1..3 take its values 0..2.
        auto& uf = st.userFrames;
        uf.Frame_Enable[0] = true;
        uf.Frame_ShowEnable[0] = true;
        uf.Frame_DataType[0][0] = Uint8;
        uf.Frame_DataType[0][1] = Int16;
        uf.Frame_DataType[0][2] = Float;
        for (int i = 0; i < 3; ++i) {
            uf.Data_From[i] = 0;
            uf.Data_Addr[i] = i;
        }
        for (int i = 3; i < kDataContainers; ++i) uf.Data_From[i] = 9;  // frame 10, unused
        st.options.sSlider_funframeshow = true;
    }
    std::vector<uint8_t> f1(std::string_view payload) { return devFrame(0xF1, payload); }
};

TEST_F(UserFrames, ExampleFrameListedAndDecoded) {
    const auto f = f1("05 FF 38 3F C0 00 00");
    st.options.TabControl_datanum = 1;
    st.DATA_ANL(f);
    std::string sum;
    appendHex(sum, f.back());
    EXPECT_EQ(st.RX2_SHOW_TEMP, "AAAAF107 05 FF38 3FC00000 " + sum + "\r\n");
    EXPECT_FLOAT_EQ(st.snap.USER_DATA[0], 5.0f);
    EXPECT_FLOAT_EQ(st.snap.USER_DATA[1], -200.0f);
    EXPECT_FLOAT_EQ(st.snap.USER_DATA[2], 1.5f);
    EXPECT_EQ(st.DATA_SHOW_TEMP, "-200\r\n");
}

TEST_F(UserFrames, FloatShownWithFifteenDigitsAndStoredBitForBit) {
    st.options.TabControl_datanum = 2;
    st.DATA_ANL(f1("00 0000 3DCCCCCD"));  // 0.1f
    EXPECT_EQ(st.DATA_SHOW_TEMP, "0.100000001490116\r\n");
    EXPECT_EQ(st.snap.USER_DATA[2], 0.1f);
}

TEST_F(UserFrames, EveryTypeAndItsSign) {
    auto& t = st.userFrames.Frame_DataType[0];
    t[0] = Uint16;
    t[1] = Int32;
    t[2] = Uint8;
    st.DATA_ANL(f1("FFFF FFFFFF38 FF"));
    EXPECT_FLOAT_EQ(st.snap.USER_DATA[0], 65535.0f);
    EXPECT_FLOAT_EQ(st.snap.USER_DATA[1], -200.0f);
    EXPECT_FLOAT_EQ(st.snap.USER_DATA[2], 255.0f);
}

TEST_F(UserFrames, FirstContainerOnAValueWins) {
    st.userFrames.Data_From[5] = 0;
    st.userFrames.Data_Addr[5] = 1;  // container 6 maps to the same value as container 2
    st.DATA_ANL(f1("05 FF38 3FC00000"));
    EXPECT_FLOAT_EQ(st.snap.USER_DATA[1], -200.0f);
    EXPECT_FLOAT_EQ(st.snap.USER_DATA[5], 0.0f);
}

TEST_F(UserFrames, HiddenFrameStillFeedsContainersCsvAndChart) {
    st.userFrames.Frame_ShowEnable[0] = false;
    st.CSV_WRITE_ENABLE = true;
    st.options.cbb_writeevt = csv_event::User_Data1 + 2;  // "User_Data3"
    st.wave.Wave_Show_Enable = true;
    st.wave.WAVE_XCNT = 7;
    st.wave.WAVE_NAME_SET.fill(W_NAME_VOTAGE);
    st.wave.WAVE_NAME_SET[4] = W_NAME_USER_DATA1 + 2;
    st.wave.WAVE_ZOOM[4] = 2.0f;
    st.DATA_ANL(f1("05 FF38 3FC00000"));
    EXPECT_EQ(st.RX2_SHOW_TEMP, "");
    EXPECT_FLOAT_EQ(st.snap.USER_DATA[2], 1.5f);
    EXPECT_EQ(hooks.csvRows, 1);
    EXPECT_EQ(hooks.points, (std::vector<WavePoint>{{4, 7, 3.0f}}));
    EXPECT_EQ(st.wave.WAVE_XCNT, 8);
    // A user frame triggers no row for the angle and sensor events.
    st.options.cbb_writeevt = csv_event::Angle_ROL;
    st.DATA_ANL(f1("05 FF38 3FC00000"));
    EXPECT_EQ(hooks.csvRows, 1);
}

TEST_F(UserFrames, DisabledFramesAreConsumedSilently) {
    st.DATA_ANL(concat({devFrame(0xF2, "01 02 03"), devFrame(0xFB, "01"), devFrame(0xFF, "")}));
    EXPECT_EQ(st.RX2_SHOW_TEMP, "");
    EXPECT_FALSE(st.DATA_ERROR);
    EXPECT_EQ(st.DATA_TEMP_CNT(), 0);
}

TEST_F(UserFrames, ValuesThatDoNotFitAreListedButNotDecoded) {
    // The Float at position 2 has only two of its four bytes inside LEN: it is not decoded
    // from the SUM and beyond, and the two bytes are still listed.
    st.DATA_ANL(f1("05 FF38 3FC0"));
    EXPECT_FLOAT_EQ(st.snap.USER_DATA[1], -200.0f);
    EXPECT_FLOAT_EQ(st.snap.USER_DATA[2], 0.0f);
    EXPECT_EQ(st.RX2_SHOW_TEMP.substr(0, 22), "AAAAF105 05 FF38 3FC0 ");

    // A type outside the table stops decoding at that value.
    st.RX2_SHOW_TEMP.clear();
    st.userFrames.Frame_DataType[0][1] = 7;
    st.DATA_ANL(f1("09 0102 03"));
    EXPECT_FLOAT_EQ(st.snap.USER_DATA[0], 9.0f);
    EXPECT_FLOAT_EQ(st.snap.USER_DATA[1], -200.0f);
    EXPECT_EQ(st.RX2_SHOW_TEMP.substr(0, 19), "AAAAF104 09 010203 ");
}

TEST_F(UserFrames, ContainersPointingOutsideTheListsTakeNoValue) {
    // Settings files can hold a frame or position no list has: such a container stays empty.
    auto& uf = st.userFrames;
    uf.Data_From[0] = 12;
    uf.Data_Addr[1] = 30;
    uf.Data_Addr[2] = -4;
    uf.Data_From[3] = 0;
    uf.Data_Addr[3] = 1;
    st.DATA_ANL(f1("05 FF38 3FC00000"));
    EXPECT_FLOAT_EQ(st.snap.USER_DATA[0], 0.0f);
    EXPECT_FLOAT_EQ(st.snap.USER_DATA[1], 0.0f);
    EXPECT_FLOAT_EQ(st.snap.USER_DATA[2], 0.0f);
    EXPECT_FLOAT_EQ(st.snap.USER_DATA[3], -200.0f);
}

TEST_F(UserFrames, BytesBeyondTheThirtiethValueAreNotDecoded) {
    auto& uf = st.userFrames;
    for (int k = 0; k < kUserValues; ++k) uf.Frame_DataType[0][k] = Uint8;
    uf.Data_Addr[0] = 29;
    std::vector<uint8_t> payload(51);
    for (int i = 0; i < 51; ++i) payload[i] = static_cast<uint8_t>(i);
    st.DATA_ANL(buildDeviceFrame(0xF1, payload));
    EXPECT_FLOAT_EQ(st.snap.USER_DATA[0], 29.0f);
    // 30 single-byte values, then the other 21 bytes as one group, then the SUM.
    const std::string& s = st.RX2_SHOW_TEMP;
    EXPECT_NE(s.find(" 1D 1E1F202122232425262728292A2B2C2D2E2F303132 "), std::string::npos) << s;
}

}  // namespace
