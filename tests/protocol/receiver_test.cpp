// The receive road: reassembly, stray bytes, checksum failures, display text and counters.
#include <gtest/gtest.h>

#include <limits>

#include "protocol/station.h"
#include "recording_hooks.h"

using namespace zyr;
using namespace zyr::test;

namespace {

// Listing of an accepted standard frame on the advanced receive page.
std::string listing(const std::vector<uint8_t>& f) {
    // Mirrors the road's own layout: the four header bytes, a space, then payload and SUM, closed
    // by CR LF. For the nine-byte kPower that splits into 4 and 5 bytes.
    std::string s;
    appendHex(s, f.data(), 4);
    s += ' ';
    appendHex(s, f.data() + 4, f.size() - 4);
    return s + "\r\n";
}

// 04 D2 is 1234, decoded as 12.34 for the voltage, and 00 64 is 100, decoded as 1.0 for the
// current. The bytes before SUM add up to 0x297, hence 97.
const auto kPower = hex("AA AA 05 04 04 D2 00 64 97");
// One payload byte is raised from D2 to D3 while SUM stays 97, so the sum is off by exactly one.
const auto kPowerBadSum = hex("AA AA 05 04 04 D3 00 64 97");
// Its first field is 1234 again, which the tests read back as an ANGLE_X of 12.34. With 12 payload
// bytes the frame is 17 bytes long.
const auto kStatus = devFrame(dev::STATUS, "04 D2 FF 38 00 00 00 00 27 10 02 01");

// One run of the road: link and checksum setting, the input, and the state expected once the input
// has been fed.
struct ReceiveCase {
    const char* name;
    T_Link_Model link;
    bool sumCheck;
    // Each inner vector is one DATA_ANL call, so a frame split over two of them tests reassembly.
    std::vector<std::vector<uint8_t>> chunks;
    std::string rx2;
    // Expected DATA_ERROR at the end of the run. Stray bytes followed by a good frame end with
    // false; a run that ends on stray bytes ends with true.
    bool dataError;
    // The smallest frame has five bytes, so up to four bytes stay in the buffer undecided, even
    // when they could not begin a frame.
    int leftInBuffer;
};

class ReceiveRoad : public ::testing::TestWithParam<ReceiveCase> {};

TEST_P(ReceiveRoad, BytesInTextAndMarksOut) {
    const ReceiveCase& c = GetParam();
    RecordingHooks hooks;
    Station st(hooks);
    st.Link_Model = c.link;
    // Must be set before the first chunk, since it decides whether a wrong SUM rejects the frame.
    st.options.sSlider_datasumcheck = c.sumCheck;
    // The expected texts mix frame listings with marks for stray and rejected bytes, so both
    // display switches are turned on.
    st.options.sSlider_errcodeshow = true;
    st.options.sSlider_funframeshow = true;
    for (const auto& chunk : c.chunks) st.DATA_ANL(chunk);
    EXPECT_EQ(st.RX2_SHOW_TEMP, c.rx2);
    EXPECT_EQ(st.DATA_ERROR, c.dataError);
    EXPECT_EQ(st.DATA_TEMP_CNT(), c.leftInBuffer);
}

// Whatever the chunks, the frame events account for every byte that left the buffer, once
// and in stream order.
TEST_P(ReceiveRoad, FrameEventsAccountForEveryByteOnce) {
    // The display switches are left alone here: the events are checked through the hooks, not
    // through the text.
    const ReceiveCase& c = GetParam();
    RecordingHooks hooks;
    Station st(hooks);
    st.Link_Model = c.link;
    st.options.sSlider_datasumcheck = c.sumCheck;
    std::vector<uint8_t> stream;
    for (const auto& chunk : c.chunks) {
        st.DATA_ANL(chunk);
        stream.insert(stream.end(), chunk.begin(), chunk.end());
    }
    // Bytes still waiting have not been reported yet, so they are cut from the expected stream. In
    // Len52IsNoFrameStart eight bytes go in, four wait, and the first four are compared.
    stream.resize(stream.size() - static_cast<std::size_t>(st.DATA_TEMP_CNT()));
    EXPECT_EQ(hooks.consumed, stream);
}

// The header alone is one byte short of the smallest frame, so it has to wait for the tail. These
// two vectors must stay below kStatus, because namespace-scope objects in one source file are
// initialised in order of definition.
const std::vector<uint8_t> kStatusHead(kStatus.begin(), kStatus.begin() + 4);
const std::vector<uint8_t> kStatusTail(kStatus.begin() + 4, kStatus.end());
// 51 is the largest LEN the road accepts; the case with LEN 0x34, which is 52, shows the other
// side of the limit. The whole frame is 56 bytes.
const auto kLen51 = buildDeviceFrame(0x20, std::vector<uint8_t>(51, 0x11));

// A rejected frame gives up its first byte alone, shown as AA-S-, and the search resumes at the
// second byte; the other eight bytes of kPowerBadSum then fail one by one and get the stray mark.
// Five trailing zero bytes lose one byte, because four always wait: HID drops it silently, UDP
// marks it and sets the error flag. AA AF is refused at its second byte, so a host frame echoed
// back is not decoded.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReceiveRoad,
    ::testing::Values(
        ReceiveCase{"SplitFrameDecodedOnce",
                    T_Link_Model::UDP,
                    true,
                    {hex("AA AA 05"), hex("04 04 D2 00 64 97")},
                    listing(kPower),
                    false,
                    0},
        ReceiveCase{"TwoFramesInOrder",
                    T_Link_Model::UDP,
                    true,
                    {concat({kPower, kStatus})},
                    listing(kPower) + listing(kStatus),
                    false,
                    0},
        ReceiveCase{"StrayBytesBeforeGoodFrame",
                    T_Link_Model::UDP,
                    true,
                    {concat({hex("12 34"), kPower})},
                    "12-*-34-*-" + listing(kPower),
                    false,
                    0},
        ReceiveCase{"Len52IsNoFrameStart",
                    T_Link_Model::UDP,
                    true,
                    {hex("AA AA 01 34 00 00 00 00")},
                    "AA-*-AA-*-01-*-34-*-",
                    true,
                    4},
        ReceiveCase{"Len51Accepted", T_Link_Model::UDP, true, {kLen51}, listing(kLen51), false, 0},
        ReceiveCase{"BadSumRejectedAndResynchronised",
                    T_Link_Model::UDP,
                    true,
                    {concat({kPowerBadSum, kPower})},
                    "AA-S-\r\nAA-*-05-*-04-*-04-*-D3-*-00-*-64-*-97-*-" + listing(kPower),
                    false,
                    0},
        ReceiveCase{
            "BadSumAcceptedWithCheckOff", T_Link_Model::UDP, false, {kPowerBadSum}, listing(kPowerBadSum), false, 0},
        ReceiveCase{"HidZeroBytesAreSilent",
                    T_Link_Model::HID,
                    true,
                    {concat({kPower, hex("00 00 00 00 00")})},
                    listing(kPower),
                    false,
                    4},
        ReceiveCase{"ZeroBytesAreStrayOnUdp",
                    T_Link_Model::UDP,
                    true,
                    {concat({kPower, hex("00 00 00 00 00")})},
                    listing(kPower) + "00-*-",
                    true,
                    4},
        ReceiveCase{"FourHeaderBytesWaitForTheRest",
                    T_Link_Model::COM,
                    true,
                    {concat({kPower, kStatusHead}), kStatusTail},
                    listing(kPower) + listing(kStatus),
                    false,
                    0},
        ReceiveCase{"HostFrameIsNeverADeviceFrame",
                    T_Link_Model::UDP,
                    true,
                    {hex("AA AF 02 01 A0 FC")},
                    "AA-*-AF-*-",
                    true,
                    4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FrameEvents, FramesAndStrayRunsInStreamOrder) {
    RecordingHooks hooks;
    Station st(hooks);
    // The sum is right but there are 4 payload bytes where the status decoder reads 12, so the
    // event is marked S.
    const auto shortStatus = devFrame(dev::STATUS, "04 D2 FF 38");
    const auto user = devFrame(0xF1, "01 02");  // user frame 1, not enabled
    // This code has no entry in the function table, yet its frame is still reported as accepted.
    const auto code16 = devFrame(dev::ACCEPTED_16, "");
    // A damaged frame that hides a whole frame inside its payload.
    auto hiding = concat({hex("AA AA 05 0B"), devFrame(0xFB, "01"), hex("00 00 00 00 00")});
    // The inner frame has 6 bytes and the zeros add 5, which matches LEN 0x0B. Adding one to the
    // true checksum forces the rejection; since one byte is then dropped instead of the whole
    // frame, the inner FB frame is found on the rescan.
    hiding.push_back(static_cast<uint8_t>(checksum(hiding) + 1));
    st.DATA_ANL(concat({hex("12 34"), kPower, kPowerBadSum, shortStatus, user, code16, hiding, hex("AA AA 05")}));
    // Neighbouring stray bytes are joined into one event. The first byte of a rejected frame
    // belongs to its B event, so the N run after it starts at the second AA.
    EXPECT_EQ(hooks.frameEvents, (std::vector<std::string>{
                                     "N 1234",
                                     "A 05 AAAA050404D2006497",
                                     "B 05 AAAA050404D3006497",
                                     "N AA050404D3006497",
                                     "S 01 AAAA010404D2FF3866",
                                     "A F1 AAAAF10201024A",
                                     "A 16 AAAA16006A",
                                     "B 05 AAAA050BAAAAFB010151000000000007",
                                     "N AA050B",
                                     "A FB AAAAFB010151",
                                     "N 0000000000",
                                 }));
    EXPECT_EQ(st.DATA_TEMP_CNT(), 4);  // the wrong SUM and AA AA 05: too few to judge yet
}

TEST(FrameEvents, HidPaddingIsItsOwnKindOfRun) {
    RecordingHooks hooks;
    Station st(hooks);
    st.Link_Model = T_Link_Model::HID;
    st.DATA_ANL(concat({hex("12 00 00 34"), kPower, hex("00 00 00 00 00 00")}));
    // Zero bytes split a run: 12 and 34 are separate noise events around the padding. Of the six
    // trailing zeros two are reported and four wait.
    EXPECT_EQ(hooks.frameEvents,
              (std::vector<std::string>{"N 12", "P 0000", "N 34", "A 05 AAAA050404D2006497", "P 0000"}));
}

// A hook that reads the snapshot when the frame event arrives.
class SnapshotAtEvent : public RecordingHooks {
public:
    // Filled in after construction, because the Station needs its hooks first.
    Station* st = nullptr;
    // Starts at a value the frame cannot produce, so a missing event differs from a voltage of 0.
    float voltage = -1.0f;
    void frameAccepted(uint8_t code, std::span<const uint8_t> bytes, FrameStatus status) override {
        // Read at the moment of the event; reading after DATA_ANL returns would not prove the
        // order.
        if (code == dev::POWER) voltage = st->snap.PLANE_VOTAGE;
        RecordingHooks::frameAccepted(code, bytes, status);
    }
};

TEST(FrameEvents, TheDecoderHasRunWhenTheEventArrives) {
    SnapshotAtEvent hooks;
    Station st(hooks);
    hooks.st = &st;
    st.DATA_ANL(kPower);
    EXPECT_FLOAT_EQ(hooks.voltage, 12.34f);
}

TEST(FrameEvents, WrongSumIsAcceptedWhileTheCheckIsOff) {
    RecordingHooks hooks;
    Station st(hooks);
    st.options.sSlider_datasumcheck = false;
    st.DATA_ANL(kPowerBadSum);
    // The status is A, the same as for a correct frame, so a hook cannot tell from it that the sum
    // was wrong.
    EXPECT_EQ(hooks.frameEvents, std::vector<std::string>{"A 05 AAAA050404D3006497"});
}

TEST(FunctionCodes, EveryDecodedCodeIsInTheTable) {
    // Decoded device codes below the user frames, with the payload their decoders read.
    const std::pair<uint8_t, int> decoded[] = {{dev::VER, 9},
                                               {dev::STATUS, 12},
                                               {dev::SENSER, 18},
                                               {dev::RCDATA, 20},
                                               {dev::GPSDATA, 12},
                                               {dev::POWER, 4},
                                               {dev::MOTO, 16},
                                               {dev::SENSER2, 6},
                                               {dev::FLY_MODEL, 10},
                                               {dev::SPEED, 6},
                                               {dev::PID1, 18},
                                               {dev::PID6, 18},
                                               {dev::DISTANCES, 13},
                                               {dev::LOCATION, 6},
                                               {dev::LOCATION_SET, 8},
                                               {dev::LOCATION_SET2, 17},
                                               {dev::RADIOLINK_SET, 15},
                                               {dev::MSG, 2},
                                               {dev::CHECK, 2},
                                               {dev::IAP_REPLY, 4}};
    for (const auto& [code, len] : decoded) {
        // ASSERT stops the test here, because the name check below dereferences the pointer.
        ASSERT_NE(deviceCode(code), nullptr) << int(code);
        EXPECT_EQ(decoderPayloadLength(code), len) << int(code);
        EXPECT_STRNE(deviceCode(code)->name, "") << int(code);
    }
    // An int counter can pass USER_LAST whatever its value; a uint8_t would wrap and never end if
    // that were 0xFF.
    for (int code = dev::USER_FIRST; code <= dev::USER_LAST; ++code)
        EXPECT_EQ(deviceCode(static_cast<uint8_t>(code))->decoder, Decoder::UserFrame);
    // Codes without an entry yield null, so callers must test the result before using it.
    for (uint8_t code : {dev::ACCEPTED_16, uint8_t{0x08}, uint8_t{0xFB}, uint8_t{0xFF}})
        EXPECT_EQ(deviceCode(code), nullptr) << int(code);
}

TEST(Counters, CrossTwoGibibytesWithoutOverflow) {
    RecordingHooks hooks;
    Station st(hooks);
    // Nine bytes on top of 0x7FFFFFFD give 0x80000006, a value a signed 32-bit counter could not
    // hold.
    st.RX_Count = 0x7FFFFFFFu - 2;
    st.LINK_STA = 0x7FFFFFFFu;
    st.DATA_ANL(kPower);
    EXPECT_EQ(st.RX_Count, 0x7FFFFFFFu - 2 + kPower.size());
    EXPECT_EQ(st.LINK_STA, 0x80000000u);
    st.RX_Count = 0xFFFFFFFFu;  // and past 4 GiB
    st.DATA_ANL(kPower);
    // size() widens the sum to size_t, so with a 64-bit size_t the expected count is 0x100000008
    // and not a wrapped 8.
    EXPECT_EQ(st.RX_Count, 0xFFFFFFFFu + kPower.size());
    st.TX_Count = 0x7FFFFFFFu;
    st.TX_Count += 9;
    EXPECT_EQ(st.TX_Count.load(), 0x80000008u);
}

TEST(Counters, ChartXGoesOnFromOneAfterItsLargestValue) {
    RecordingHooks hooks;
    Station st(hooks);
    st.wave.Wave_Show_Enable = true;
    st.wave.WAVE_NAME_SET[0] = W_NAME_ROL;
    // The first point still uses the largest value. The next one takes 1, skipping 0 because a
    // point at x = 0 is not drawn, and the counter is left at 2.
    st.wave.WAVE_XCNT = std::numeric_limits<int32_t>::max();
    st.DATA_ANL(concat({kStatus, kStatus}));
    ASSERT_EQ(hooks.points.size(), 2u);
    EXPECT_EQ(hooks.points[0].x, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(hooks.points[1].x, 1);
    EXPECT_EQ(st.wave.WAVE_XCNT, 2);
}

TEST(ReceiveRoad, PowerFrameDecodedAndFourBytesWait) {
    RecordingHooks hooks;
    Station st(hooks);
    st.DATA_ANL(concat({kPower, kStatusHead}));
    EXPECT_FLOAT_EQ(st.snap.PLANE_VOTAGE, 12.34f);
    EXPECT_FLOAT_EQ(st.snap.PLANE_CURRENT, 1.0f);
    EXPECT_EQ(st.DATA_TEMP_CNT(), 4);
    // The status header is in the buffer, but nothing is decoded until the frame is complete.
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
        // 50 of the 56 bytes go in first; the missing 6 open the large chunk, so the waiting frame
        // must be completed before the others are parsed.
        st.DATA_ANL(std::span(waiting.data(), 50));
        ASSERT_EQ(st.DATA_TEMP_CNT(), 50);
        std::vector<uint8_t> big(waiting.begin() + 50, waiting.end());
        for (std::size_t i = 0; i < frames; ++i) big.insert(big.end(), kPower.begin(), kPower.end());
        st.DATA_ANL(big);
        std::string expected = listing(waiting);
        for (std::size_t i = 0; i < frames; ++i) expected += listing(kPower);
        EXPECT_EQ(st.RX2_SHOW_TEMP, expected) << frames;
        EXPECT_EQ(st.DATA_TEMP_CNT(), 0);
        // For 400 frames this is 50 + 6 + 3600 = 3656: each byte is counted once, however the
        // chunk is cut up.
        EXPECT_EQ(st.RX_Count, 50 + big.size());
    }
}

TEST(ReceiveRoad, CountersEchoAndMavlinkHandOver) {
    RecordingHooks hooks;
    Station st(hooks);
    // Four bytes are too few for the parser to judge, which shows that echo, hand-over and
    // counting do not wait for a frame.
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

    // Switches the echo from hex digits to characters; text already collected stays as it was.
    st.options.rdb_commrx1chr = true;
    const std::string text = "AB\r\n";
    st.DATA_ANL(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    EXPECT_EQ(st.RX1_SHOW_TEMP, "AA010AFFAB\r\n");

    // LINK_STA counts calls, three so far, while RX_Count adds their sizes, 4 + 4 + 4.
    EXPECT_EQ(st.LINK_STA, 3u);
    EXPECT_EQ(st.RX_Count, 12u);
    st.clearCounters();
    EXPECT_EQ(st.RX_Count, 0u);
    EXPECT_EQ(st.RX1_SHOW_TEMP, "AA010AFFAB\r\n");  // not yet shown: kept for the next refresh
}

TEST(ReceiveRoad, WaveformFlushRunsAfterEachFrame) {
    RecordingHooks hooks;
    Station st(hooks);
    st.wave.Wave_Show_Enable = true;
    st.wave.WAVE_NAME_SET[0] = W_NAME_ROL;
    st.wave.WAVE_ZOOM[0] = 2.0f;
    // FF 38 is -200, so the angle is -2.00 and the zoom of 2 makes the point -4.0.
    const auto second = devFrame(dev::STATUS, "FF 38 00 00 00 00 00 00 00 00 00 00");
    st.DATA_ANL(concat({kStatus, second}));
    // A point with x = 0 is never drawn; the second frame's point arrives on its own.
    ASSERT_EQ(hooks.points.size(), 1u);
    EXPECT_EQ(hooks.points[0], (WavePoint{0, 1, -4.0f}));
    st.DATA_ANL(concat({kStatus, second}));
    // Two frames in one chunk give two points, 12.34 * 2 = 24.68 and then -4.0, so the first value
    // is not overwritten by the second.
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
        // The base class has already stored the text, so the size is 1 for the first box. Without
        // this test the second message would feed kPower again.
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
    // kPower arrives while msg1 is being handled but is listed last: the nested call leaves its
    // bytes behind msg2 for the pass already running. It still counts as a chunk, hence 2.
    EXPECT_EQ(st.RX2_SHOW_TEMP, listing(msg1) + listing(msg2) + listing(kPower));
    EXPECT_EQ(st.LINK_STA, 2u);
}

}  // namespace
