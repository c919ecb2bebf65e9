// MAVLink version 1 packets for the messages the simulator sends: HEARTBEAT, OPTICAL_FLOW
// and OPTICAL_FLOW_RAD, with their real checksums.
#pragma once

#include <cstdint>
#include <vector>

namespace zyr::sim {

// Serialized one field at a time in this order, giving 26 bytes; padding in the struct never
// reaches the wire.
struct OpticalFlow {
    uint64_t time_usec = 0;
    float flow_comp_m_x = 0, flow_comp_m_y = 0, ground_distance = 0;
    int16_t flow_x = 0, flow_y = 0;
    uint8_t sensor_id = 0, quality = 0;
};

// Becomes 44 payload bytes. Callers fill it by position, so reordering fields would silently shift
// values.
struct OpticalFlowRad {
    uint64_t time_usec = 0;
    uint32_t integration_time_us = 0;
    float integrated_x = 0, integrated_y = 0;
    float integrated_xgyro = 0, integrated_ygyro = 0, integrated_zgyro = 0;
    uint32_t time_delta_distance_us = 0;
    float distance = 0;
    int16_t temperature = 0;
    uint8_t sensor_id = 0, quality = 0;
};

// Keep one writer for a stream's lifetime, since a new one restarts the sequence at 0.
class MavlinkV1Writer {
public:
    void heartbeat(std::vector<uint8_t>& out);
    void opticalFlow(const OpticalFlow& m, std::vector<uint8_t>& out);
    void opticalFlowRad(const OpticalFlowRad& m, std::vector<uint8_t>& out);

private:
    void packet(uint8_t msgId, uint8_t crcExtra, const std::vector<uint8_t>& payload, std::vector<uint8_t>& out);
    // Wraps from 255 to 0 by unsigned arithmetic.
    uint8_t seq_ = 0;
};

}  // namespace zyr::sim
