#include "sim/mavlink_v1.h"

#include <cstring>

#include "mavlink/mavlink_core.h"

namespace zyr::sim {

namespace {

constexpr uint8_t kSystemId = 1, kComponentId = 100;

// The argument's type sets how many bytes are written, so changing a field's type also changes the
// packet layout.
template <typename T>
void le(std::vector<uint8_t>& p, T v) {
    uint8_t b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));  // little-endian host assumed, as on every supported platform
    p.insert(p.end(), b, b + sizeof(T));
}

}  // namespace

void MavlinkV1Writer::packet(uint8_t msgId, uint8_t crcExtra, const std::vector<uint8_t>& payload,
                             std::vector<uint8_t>& out) {
    const std::size_t start = out.size();
    out.push_back(0xFE);
    out.push_back(static_cast<uint8_t>(payload.size()));
    out.push_back(seq_++);
    out.push_back(kSystemId);
    out.push_back(kComponentId);
    out.push_back(msgId);
    out.insert(out.end(), payload.begin(), payload.end());
    uint16_t crc = 0xFFFF;
    for (std::size_t i = start + 1; i < out.size(); ++i) crc = mavlink::crcAccumulate(out[i], crc);
    crc = mavlink::crcAccumulate(crcExtra, crc);
    out.push_back(static_cast<uint8_t>(crc & 0xFF));
    out.push_back(static_cast<uint8_t>(crc >> 8));
}

void MavlinkV1Writer::heartbeat(std::vector<uint8_t>& out) {
    std::vector<uint8_t> p;
    le<uint32_t>(p, 0);  // custom_mode
    p.push_back(13);     // type: hexarotor-class generic
    p.push_back(8);      // autopilot: invalid (a sensor, not an autopilot)
    p.push_back(0);      // base_mode
    p.push_back(4);      // system_status: active
    p.push_back(3);      // mavlink_version
    packet(0, 50, p, out);
}

void MavlinkV1Writer::opticalFlow(const OpticalFlow& m, std::vector<uint8_t>& out) {
    std::vector<uint8_t> p;
    le(p, m.time_usec);
    le(p, m.flow_comp_m_x);
    le(p, m.flow_comp_m_y);
    le(p, m.ground_distance);
    le(p, m.flow_x);
    le(p, m.flow_y);
    p.push_back(m.sensor_id);
    p.push_back(m.quality);
    packet(100, 175, p, out);
}

void MavlinkV1Writer::opticalFlowRad(const OpticalFlowRad& m, std::vector<uint8_t>& out) {
    std::vector<uint8_t> p;
    le(p, m.time_usec);
    le(p, m.integration_time_us);
    le(p, m.integrated_x);
    le(p, m.integrated_y);
    le(p, m.integrated_xgyro);
    le(p, m.integrated_ygyro);
    le(p, m.integrated_zgyro);
    le(p, m.time_delta_distance_us);
    le(p, m.distance);
    le(p, m.temperature);
    p.push_back(m.sensor_id);
    p.push_back(m.quality);
    packet(106, 138, p, out);
}

}  // namespace zyr::sim
