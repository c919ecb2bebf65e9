#include "mavlink/mavlink_core.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace zyr::mavlink {

namespace {

// memcpy works at any address; packets start at arbitrary buffer offsets, where a cast pointer
// could be misaligned. The caller must know that sizeof(T) bytes are there.
template <typename T>
T le(const uint8_t* p) {
    T v;
    std::memcpy(&v, p, sizeof v);  // the wire is little-endian, like the hosts we build for
    return v;
}

struct Known {
    uint8_t id;
    uint8_t len;  // version 1: the exact length; version 2: the largest
    uint8_t crcExtra;
};
// OPTICAL_FLOW may carry two extension floats (flow_rate_x, flow_rate_y) in version 2; they
// are not shown.
constexpr Known kKnown[] = {
    {MAVLINK_MSG_ID_HEARTBEAT, MAVLINK_MSG_ID_HEARTBEAT_LEN, MAVLINK_MSG_ID_HEARTBEAT_CRC},
    {MAVLINK_MSG_ID_OPTICAL_FLOW, MAVLINK_MSG_ID_OPTICAL_FLOW_LEN, MAVLINK_MSG_ID_OPTICAL_FLOW_CRC},
    {MAVLINK_MSG_ID_OPTICAL_FLOW_RAD, MAVLINK_MSG_ID_OPTICAL_FLOW_RAD_LEN, MAVLINK_MSG_ID_OPTICAL_FLOW_RAD_CRC},
};
constexpr int kFlowV2MaxLen = MAVLINK_MSG_ID_OPTICAL_FLOW_LEN + 8;

constexpr int kV1Header = 6;   // FE, len, seq, sys, comp, id
constexpr int kV2Header = 10;  // FD, len, incompat, compat, seq, sys, comp, id (3)
constexpr int kSignatureLen = 13;
constexpr uint8_t kIncompatSigned = 0x01;

const Known* knownV1(uint8_t id, uint8_t len) {
    for (const Known& k : kKnown)
        if (k.id == id && k.len == len) return &k;
    return nullptr;
}

// Shorter lengths pass because the sender may have cut trailing zeros. The cap bounds what
// accept() copies: 34 for OPTICAL_FLOW, 44 for OPTICAL_FLOW_RAD. The id stays 32 bits wide so that
// 356 is not taken for 100.
const Known* knownV2(uint32_t id, uint8_t len) {
    for (const Known& k : kKnown) {
        if (k.id != id) continue;
        const int max = k.id == MAVLINK_MSG_ID_OPTICAL_FLOW ? kFlowV2MaxLen : k.len;
        return len <= max ? &k : nullptr;
    }
    return nullptr;
}

}  // namespace

// Passing an earlier result as crc continues that checksum over further bytes; n = 0 returns crc
// unchanged.
uint16_t crcCalculate(const uint8_t* data, std::size_t n, uint16_t crc) {
    for (std::size_t i = 0; i < n; ++i) crc = crcAccumulate(data[i], crc);
    return crc;
}

// Each field is read at its own wire offset instead of copying the whole struct, whose tail
// padding can make it larger than the 26 bytes sent.
T_mavlink_optical_flow Mav_msg_anl_optical_flow(std::span<const uint8_t, MAVLINK_MSG_ID_OPTICAL_FLOW_LEN> payload) {
    const uint8_t* p = payload.data();
    T_mavlink_optical_flow m;
    m.time_usec = le<uint64_t>(p);
    m.flow_comp_m_x = le<float>(p + 8);
    m.flow_comp_m_y = le<float>(p + 12);
    m.ground_distance = le<float>(p + 16);
    m.flow_x = le<int16_t>(p + 20);
    m.flow_y = le<int16_t>(p + 22);
    m.sensor_id = p[24];
    m.quality = p[25];
    return m;
}

T_mavlink_optical_flow_rad Mav_msg_anl_optical_flow_rad(
    std::span<const uint8_t, MAVLINK_MSG_ID_OPTICAL_FLOW_RAD_LEN> payload) {
    const uint8_t* p = payload.data();
    T_mavlink_optical_flow_rad m;
    m.time_usec = le<uint64_t>(p);
    m.integration_time_us = le<uint32_t>(p + 8);
    m.integrated_x = le<float>(p + 12);
    m.integrated_y = le<float>(p + 16);
    m.integrated_xgyro = le<float>(p + 20);
    m.integrated_ygyro = le<float>(p + 24);
    m.integrated_zgyro = le<float>(p + 28);
    m.time_delta_distance_us = le<uint32_t>(p + 32);
    m.distance = le<float>(p + 36);
    m.temperature = le<int16_t>(p + 40);
    m.sensor_id = p[42];
    m.quality = p[43];
    return m;
}

