// The MAVLink monitor's parser against packets built from the message definitions: framing
// across chunks, the checksum, lost-packet scoring, version 2, large chunks, and the grid.
#include <gtest/gtest.h>

#include "mavlink/mavlink_core.h"
#include "mavlink_fixture.h"

using namespace zyr::mavlink;
namespace mav = zyr::test::mav;

namespace {

using Bytes = std::vector<uint8_t>;

// Values chosen so that a wrong type shows: 123456789012 does not fit in 32 bits, flow_x is
// negative, and quality 200 would turn negative if read as a signed byte.
const mav::Values kFlow{{"time_usec", 123456789012.0},
                        {"flow_comp_m_x", 0.1},
                        {"flow_comp_m_y", -2.5},
                        {"ground_distance", 1.25},
                        {"flow_x", -300},
                        {"flow_y", 42},
                        {"sensor_id", 7},
                        {"quality", 200}};
// integration_time_us is above the signed 32-bit maximum of 2147483647, and the three gyro values
// differ, so a swapped field or a signed read changes a result.
const mav::Values kRad{{"time_usec", 99.0},        {"integration_time_us", 4000000000.0},
                       {"integrated_x", 0.5},      {"integrated_y", -0.75},
                       {"integrated_xgyro", 1.0},  {"integrated_ygyro", 2.0},
                       {"integrated_zgyro", -3.0}, {"time_delta_distance_us", 1234},
                       {"distance", 3.5},          {"temperature", -1234},
                       {"sensor_id", 3},           {"quality", 255}};

void feed(MavlinkMonitor& m, const Bytes& b) { m.MAV_DATA_ANL(b); }
Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Exact float comparison is right here: the fixture narrows 0.1 to a float once, and the packet
// carries those same four bytes. The literals repeat kFlow, so a change there must be made here
// too.
void expectFlow(const T_mavlink_optical_flow& f) {
    EXPECT_EQ(f.time_usec, 123456789012u);
    EXPECT_EQ(f.flow_comp_m_x, 0.1f);
    EXPECT_EQ(f.flow_comp_m_y, -2.5f);
    EXPECT_EQ(f.ground_distance, 1.25f);
    EXPECT_EQ(f.flow_x, -300);
    EXPECT_EQ(f.flow_y, 42);
    EXPECT_EQ(f.sensor_id, 7);
    EXPECT_EQ(f.quality, 200);
}

// The seeds are checked twice, against the parser's constants and against plain numbers, so an
// error shared by the header and the fixture's field lists still fails.
TEST(MavlinkDefinitions, SeedsAndLengthsFollowFromTheFieldLists) {
    EXPECT_EQ(mav::crcExtra(mav::HEARTBEAT()), MAVLINK_MSG_ID_HEARTBEAT_CRC);
    EXPECT_EQ(mav::crcExtra(mav::OPTICAL_FLOW()), MAVLINK_MSG_ID_OPTICAL_FLOW_CRC);
    EXPECT_EQ(mav::crcExtra(mav::OPTICAL_FLOW_RAD()), MAVLINK_MSG_ID_OPTICAL_FLOW_RAD_CRC);
    EXPECT_EQ(mav::crcExtra(mav::HEARTBEAT()), 50);
    EXPECT_EQ(mav::crcExtra(mav::OPTICAL_FLOW()), 175);
    EXPECT_EQ(mav::crcExtra(mav::OPTICAL_FLOW_RAD()), 138);
    // With no values given, payload() still writes each base field as zero and leaves extensions
    // out, so its size is the full version 1 length: 4 + 5 = 9 bytes for HEARTBEAT.
    EXPECT_EQ(mav::payload(mav::HEARTBEAT(), {}).size(), MAVLINK_MSG_ID_HEARTBEAT_LEN);
    EXPECT_EQ(mav::payload(mav::OPTICAL_FLOW(), {}).size(), MAVLINK_MSG_ID_OPTICAL_FLOW_LEN);
    EXPECT_EQ(mav::payload(mav::OPTICAL_FLOW_RAD(), {}).size(), MAVLINK_MSG_ID_OPTICAL_FLOW_RAD_LEN);
}

TEST(MavlinkParse, OneFlowPacketWholeOrSplit) {
    const Bytes packet = mav::v1(mav::OPTICAL_FLOW(), 5, kFlow);
    // Start marker, payload length 26 (8 + 3*4 + 2*2 + 2), sequence 5, system 1, component 200,
    // message id 100.
    ASSERT_EQ((Bytes{packet.begin(), packet.begin() + 6}), (Bytes{0xFE, 0x1A, 0x05, 0x01, 0xC8, 0x64}));
    {
        MavlinkMonitor m;
        m.mav_last_seq = 4;
        feed(m, packet);
        expectFlow(m.MAV_DATA_optical_flow);
        EXPECT_EQ(m.MAV_DATA_LOST, 0) << "4 then 5 loses nothing";
        EXPECT_EQ(m.mav_last_seq, 5);
        EXPECT_EQ(m.mav_data_temp_cnt(), 0);
    }
    {
        MavlinkMonitor m;
        m.mav_last_seq = 4;
        // The cut at 20 leaves 14 of the 26 payload bytes, which ends in the middle of
        // flow_comp_m_y. The monitor has to hold the piece and decode nothing until the other 14
        // bytes of the 34 arrive.
        feed(m, Bytes(packet.begin(), packet.begin() + 20));
        EXPECT_EQ(m.flowPackets, 0u);
        EXPECT_EQ(m.mav_data_temp_cnt(), 20);
        feed(m, Bytes(packet.begin() + 20, packet.end()));
        EXPECT_EQ(m.flowPackets, 1u);
        expectFlow(m.MAV_DATA_optical_flow);
    }
    MavlinkMonitor m;
    feed(m, mav::v1(mav::OPTICAL_FLOW_RAD(), 1, kRad));
    const T_mavlink_optical_flow_rad& r = m.MAV_DATA_optical_flow_rad;
    EXPECT_EQ(r.time_usec, 99u);
    EXPECT_EQ(r.integration_time_us, 4000000000u);
    EXPECT_EQ(r.integrated_ygyro, 2.0f);
    EXPECT_EQ(r.integrated_zgyro, -3.0f);
    EXPECT_EQ(r.time_delta_distance_us, 1234u);
    EXPECT_EQ(r.distance, 3.5f);
    EXPECT_EQ(r.temperature, -1234);
    EXPECT_EQ(r.sensor_id, 3);
    EXPECT_EQ(r.quality, 255);
}

TEST(MavlinkParse, LossScoreFromSequenceNumbers) {
    struct Case {
        uint8_t last, seq;
        int added;
    };
    // The score added is (seq - last) modulo 256, minus one. 255 then 1 gives 2 - 1 = 1 across the
    // wrap, and a repeated number gives 0 - 1 = -1, so a duplicate lowers the score.
    const Case cases[] = {{7, 10, 2}, {255, 1, 1}, {4, 5, 0}, {255, 0, 0}, {5, 5, -1}, {0, 255, 254}};
    for (const Case& c : cases) {
        MavlinkMonitor m;
        m.mav_last_seq = c.last;
        feed(m, mav::v1(mav::OPTICAL_FLOW(), c.seq, kFlow));
        EXPECT_EQ(m.MAV_DATA_LOST, c.added) << int(c.last) << " then " << int(c.seq);
        EXPECT_EQ(m.mav_last_seq, c.seq);
    }
}

// The flight controller (1, 1) and a flow sensor (1, 200) number their packets each on
// their own, interleaved on one link. Only the sensor's missing 212 is a loss: the first
// sender is counted from 0 as always, later ones from their own first packet.
TEST(MavlinkParse, LossesAreCountedPerSenderOverItsOwnNumbers) {
    MavlinkMonitor m;
    Bytes stream;
    for (int k = 0; k < 20; ++k) {
        const auto hb = mav::v1(mav::HEARTBEAT(), static_cast<uint8_t>(1 + k), {}, 1, 1);
        stream.insert(stream.end(), hb.begin(), hb.end());
        if (k == 12) continue;  // the sensor's packet 212 is lost
        const auto flow = mav::v2(mav::OPTICAL_FLOW(), static_cast<uint8_t>(200 + k), kFlow, false, false, 1, 200);
        stream.insert(stream.end(), flow.begin(), flow.end());
    }
    feed(m, stream);
    EXPECT_EQ(m.heartbeats, 20u);
    EXPECT_EQ(m.flowPackets, 19u);
    EXPECT_EQ(m.lostFrom(1, 200), 1);
    EXPECT_EQ(m.lostFrom(1, 1), 0);
    EXPECT_EQ(m.lostFrom(2, 1), -1) << "never heard";
    EXPECT_EQ(m.MAV_DATA_LOST, 1) << "the score adds up the senders";
    EXPECT_EQ(m.tick(), 99);

    // The same numbers from a third sender (another component of the same system) are not
    // repeats of the controller's.
    feed(m, mav::v1(mav::HEARTBEAT(), 19, {}, 1, 2));
    feed(m, mav::v1(mav::HEARTBEAT(), 20, {}, 1, 2));
    EXPECT_EQ(m.lostFrom(1, 2), 0);
    EXPECT_EQ(m.MAV_DATA_LOST, 0);
}

TEST(MavlinkParse, HeartbeatCountsButFillsNothing) {
    MavlinkMonitor m;
    // custom_mode goes first on the wire, so a heartbeat decoded as a flow message would leave a
    // nonzero time_usec. A new monitor counts from sequence 0, hence 3 - 0 - 1 = 2 lost.
    feed(m, mav::v1(mav::HEARTBEAT(), 3, {{"custom_mode", 77}, {"type", 2}}));
    EXPECT_EQ(m.heartbeats, 1u);
    EXPECT_EQ(m.mav_last_seq, 3);
    EXPECT_EQ(m.MAV_DATA_LOST, 2);
    EXPECT_EQ(m.MAV_DATA_optical_flow.time_usec, 0u);
    EXPECT_EQ(m.MAV_DATA_optical_flow_rad.time_usec, 0u);
}

TEST(MavlinkParse, UnknownIdAndLengthPairIsSteppedOverOneByte) {
    // Id 100 with length 30 is no packet of ours; a heartbeat starts one byte later inside it.
    const Bytes hb = mav::v1(mav::HEARTBEAT(), 9, {});
    // Just a header: id 100 belongs to OPTICAL_FLOW, whose length is 26, not 30. Skipping the
    // claimed length, or waiting for it, would miss the 17-byte heartbeat that follows. The
    // mismatch is not counted as a checksum error.
    const Bytes fake{0xFE, 30, 9, 1, 1, 100};
    MavlinkMonitor m;
    feed(m, cat({fake, hb}));
    EXPECT_EQ(m.flowPackets, 0u);
    EXPECT_EQ(m.heartbeats, 1u) << "the scan went on inside the unknown packet";
    EXPECT_EQ(m.checksumErrors, 0u);
}

TEST(MavlinkParse, ACorruptedByteIsRefusedAndCounted) {
    const Bytes good = mav::v1(mav::OPTICAL_FLOW(), 1, kFlow);
    // The positions are the sequence number, the first payload byte, a byte inside flow_comp_m_y
    // and the high checksum byte. Marker, length and id are left out, because a change there makes
    // the packet unrecognised instead of failing its checksum.
    for (std::size_t at : {std::size_t{2}, std::size_t{6}, std::size_t{20}, good.size() - 1}) {
        Bytes bad = good;
        bad[at] ^= 0x40;
        MavlinkMonitor m;
        // Both packets come in one chunk, so the scan has to recover within the same call.
        feed(m, cat({bad, mav::v1(mav::HEARTBEAT(), 2, {})}));
        EXPECT_EQ(m.flowPackets, 0u) << "byte " << at;
        EXPECT_EQ(m.MAV_DATA_optical_flow.time_usec, 0u);
        EXPECT_EQ(m.checksumErrors, 1u);
        EXPECT_EQ(m.heartbeats, 1u) << "the next packet is still found";
    }
}

TEST(MavlinkParse, VersionTwoPackets) {
    MavlinkMonitor m;
    // Truncated payload: quality 0 and sensor id 0 at the end are not sent.
    mav::Values flow = kFlow;
    flow["quality"] = 0;
    flow["sensor_id"] = 0;
    // The high byte of flow_y (42 is 2A 00 on the wire) is zero as well, so three bytes are cut
    // and 23 of 26 are sent. flow_y reads 42 only if the missing bytes are taken as zero, not as
    // the checksum that follows.
    const Bytes truncated = mav::v2(mav::OPTICAL_FLOW(), 1, flow);
    ASSERT_LT(truncated[1], MAVLINK_MSG_ID_OPTICAL_FLOW_LEN);
    feed(m, truncated);
    EXPECT_EQ(m.flowPackets, 1u);
    EXPECT_EQ(m.MAV_DATA_optical_flow.flow_y, 42);
    EXPECT_EQ(m.MAV_DATA_optical_flow.quality, 0);

    // flow_rate_y is zero and gets cut, so the payload is 26 + 4 = 30 bytes, longer than the base
    // message. The checksum is then found from the length byte, with 13 signature bytes after it.
    feed(m, mav::v2(mav::OPTICAL_FLOW(), 2, {{"flow_rate_x", 1.5}, {"quality", 9}}, true, true));
    EXPECT_EQ(m.flowPackets, 2u) << "signed, with extension fields";
    EXPECT_EQ(m.MAV_DATA_optical_flow.quality, 9);
    feed(m, mav::v2(mav::OPTICAL_FLOW_RAD(), 3, kRad));
    EXPECT_EQ(m.MAV_DATA_optical_flow_rad.temperature, -1234);
    // Four zero bytes of custom_mode and the type remain, so this heartbeat has a 5-byte payload.
    // Sequences 1 to 4 follow the initial 0 without a gap, which keeps the loss score at 0.
    feed(m, mav::v2(mav::HEARTBEAT(), 4, {{"type", 1}}));
    EXPECT_EQ(m.heartbeats, 1u);
    EXPECT_EQ(m.MAV_DATA_LOST, 0);
    EXPECT_EQ(m.checksumErrors, 0u);

    Bytes bad = mav::v2(mav::OPTICAL_FLOW_RAD(), 5, kRad);
    // The version 2 header takes 10 bytes, so index 15 is payload byte 5, inside time_usec.
    bad[15] ^= 1;
    feed(m, bad);
    EXPECT_EQ(m.checksumErrors, 1u);
    Bytes unknownFlag = mav::v2(mav::HEARTBEAT(), 6, {{"type", 1}});
    unknownFlag[2] = 0x02;
    feed(m, unknownFlag);
    EXPECT_EQ(m.heartbeats, 1u) << "an incompatibility flag we do not know: not ours";
    EXPECT_LT(m.mav_data_temp_cnt(), 7) << "only a tail too short for a header waits";
}

TEST(MavlinkParse, LargeChunksAreParsedInPieces) {
    Bytes stream;
    int flows = 0;
    // Three packets make 34 + 52 + 34 = 120 bytes, so the loop ends at exactly 9000 bytes with 225
    // packets, 150 of them flow. The sequence number stays below 256 and does not wrap.
    for (int k = 1; stream.size() < 9000; ++k) {
        const Bytes p = k % 3 == 2 ? mav::v1(mav::OPTICAL_FLOW_RAD(), static_cast<uint8_t>(k), kRad)
                                   : mav::v1(mav::OPTICAL_FLOW(), static_cast<uint8_t>(k), kFlow);
        flows += k % 3 != 2;
        stream.insert(stream.end(), p.begin(), p.end());
    }
    MavlinkMonitor m;
    // 2990 is 24 groups of 120 bytes, two whole packets (86 bytes) and 24 bytes of a third. Those
    // 24 must survive until the next call brings 6010 more.
    feed(m, Bytes(stream.begin(), stream.begin() + 2990));  // a partial packet waits in the buffer
    feed(m, Bytes(stream.begin() + 2990, stream.end()));    // far more than the room left
    EXPECT_EQ(m.flowPackets, static_cast<uint64_t>(flows));
    EXPECT_EQ(m.MAV_DATA_LOST, 0) << "no packet lost between the pieces";
    EXPECT_EQ(m.mav_data_temp_cnt(), 0);
}

TEST(MavlinkTick, SignalAndDecay) {
    struct Case {
        int32_t lost;
        int shown;
        int32_t after;
    };
    // The signal shown is 100 minus the score, held within 0 to 100 and taken before the decay: 30
    // shows 70, not 72. The score then drops by 2 without going below 0, and a negative one
    // returns to 0.
    const Case cases[] = {{30, 70, 28}, {0, 100, 0}, {1, 99, 0}, {100, 0, 98}, {101, 0, 99}, {-1, 100, 0}};
    for (const Case& c : cases) {
        MavlinkMonitor m;
        m.MAV_DATA_LOST = c.lost;
        EXPECT_EQ(m.tick(), c.shown) << c.lost;
        EXPECT_EQ(m.MAV_DATA_LOST, c.after) << c.lost;
    }
}

TEST(MavlinkGrid, NamesAndValueTexts) {
    MavlinkMonitor m;
    mav::Values flow = kFlow;
    // This is 2^64 - 2048, the largest double below 2^64, so the cast to uint64_t is exact.
    // Printed as signed it would read -2048.
    flow["time_usec"] = 18446744073709549568.0;  // above the signed range
    feed(m, mav::v1(mav::OPTICAL_FLOW(), 1, flow));
    feed(m, mav::v1(mav::OPTICAL_FLOW_RAD(), 2, kRad));
    const auto items = gridItems(m);
    // The items follow the wire order, not the declaration order: 0 to 7 are the flow fields, 8 to
    // 19 the flow_rad fields. Reordering the grid breaks these indexes.
    EXPECT_STREQ(items[0].name, "flow_time_usec");
    EXPECT_EQ(items[0].value, "18446744073709549568");
    // Floats are shown as doubles with 15 significant digits, which exposes the rounding of 0.1f;
    // trailing zeros are dropped, as in -2.5 below.
    EXPECT_EQ(items[1].value, "0.100000001490116");
    EXPECT_EQ(items[2].value, "-2.5");
    EXPECT_EQ(items[4].value, "-300");
    EXPECT_EQ(items[7].value, "200");
    EXPECT_STREQ(items[8].name, "flow_rad_time_usec");
    EXPECT_EQ(items[9].value, "4000000000");
    EXPECT_STREQ(items[15].name, "time_delta_distance_us");
    EXPECT_EQ(items[17].value, "-1234");
    EXPECT_STREQ(items[18].name, "sensor_id");
    EXPECT_EQ(items[19].value, "255");
    EXPECT_EQ(floatText(12.34f), "12.3400001525879");
}

}  // namespace
