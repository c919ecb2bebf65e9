// The function codes of the frames a device sends, in one table: the name every listing
// shows, the payload bytes the decoder reads, and which decoder the receive road runs.
// The station dispatches on it; the command line names and checks frames with it.
#pragma once

#include <array>
#include <cstdint>

#include "protocol/frame.h"
#include "protocol/module_settings.h"

namespace zyr {

// The decoder the receive road runs on an accepted frame of a code.
enum class Decoder : uint8_t {
    Version,
    Status,
    Senser,
    RcData,
    Gps,
    Power,
    Moto,
    Senser2,
    FlyModel,
    Speed,
    Distances,
    Location,
    PidReadBack,     // PID1 .. PID6
    ModuleSettings,  // radio link and positioning settings read back
    Message,
    Check,
    IapReply,
    UserFrame,  // laid out by the user-frame table; decoded only while the frame is enabled
};

struct FunctionCode {
    uint8_t code;
    const char* name;  // as listings show it; several codes may share one
    uint8_t minLen;    // payload bytes the decoder reads: a shorter frame is accepted, not decoded
    Decoder decoder;
};

// Every device code the receive road decodes, in code order. A code missing here (0x16 and
// the unassigned ones) is still accepted when its frame is sound; nothing is stored.
inline constexpr FunctionCode kDeviceCodes[] = {
    {dev::VER, "VER", 9, Decoder::Version},
    {dev::STATUS, "STATUS", 12, Decoder::Status},
    {dev::SENSER, "SENSER", 18, Decoder::Senser},
    {dev::RCDATA, "RCDATA", 20, Decoder::RcData},
    {dev::GPSDATA, "GPSDATA", 12, Decoder::Gps},
    {dev::POWER, "POWER", 4, Decoder::Power},
    {dev::MOTO, "MOTO", 16, Decoder::Moto},
    {dev::SENSER2, "SENSER2", 6, Decoder::Senser2},
    {dev::FLY_MODEL, "FLY_MODEL", 10, Decoder::FlyModel},
    {dev::SPEED, "SPEED", 6, Decoder::Speed},
    {dev::PID1, "PID", 18, Decoder::PidReadBack},
    {dev::PID1 + 1, "PID", 18, Decoder::PidReadBack},
    {dev::PID1 + 2, "PID", 18, Decoder::PidReadBack},
    {dev::PID1 + 3, "PID", 18, Decoder::PidReadBack},
    {dev::PID1 + 4, "PID", 18, Decoder::PidReadBack},
    {dev::PID6, "PID", 18, Decoder::PidReadBack},
    {dev::DISTANCES, "DISTANCES", 13, Decoder::Distances},
    {dev::LOCATION, "LOCATION", 6, Decoder::Location},
    {dev::LOCATION_SET, "LOCATION_SET", LocationSettings::kPayloadLen, Decoder::ModuleSettings},
    {dev::LOCATION_SET2, "LOCATION_SET2", LocationSettings2::kPayloadLen, Decoder::ModuleSettings},
    {dev::RADIOLINK_SET, "RADIOLINK_SET", RadioLinkSettings::kPayloadLen, Decoder::ModuleSettings},
    {dev::MSG, "MSG", 2, Decoder::Message},
    {dev::CHECK, "CHECK", 2, Decoder::Check},
    {dev::IAP_REPLY, "IAP", 4, Decoder::IapReply},
    {dev::USER_FIRST, "USER", 0, Decoder::UserFrame},
    {dev::USER_FIRST + 1, "USER", 0, Decoder::UserFrame},
    {dev::USER_FIRST + 2, "USER", 0, Decoder::UserFrame},
    {dev::USER_FIRST + 3, "USER", 0, Decoder::UserFrame},
    {dev::USER_FIRST + 4, "USER", 0, Decoder::UserFrame},
    {dev::USER_FIRST + 5, "USER", 0, Decoder::UserFrame},
    {dev::USER_FIRST + 6, "USER", 0, Decoder::UserFrame},
    {dev::USER_FIRST + 7, "USER", 0, Decoder::UserFrame},
    {dev::USER_FIRST + 8, "USER", 0, Decoder::UserFrame},
    {dev::USER_LAST, "USER", 0, Decoder::UserFrame},
};

namespace detail {
constexpr bool inCodeOrder() {
    for (std::size_t i = 1; i < std::size(kDeviceCodes); ++i)
        if (kDeviceCodes[i - 1].code >= kDeviceCodes[i].code) return false;
    return true;
}
static_assert(inCodeOrder(), "one row per code, in code order");

// Row of each code in kDeviceCodes, or -1: one look-up per frame instead of a search.
inline constexpr auto kDeviceCodeRow = [] {
    std::array<int8_t, 256> rows{};
    rows.fill(-1);
    for (std::size_t i = 0; i < std::size(kDeviceCodes); ++i) rows[kDeviceCodes[i].code] = static_cast<int8_t>(i);
    return rows;
}();
}  // namespace detail

// The table's row of a device code, or nullptr for a code it does not list.
constexpr const FunctionCode* deviceCode(uint8_t code) {
    const int row = detail::kDeviceCodeRow[code];
    return row < 0 ? nullptr : &kDeviceCodes[row];
}

// Payload bytes the decoder of a device code reads; 0 for a code without a decoder.
// (By row, not by pointer: GCC's null-pointer sanitizer makes a pointer test non-constant,
// and the layout table's static_assert calls this.)
constexpr int decoderPayloadLength(uint8_t code) {
    const int row = detail::kDeviceCodeRow[code];
    return row < 0 ? 0 : kDeviceCodes[row].minLen;
}

}  // namespace zyr