void MavlinkMonitor::MAV_DATA_ANL(std::span<const uint8_t> data) {
    while (!data.empty()) {
        if (cnt_ == kBufferSize) {
            // Only reachable if a parse left a full buffer; the oldest byte cannot start a
            // packet that fits, so it goes.
            std::memmove(buf_.data(), buf_.data() + 1, static_cast<std::size_t>(--cnt_));
        }
        const std::size_t n = std::min(data.size(), static_cast<std::size_t>(kBufferSize - cnt_));
        std::memcpy(buf_.data() + cnt_, data.data(), n);
        cnt_ += static_cast<int>(n);
        data = data.subspan(n);
        parse();
    }
}

void MavlinkMonitor::parse() {
    int i = 0;
    // Seven bytes are enough for packetAt() to read a version 1 id at offset 5; it checks for the
    // longer version 2 header itself.
    while (i <= cnt_ - 7) {
        const uint8_t magic = buf_[static_cast<std::size_t>(i)];
        if (magic != kMagicV1 && magic != kMagicV2) {
            ++i;
            continue;
        }
        const int used = packetAt(i);
        // Everything from i on waits for more bytes. The longest accepted packet is 10 + 44 + 2 +
        // 13 = 69 bytes, so at most 68 stay behind.
        if (used < 0) break;
        // A rejected start costs one byte only, so a real packet that begins inside a false one is
        // still found.
        i += used > 0 ? used : 1;
    }
    if (i > 0) {
        std::memmove(buf_.data(), buf_.data() + i, static_cast<std::size_t>(cnt_ - i));
        cnt_ -= i;
    }
}

int MavlinkMonitor::packetAt(int i) {
    const uint8_t* p = buf_.data() + i;
    const int left = cnt_ - i;
    if (p[0] == kMagicV1) {
        const uint8_t len = p[1];
        const Known* k = knownV1(p[5], len);
        if (!k) return 0;
        const int total = kV1Header + len + 2;
        if (total > left) return -1;
        uint16_t crc = crcCalculate(p + 1, static_cast<std::size_t>(kV1Header - 1 + len));
        crc = crcAccumulate(k->crcExtra, crc);
        if (crc != le<uint16_t>(p + kV1Header + len)) {
            ++checksumErrors;
            return 0;
        }
        accept(p[2], p[3], p[4], k->id, p + kV1Header, len);
        return total;
    }
    if (left < kV2Header) return -1;
    const uint8_t len = p[1];
    const uint8_t incompat = p[2];
    if (incompat & ~kIncompatSigned) return 0;  // a feature this parser does not know
    const uint32_t id = uint32_t{p[7]} | (uint32_t{p[8]} << 8) | (uint32_t{p[9]} << 16);
    const Known* k = knownV2(id, len);
    if (!k) return 0;
    const int total = kV2Header + len + 2 + ((incompat & kIncompatSigned) ? kSignatureLen : 0);
    if (total > left) return -1;
    uint16_t crc = crcCalculate(p + 1, static_cast<std::size_t>(kV2Header - 1 + len));
    crc = crcAccumulate(k->crcExtra, crc);
    if (crc != le<uint16_t>(p + kV2Header + len)) {
        ++checksumErrors;
        return 0;
    }
    accept(p[4], p[5], p[6], k->id, p + kV2Header, len);
    return total;
}

void MavlinkMonitor::countLoss(uint8_t seq, uint8_t system, uint8_t component) {
    ++packets_;
    Sender* s = nullptr;
    bool anySeen = false;
    for (Sender& c : senders_) {
        anySeen = anySeen || c.used;
        if (c.used && c.system == system && c.component == component) s = &c;
    }
    if (!s) {
        // A free slot, else the sender heard least recently.
        s = &senders_[0];
        for (Sender& c : senders_) {
            if (!c.used) {
                s = &c;
                break;
            }
            if (c.lastHeard < s->lastHeard) s = &c;
        }
        *s = Sender{true, system, component, anySeen ? static_cast<uint8_t>(seq - 1) : mav_last_seq, 0, 0};
    }
    // A repeated number counts -1, as it always did; the score never shows below 0.
    const int gap = s->lastSeq > seq ? seq + 256 - s->lastSeq - 1 : seq - s->lastSeq - 1;
    MAV_DATA_LOST += gap;
    s->lost += gap;
    s->lastSeq = seq;
    s->lastHeard = packets_;
    mav_last_seq = seq;
}

