// MAVLink packets built from the message definitions, independently of the parser under
// test: each message is its field list as the definition files give it (declaration order,
// extension fields marked), sent in wire order (fields sorted by type size, largest first,
// ties keeping their order; extensions last). The checksum seed of a message is computed
// from that list as the protocol defines it, so a wrong field order shows as a wrong seed.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "mavlink/mavlink_core.h"

namespace zyr::test::mav {

struct FieldDef {
    std::string type;  // "uint64_t", "float", "int16_t", ...
    std::string name;
    bool extension = false;
};

struct MessageDef {
    std::string name;
    uint32_t id;
    std::vector<FieldDef> fields;  // declaration order
};

inline int typeSize(const std::string& t) {
    if (t == "uint64_t" || t == "int64_t" || t == "double") return 8;
    if (t == "uint32_t" || t == "int32_t" || t == "float") return 4;
    if (t == "uint16_t" || t == "int16_t") return 2;
    return 1;
}

inline std::vector<FieldDef> wireOrder(const MessageDef& m) {
    std::vector<FieldDef> base, ext;
    for (const FieldDef& f : m.fields) (f.extension ? ext : base).push_back(f);
    std::stable_sort(base.begin(), base.end(),
                     [](const FieldDef& a, const FieldDef& b) { return typeSize(a.type) > typeSize(b.type); });
    base.insert(base.end(), ext.begin(), ext.end());
    return base;
}

// The X.25 CRC is the monitor's own (one copy in the program); CRC_EXTRA is derived here
// from the message definitions, independently of the monitor's table.
inline uint16_t x25(uint16_t crc, uint8_t b) { return zyr::mavlink::crcAccumulate(b, crc); }
inline uint16_t x25(uint16_t crc, const std::string& s) {
    for (char c : s) crc = x25(crc, static_cast<uint8_t>(c));
    return crc;
}

// The seed: the message name and each base field's type and name, in wire order.
inline uint8_t crcExtra(const MessageDef& m) {
    uint16_t crc = x25(0xFFFF, m.name + " ");
    for (const FieldDef& f : wireOrder(m)) {
        if (f.extension) continue;
        crc = x25(crc, f.type + " ");
        crc = x25(crc, f.name + " ");
    }
    return static_cast<uint8_t>((crc & 0xFF) ^ (crc >> 8));
}

inline const MessageDef& HEARTBEAT() {
    static const MessageDef m{"HEARTBEAT",
                              0,
                              {{"uint8_t", "type"},
                               {"uint8_t", "autopilot"},
                               {"uint8_t", "base_mode"},
                               {"uint32_t", "custom_mode"},
                               {"uint8_t", "system_status"},
                               {"uint8_t", "mavlink_version"}}};
    return m;
}
inline const MessageDef& OPTICAL_FLOW() {
    static const MessageDef m{"OPTICAL_FLOW",
                              100,
                              {{"uint64_t", "time_usec"},
                               {"uint8_t", "sensor_id"},
                               {"int16_t", "flow_x"},
                               {"int16_t", "flow_y"},
                               {"float", "flow_comp_m_x"},
                               {"float", "flow_comp_m_y"},
                               {"uint8_t", "quality"},
                               {"float", "ground_distance"},
                               {"float", "flow_rate_x", true},
                               {"float", "flow_rate_y", true}}};
    return m;
}
inline const MessageDef& OPTICAL_FLOW_RAD() {
    static const MessageDef m{"OPTICAL_FLOW_RAD",
                              106,
                              {{"uint64_t", "time_usec"},
                               {"uint8_t", "sensor_id"},
                               {"uint32_t", "integration_time_us"},
                               {"float", "integrated_x"},
                               {"float", "integrated_y"},
                               {"float", "integrated_xgyro"},
                               {"float", "integrated_ygyro"},
                               {"float", "integrated_zgyro"},
                               {"int16_t", "temperature"},
                               {"uint8_t", "quality"},
                               {"uint32_t", "time_delta_distance_us"},
                               {"float", "distance"}}};
    return m;
}

// Field values by name; a field not named is zero. Numbers are given as doubles and stored
// in the field's own type.
using Values = std::map<std::string, double>;

inline std::vector<uint8_t> payload(const MessageDef& m, const Values& v, bool withExtensions = false) {
    std::vector<uint8_t> out;
    auto put = [&out](const void* p, std::size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        out.insert(out.end(), b, b + n);  // little-endian host
    };
    for (const FieldDef& f : wireOrder(m)) {
        if (f.extension && !withExtensions) continue;
        const auto it = v.find(f.name);
        const double x = it == v.end() ? 0.0 : it->second;
        if (f.type == "uint64_t") {
            uint64_t t = static_cast<uint64_t>(x);
            put(&t, 8);
        } else if (f.type == "uint32_t") {
            uint32_t t = static_cast<uint32_t>(x);
            put(&t, 4);
        } else if (f.type == "float") {
            float t = static_cast<float>(x);
            put(&t, 4);
        } else if (f.type == "int16_t") {
            int16_t t = static_cast<int16_t>(x);
            put(&t, 2);
        } else if (f.type == "uint8_t") {
            uint8_t t = static_cast<uint8_t>(x);
            put(&t, 1);
        } else
            throw std::logic_error("type " + f.type);
    }
    return out;
}

inline std::vector<uint8_t> v1(const MessageDef& m, uint8_t seq, const Values& v, uint8_t system = 1,
                               uint8_t component = 200) {
    const std::vector<uint8_t> p = payload(m, v);
    std::vector<uint8_t> out;
    out.reserve(p.size() + 8);
    for (uint8_t b :
         {uint8_t{0xFE}, static_cast<uint8_t>(p.size()), seq, system, component, static_cast<uint8_t>(m.id)})
        out.push_back(b);
    for (uint8_t b : p) out.push_back(b);
    uint16_t crc = 0xFFFF;
    for (std::size_t i = 1; i < out.size(); ++i) crc = x25(crc, out[i]);
    crc = x25(crc, crcExtra(m));
    out.push_back(static_cast<uint8_t>(crc));
    out.push_back(static_cast<uint8_t>(crc >> 8));
    return out;
}

// Version 2: trailing zero bytes of the payload are cut (one byte stays); a signed packet
// carries 13 signature bytes after the checksum.
inline std::vector<uint8_t> v2(const MessageDef& m, uint8_t seq, const Values& v, bool withExtensions = false,
                               bool sign = false, uint8_t system = 1, uint8_t component = 200) {
    std::vector<uint8_t> p = payload(m, v, withExtensions);
    while (p.size() > 1 && p.back() == 0) p.pop_back();
    std::vector<uint8_t> out;
    out.reserve(p.size() + 25);
    for (uint8_t b :
         {uint8_t{0xFD}, static_cast<uint8_t>(p.size()), static_cast<uint8_t>(sign ? 1 : 0), uint8_t{0}, seq, system,
          component, static_cast<uint8_t>(m.id), static_cast<uint8_t>(m.id >> 8), static_cast<uint8_t>(m.id >> 16)})
        out.push_back(b);
    for (uint8_t b : p) out.push_back(b);
    uint16_t crc = 0xFFFF;
    for (std::size_t i = 1; i < out.size(); ++i) crc = x25(crc, out[i]);
    crc = x25(crc, crcExtra(m));
    out.push_back(static_cast<uint8_t>(crc));
    out.push_back(static_cast<uint8_t>(crc >> 8));
    if (sign)
        for (uint8_t i = 0; i < 13; ++i) out.push_back(static_cast<uint8_t>(0xA0 + i));
    return out;
}

}  // namespace zyr::test::mav
