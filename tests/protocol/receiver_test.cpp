// The receive road: reassembly, stray bytes, checksum failures, display text and counters.
#include <gtest/gtest.h>

#include "recording_hooks.h"
#include "station.h"

using namespace zyr;
using namespace zyr::test;

namespace {

// Listing of an accepted standard frame on the advanced receive page.
std::string listing(const std::vector<uint8_t>& f) {
    std::string s;
    appendHex(s, f.data(), 4);
    s += ' ';
    appendHex(s, f.data() + 4, f.size() - 4);
    return s + "\r\n";
}

const auto kPower = hex("AA AA 05 04 04 D2 00 64 97");
const auto kPowerBadSum = hex("AA AA 05 04 04 D3 00 64 97");
const auto kStatus = devFrame(dev::STATUS, "04 D2 FF 38 00 00 00 00 27 10 02 01");

struct ReceiveCase {
    const char* name;
    T_Link_Model link;
    bool sumCheck;
    std::vector<std::vector<uint8_t>> chunks;
    std::string rx2;
    bool dataError;
    int leftInBuffer;
};

class ReceiveRoad : public ::testing::TestWithParam<ReceiveCase> {};

TEST_P(ReceiveRoad, BytesInTextAndMarksOut) {
    const ReceiveCase& c = GetParam();
    RecordingHooks hooks;
    Station st(hooks);
    st.Link_Model = c.link;
    st.options.sSlider_datasumcheck = c.sumCheck;
    st.options.sSlider_errcodeshow = true;
    st.options.sSlider_funframeshow = true;
    for (const auto& chunk : c.chunks) st.DATA_ANL(chunk);
    EXPECT_EQ(st.RX2_SHOW_TEMP, c.rx2);
    EXPECT_EQ(st.DATA_ERROR, c.dataError);
    EXPECT_EQ(st.DATA_TEMP_CNT(), c.leftInBuffer);
}

const std::vector<uint8_t> kStatusHead(kStatus.begin(), kStatus.begin() + 4);
const std::vector<uint8_t> kStatusTail(kStatus.begin() + 4, kStatus.end());
const auto kLen51 = buildDeviceFrame(0x20, std::vector<uint8_t>(51, 0x11));

INSTANTIATE_TEST_SUITE_P(
    Cases, ReceiveRoad,
    ::testing::Values(
        ReceiveCase{"SplitFrameDecodedOnce", T_Link_Model::UDP, true,
                    {hex("AA AA 05"), hex("04 04 D2 00 64 97")}, listing(kPower), false, 0},
        ReceiveCase{"TwoFramesInOrder", T_Link_Model::UDP, true, {concat({kPower, kStatus})},
                    listing(kPower) + listing(kStatus), false, 0},
        ReceiveCase{"StrayBytesBeforeGoodFrame", T_Link_Model::UDP, true, {concat({hex("12 34"), kPower})},
                    "12-*-34-*-" + listing(kPower), false, 0},
        ReceiveCase{"Len52IsNoFrameStart", T_Link_Model::UDP, true, {hex("AA AA 01 34 00 00 00 00")},
                    "AA-*-AA-*-01-*-34-*-", true, 4},
        ReceiveCase{"Len51Accepted", T_Link_Model::UDP, true, {kLen51}, listing(kLen51), false, 0},
        ReceiveCase{"BadSumRejectedAndResynchronised", T_Link_Model::UDP, true, {concat({kPowerBadSum, kPower})},
                    "AA-S-\r\nAA-*-05-*-04-*-04-*-D3-*-00-*-64-*-97-*-" + listing(kPower), false, 0},
        ReceiveCase{"BadSumAcceptedWithCheckOff", T_Link_Model::UDP, false, {kPowerBadSum},
                    listing(kPowerBadSum), false, 0},
        ReceiveCase{"HidZeroBytesAreSilent", T_Link_Model::HID, true, {concat({kPower, hex("00 00 00 00 00")})},
                    listing(kPower), false, 4},
        ReceiveCase{"ZeroBytesAreStrayOnUdp", T_Link_Model::UDP, true, {concat({kPower, hex("00 00 00 00 00")})},
                    listing(kPower) + "00-*-", true, 4},
        ReceiveCase{"FourHeaderBytesWaitForTheRest", T_Link_Model::COM, true,
                    {concat({kPower, kStatusHead}), kStatusTail}, listing(kPower) + listing(kStatus), false, 0},
        ReceiveCase{"HostFrameIsNeverADeviceFrame", T_Link_Model::UDP, true, {hex("AA AF 02 01 A0 FC")},
                    "AA-*-AF-*-", true, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReceiveRoad, PowerFrameDecodedAndFourBytesWait) {
    RecordingHooks hooks;
    Station st(hooks);
    st.DATA_ANL(concat({kPower, kStatusHead}));
    EXPECT_FLOAT_EQ(st.snap.PLANE_VOTAGE, 12.34f);
    EXPECT_FLOAT_EQ(st.snap.PLANE_CURRENT, 1.0f);
    EXPECT_EQ(st.DATA_TEMP_CNT(), 4);
    EXPECT_FLOAT_EQ(st.snap.ANGLE_X, 0.0f);
    st.DATA_ANL(kStatusTail);
    EXPECT_FLOAT_EQ(st.snap.ANGLE_X, 12.34f);
}

TEST(ReceiveRoad, LargeChunksAreParsedInPiecesWithoutLosingFrames) {
    for (std::size_t frames : {400u, 2000u}) {  // 3600 and 18000 bytes in one chunk
        RecordingHooks hooks;
        Station st(hooks);
        st.options.sSlider_funframeshow = true;
        // 50 bytes of an incomplete user-size frame are already waiting.
        auto waiting = buildDeviceFrame(0x20, std::vector<uint8_t>(51, 0x22));
        st.DATA_ANL(std::span(waiting.data(), 50));
        ASSERT_EQ(st.DATA_TEMP_CNT(), 50);
        std::vector<uint8_t> big(waiting.begin() + 50, waiting.end());
        for (std::size_t i = 0; i < frames; ++i) big.insert(big.end(), kPower.begin(), kPower.end());
        st.DATA_ANL(big);
        std::string expected = listing(waiting);
        for (std::size_t i = 0; i < frames; ++i) expected += listing(kPower);
        EXPECT_EQ(st.RX2_SHOW_TEMP, expected) << frames;
        EXPECT_EQ(st.DATA_TEMP_CNT(), 0);
        EXPECT_EQ(st.RX_Count, static_cast<int32_t>(50 + big.size()));
    }
}

TEST(ReceiveRoad, CountersEchoAndMavlinkHandOver) {
    RecordingHooks hooks;
    Station st(hooks);
    const auto chunk = hex("AA 01 0A FF");
    st.DATA_ANL(chunk);
    EXPECT_EQ(st.RX1_SHOW_TEMP, "");  // terminal not showing
    EXPECT_TRUE(hooks.mavlink.empty());

    st.options.terminalEcho = true;
    st.options.sSlider_mavlink = true;
    st.DATA_ANL(chunk);
    EXPECT_EQ(st.RX1_SHOW_TEMP, "AA010AFF");
    ASSERT_EQ(hooks.mavlink.size(), 1u);
    EXPECT_EQ(hooks.mavlink[0], chunk);

    st.options.rdb_commrx1chr = true;
    const std::string text = "AB\r\n";
    st.DATA_ANL(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    EXPECT_EQ(st.RX1_SHOW_TEMP, "AA010AFFAB\r\n");

    EXPECT_EQ(st.LINK_STA, 3);
    EXPECT_EQ(st.RX_Count, 12);
    st.clearCounters();
    EXPECT_EQ(st.RX_Count, 0);
    EXPECT_EQ(st.RX1_SHOW_TEMP, "");
}

TEST(ReceiveRoad, WaveformFlushRunsAfterEachFrame) {
    RecordingHooks hooks;
    Station st(hooks);
    st.wave.Wave_Show_Enable = true;
    st.wave.WAVE_NAME_SET[0] = W_NAME_ROL;
    st.wave.WAVE_ZOOM[0] = 2.0f;
    const auto second = devFrame(dev::STATUS, "FF 38 00 00 00 00 00 00 00 00 00 00");
    st.DATA_ANL(concat({kStatus, second}));
    // A point with x = 0 is never drawn; the second frame's point arrives on its own.
    ASSERT_EQ(hooks.points.size(), 1u);
    EXPECT_EQ(hooks.points[0], (WavePoint{0, 1, -4.0f}));
    st.DATA_ANL(concat({kStatus, second}));
    ASSERT_EQ(hooks.points.size(), 3u);
    EXPECT_EQ(hooks.points[1], (WavePoint{0, 2, 24.68f}));
    EXPECT_EQ(hooks.points[2], (WavePoint{0, 3, -4.0f}));
}

// A hook that feeds another chunk from inside a pass (as a nested event loop would).
class ReentrantHooks : public RecordingHooks {
public:
    Station* st = nullptr;
    void messageBox(std::string_view text) override {
        RecordingHooks::messageBox(text);
        if (boxes.size() == 1) st->DATA_ANL(kPower);
    }
};

TEST(ReceiveRoad, ChunkFedDuringAPassIsParsedAfterIt) {
    ReentrantHooks hooks;
    Station st(hooks);
    hooks.st = &st;
    st.options.sSlider_funframeshow = true;
    const auto msg1 = devFrame(dev::MSG, "01 01");
    const auto msg2 = devFrame(dev::MSG, "02 01");
    st.DATA_ANL(concat({msg1, msg2}));
    EXPECT_EQ(st.RX2_SHOW_TEMP, listing(msg1) + listing(msg2) + listing(kPower));
    EXPECT_EQ(st.LINK_STA, 2);
}

}  // namespace