int64_t MavlinkMonitor::lostFrom(uint8_t system, uint8_t component) const {
    for (const Sender& c : senders_)
        if (c.used && c.system == system && c.component == component) return c.lost;
    return -1;
}

void MavlinkMonitor::accept(uint8_t seq, uint8_t system, uint8_t component, uint8_t id, const uint8_t* payload,
                            int len) {
    countLoss(seq, system, component);
    // Version 2 drops trailing zero bytes of a payload: they come back as zeros here.
    std::array<uint8_t, MAVLINK_MSG_ID_OPTICAL_FLOW_RAD_LEN> full{};
    if (id == MAVLINK_MSG_ID_OPTICAL_FLOW) {
        std::memcpy(full.data(), payload,
                    static_cast<std::size_t>(std::min<int>(len, MAVLINK_MSG_ID_OPTICAL_FLOW_LEN)));
        MAV_DATA_optical_flow = Mav_msg_anl_optical_flow(
            std::span<const uint8_t, MAVLINK_MSG_ID_OPTICAL_FLOW_LEN>(full.data(), MAVLINK_MSG_ID_OPTICAL_FLOW_LEN));
        ++flowPackets;
    } else if (id == MAVLINK_MSG_ID_OPTICAL_FLOW_RAD) {
        std::memcpy(full.data(), payload, static_cast<std::size_t>(len));
        MAV_DATA_optical_flow_rad = Mav_msg_anl_optical_flow_rad(full);
        ++flowRadPackets;
    } else {
        ++heartbeats;
    }
}

int MavlinkMonitor::signalPercent() const {
    if (MAV_DATA_LOST > 100) return 0;
    return std::min(100, 100 - MAV_DATA_LOST);  // a repeated number can take the score below 0
}

// Reads the score before decaying it: a score of 5 shows 95 and leaves 3. A score of 1 drops to -1
// and is set back to 0.
int MavlinkMonitor::tick() {
    const int shown = signalPercent();
    if (MAV_DATA_LOST > 0) MAV_DATA_LOST -= 2;
    if (MAV_DATA_LOST < 0) MAV_DATA_LOST = 0;  // also after a repeated sequence number
    return shown;
}

std::string floatText(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", static_cast<double>(v));
    return text;
}

// The order is part of the contract, as the page places items by index: 0 to 7 are OPTICAL_FLOW, 8
// to 19 OPTICAL_FLOW_RAD. sensor_id and quality occur in both, so a name alone does not identify
// an item.
std::array<GridItem, 20> gridItems(const MavlinkMonitor& m) {
    const T_mavlink_optical_flow& f = m.MAV_DATA_optical_flow;
    const T_mavlink_optical_flow_rad& r = m.MAV_DATA_optical_flow_rad;
    auto u = [](uint64_t v) { return std::to_string(v); };
    // Signed fields need their own helper: through u, a flow_x of -1 would print as
    // 18446744073709551615.
    auto s = [](int64_t v) { return std::to_string(v); };
    return {{
        {"flow_time_usec", u(f.time_usec)},
        {"flow_comp_m_x", floatText(f.flow_comp_m_x)},
        {"flow_comp_m_y", floatText(f.flow_comp_m_y)},
        {"ground_distance", floatText(f.ground_distance)},
        {"flow_x", s(f.flow_x)},
        {"flow_y", s(f.flow_y)},
        {"sensor_id", u(f.sensor_id)},
        {"quality", u(f.quality)},
        {"flow_rad_time_usec", u(r.time_usec)},
        {"integration_time_us", u(r.integration_time_us)},
        {"integrated_x", floatText(r.integrated_x)},
        {"integrated_y", floatText(r.integrated_y)},
        {"integrated_xgyro", floatText(r.integrated_xgyro)},
        {"integrated_ygyro", floatText(r.integrated_ygyro)},
        {"integrated_zgyro", floatText(r.integrated_zgyro)},
        {"time_delta_distance_us", u(r.time_delta_distance_us)},
        {"distance", floatText(r.distance)},
        {"temperature", s(r.temperature)},
        {"sensor_id", u(r.sensor_id)},
        {"quality", u(r.quality)},
    }};
}

}  // namespace zyr::mavlink
