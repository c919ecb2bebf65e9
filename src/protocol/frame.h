// Frame envelope shared by the station and the devices it talks to.
//
//   0xAA, 0xAA (device -> station) or 0xAF (station -> device), function code, LEN,
//   LEN payload bytes, SUM = low 8 bits of the sum of every preceding byte.
//
// Multi-byte payload fields are big-endian, signed values two's complement.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace zyr {

inline constexpr uint8_t kFrameHead = 0xAA;
inline constexpr uint8_t kHeadFromDevice = 0xAA;
inline constexpr uint8_t kHeadToDevice = 0xAF;
inline constexpr std::size_t kFrameOverhead = 5;  // two header bytes, code, LEN, SUM
inline constexpr uint8_t kMaxDeviceLen = 51;      // largest LEN the receiver accepts
inline constexpr std::size_t kMaxDeviceFrame = kMaxDeviceLen + kFrameOverhead;

// Function codes of frames sent by the device (header AA AA).
namespace dev {
inline constexpr uint8_t VER = 0x00;
inline constexpr uint8_t STATUS = 0x01;
inline constexpr uint8_t SENSER = 0x02;
inline constexpr uint8_t RCDATA = 0x03;
inline constexpr uint8_t GPSDATA = 0x04;
inline constexpr uint8_t POWER = 0x05;
inline constexpr uint8_t MOTO = 0x06;
inline constexpr uint8_t SENSER2 = 0x07;
inline constexpr uint8_t FLY_MODEL = 0x0A;
inline constexpr uint8_t SPEED = 0x0B;
inline constexpr uint8_t PID1 = 0x10;  // PID1 .. PID6 = 0x10 .. 0x15
inline constexpr uint8_t PID6 = 0x15;
inline constexpr uint8_t ACCEPTED_16 = 0x16;
inline constexpr uint8_t DISTANCES = 0x30;
inline constexpr uint8_t LOCATION = 0x32;
inline constexpr uint8_t LOCATION_SET = 0x3A;
inline constexpr uint8_t LOCATION_SET2 = 0x3B;
inline constexpr uint8_t RADIOLINK_SET = 0x40;
inline constexpr uint8_t MSG = 0xEE;
inline constexpr uint8_t CHECK = 0xEF;
inline constexpr uint8_t IAP_REPLY = 0xF0;
inline constexpr uint8_t USER_FIRST = 0xF1;  // user frames 1 .. 10 = 0xF1 .. 0xFA
inline constexpr uint8_t USER_LAST = 0xFA;
}  // namespace dev

// Function codes of frames sent by the station (header AA AF).
namespace host {
inline constexpr uint8_t CONMAND = 0x01;
inline constexpr uint8_t ACK = 0x02;
inline constexpr uint8_t RCDATA = 0x03;
inline constexpr uint8_t PID1 = 0x10;  // PID1 .. PID6 = 0x10 .. 0x15
inline constexpr uint8_t CAMERA = 0x20;
inline constexpr uint8_t LOCATION_SET = 0x3A;
inline constexpr uint8_t LOCATION_SET2 = 0x3B;
inline constexpr uint8_t RADIOLINK_SET = 0x40;
inline constexpr uint8_t IAP = 0xF0;
inline constexpr uint8_t IAP_DATA = 0xF1;
}  // namespace host

// Command values carried by CONMAND (0x01) and ACK (0x02) frames.
namespace cmd {
inline constexpr uint8_t CAL_ACC = 0x01;
inline constexpr uint8_t CAL_GYRO = 0x02;
inline constexpr uint8_t CAL_MAG = 0x04;
inline constexpr uint8_t CAL_BARO = 0x05;
inline constexpr uint8_t CAL_SIX_FACE_EXIT = 0x20;
inline constexpr uint8_t CAL_SIX_FACE_1 = 0x21;  // faces 1 .. 6 = 0x21 .. 0x26
inline constexpr uint8_t REQ_PID = 0x01;
inline constexpr uint8_t REQ_LOCATION_SET = 0x30;
inline constexpr uint8_t REQ_RADIOLINK_SET = 0x40;
inline constexpr uint8_t REQ_VERSION = 0xA0;
inline constexpr uint8_t REQ_RESTORE_DEFAULTS = 0xA1;
}  // namespace cmd

inline uint8_t checksum(const uint8_t* data, std::size_t n) {
    uint32_t s = 0;
    for (std::size_t i = 0; i < n; ++i) s += data[i];
    return static_cast<uint8_t>(s);
}
inline uint8_t checksum(std::span<const uint8_t> data) { return checksum(data.data(), data.size()); }

// Big-endian readers.
inline uint16_t readU16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }
inline int16_t readI16(const uint8_t* p) { return static_cast<int16_t>(readU16(p)); }
inline uint32_t readU32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}
inline int32_t readI32(const uint8_t* p) { return static_cast<int32_t>(readU32(p)); }
inline float readF32(const uint8_t* p) {
    uint32_t bits = readU32(p);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// Big-endian writers appending to a byte vector.
inline void putU8(std::vector<uint8_t>& out, uint8_t v) { out.push_back(v); }
inline void putU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}
inline void putI16(std::vector<uint8_t>& out, int16_t v) { putU16(out, static_cast<uint16_t>(v)); }
inline void putU32(std::vector<uint8_t>& out, uint32_t v) {
    putU16(out, static_cast<uint16_t>(v >> 16));
    putU16(out, static_cast<uint16_t>(v));
}
inline void putI32(std::vector<uint8_t>& out, int32_t v) { putU32(out, static_cast<uint32_t>(v)); }
inline void putF32(std::vector<uint8_t>& out, float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    putU32(out, bits);
}

// Builds a whole frame: header, code, LEN, payload, SUM. The payload must fit in one LEN byte.
std::vector<uint8_t> buildFrame(uint8_t head2, uint8_t code, std::span<const uint8_t> payload);
inline std::vector<uint8_t> buildHostFrame(uint8_t code, std::span<const uint8_t> payload) {
    return buildFrame(kHeadToDevice, code, payload);
}
inline std::vector<uint8_t> buildDeviceFrame(uint8_t code, std::span<const uint8_t> payload) {
    return buildFrame(kHeadFromDevice, code, payload);
}

// Rounds a float scaled by 100 to the nearest integer, as the station does before sending.
int32_t roundScaled(double value, double scale = 100.0);

}  // namespace zyr
