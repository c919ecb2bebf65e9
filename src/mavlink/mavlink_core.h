// The MAVLink optical-flow monitor's parser, free of widgets: it finds HEARTBEAT,
// OPTICAL_FLOW and OPTICAL_FLOW_RAD packets (version 1 and 2) in the raw bytes of the link,
// checks each one's checksum, scores lost packets from the sequence numbers and keeps the
// last value of each optical-flow message. Nothing is allocated per packet.
//
// Every sender (system id and component id) numbers its packets on its own, so losses are
// counted per sender, over that sender's own numbers: a sensor with its own sequence
// interleaved with the flight controller's costs nothing. The loss score is the sum over
// the senders.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace zyr::mavlink {

inline constexpr uint8_t MAVLINK_MSG_ID_HEARTBEAT = 0;
inline constexpr uint8_t MAVLINK_MSG_ID_HEARTBEAT_LEN = 9;
inline constexpr uint8_t MAVLINK_MSG_ID_OPTICAL_FLOW = 100;
inline constexpr uint8_t MAVLINK_MSG_ID_OPTICAL_FLOW_LEN = 26;
inline constexpr uint8_t MAVLINK_MSG_ID_OPTICAL_FLOW_RAD = 106;
inline constexpr uint8_t MAVLINK_MSG_ID_OPTICAL_FLOW_RAD_LEN = 44;
// Seed of each message's checksum, from its field list.
inline constexpr uint8_t MAVLINK_MSG_ID_HEARTBEAT_CRC = 50;
inline constexpr uint8_t MAVLINK_MSG_ID_OPTICAL_FLOW_CRC = 175;
inline constexpr uint8_t MAVLINK_MSG_ID_OPTICAL_FLOW_RAD_CRC = 138;

inline constexpr uint8_t kMagicV1 = 0xFE;
inline constexpr uint8_t kMagicV2 = 0xFD;

struct T_mavlink_optical_flow {
    uint64_t time_usec = 0;
    float flow_comp_m_x = 0;
    float flow_comp_m_y = 0;
    float ground_distance = 0;
    int16_t flow_x = 0;
    int16_t flow_y = 0;
    uint8_t sensor_id = 0;
    uint8_t quality = 0;
};

struct T_mavlink_optical_flow_rad {
    uint64_t time_usec = 0;
    uint32_t integration_time_us = 0;
    float integrated_x = 0;
    float integrated_y = 0;
    float integrated_xgyro = 0;
    float integrated_ygyro = 0;
    float integrated_zgyro = 0;
    uint32_t time_delta_distance_us = 0;
    float distance = 0;
    int16_t temperature = 0;
    uint8_t sensor_id = 0;
    uint8_t quality = 0;
};

// CRC-16/MCRF4XX (the X.25 polynomial, reflected, seed 0xFFFF, no final xor), one byte on.
inline uint16_t crcAccumulate(uint8_t b, uint16_t crc) {
    uint8_t t = static_cast<uint8_t>(b ^ static_cast<uint8_t>(crc & 0xFF));
    t = static_cast<uint8_t>(t ^ (t << 4));
    return static_cast<uint16_t>((crc >> 8) ^ (t << 8) ^ (t << 3) ^ (t >> 4));
}
uint16_t crcCalculate(const uint8_t* data, std::size_t n, uint16_t crc = 0xFFFF);

// Decode a payload of exactly 26 or 44 bytes (little-endian, wire order).
T_mavlink_optical_flow Mav_msg_anl_optical_flow(std::span<const uint8_t, MAVLINK_MSG_ID_OPTICAL_FLOW_LEN> payload);
T_mavlink_optical_flow_rad Mav_msg_anl_optical_flow_rad(
    std::span<const uint8_t, MAVLINK_MSG_ID_OPTICAL_FLOW_RAD_LEN> payload);

class MavlinkMonitor {
public:
    static constexpr int kBufferSize = 3000;

    // One received chunk, of any length. A chunk larger than the free room of the buffer is
    // parsed in pieces: no packet is dropped for lack of room.
    void MAV_DATA_ANL(std::span<const uint8_t> data);

    // The display tick: the signal strength to show (0 .. 100 %), then the loss score decays
    // by 2, never below 0.
    int tick();
    // The signal strength the score stands for now.
    int signalPercent() const;

    // The sequence number of the last packet taken. Before the first packet it is where the
    // first sender is counted from (0: a first packet numbered 3 counts two lost); a sender
    // seen later is counted from its own first packet.
    uint8_t mav_last_seq = 0;
    // The loss score: every sender's gaps added up, decaying with tick().
    int32_t MAV_DATA_LOST = 0;
    // Packets missing between the numbers of one sender, since the start; -1 when the
    // sender was not seen (or was pushed out by kMaxSenders others since).
    int64_t lostFrom(uint8_t system, uint8_t component) const;
    // Senders followed at once; beyond that the one heard least recently is forgotten.
    static constexpr std::size_t kMaxSenders = 16;
    T_mavlink_optical_flow MAV_DATA_optical_flow;
    T_mavlink_optical_flow_rad MAV_DATA_optical_flow_rad;

    // Packets taken, and those refused for their checksum.
    uint64_t heartbeats = 0;
    uint64_t flowPackets = 0;
    uint64_t flowRadPackets = 0;
    uint64_t checksumErrors = 0;

    int mav_data_temp_cnt() const { return cnt_; }

private:
    void parse();
    // Tries a packet at i; returns the bytes it used, 0 to skip one byte, -1 when it is not
    // complete yet.
    int packetAt(int i);
    void accept(uint8_t seq, uint8_t system, uint8_t component, uint8_t id, const uint8_t* payload, int len);
    void countLoss(uint8_t seq, uint8_t system, uint8_t component);

    struct Sender {
        bool used = false;
        uint8_t system = 0;
        uint8_t component = 0;
        uint8_t lastSeq = 0;
        uint64_t lastHeard = 0;  // packet number of its last packet, for forgetting
        int64_t lost = 0;
    };
    std::array<Sender, kMaxSenders> senders_{};
    uint64_t packets_ = 0;

    std::array<uint8_t, kBufferSize> buf_{};
    int cnt_ = 0;
};

// The grid's 20 items: names and the values of the last packets.
struct GridItem {
    const char* name;
    std::string value;
};
std::array<GridItem, 20> gridItems(const MavlinkMonitor& m);
// Floats widened exactly and written with up to 15 significant digits (0.1 → 0.100000001490116).
std::string floatText(float v);

}  // namespace zyr::mavlink
