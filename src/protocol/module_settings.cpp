#include "protocol/module_settings.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "protocol/frame.h"
#include "protocol/ui_text.h"

namespace zyr {

// Rounding matters because 0.29f is stored slightly below 0.29 and truncation would give 28
// instead of 29. Values outside the field are pinned to its ends: -1 gives 0 and 700 gives 65535.
uint16_t toHundredthsU16(float value) {
    double v = std::round(static_cast<double>(value) * 100.0);
    return static_cast<uint16_t>(std::clamp(v, 0.0, 65535.0));
}

std::vector<uint8_t> RadioLinkSettings::encode() const {
    std::vector<uint8_t> p;
    p.reserve(kPayloadLen);
    putU8(p, RLink_RunMode);
    putU8(p, RLink_EnableUart ? 1 : 0);
    putU32(p, RLink_UartBaud);
    putU8(p, RLink_AirSpeed);
    putU8(p, RLink_LocalAddr_0);
    putU8(p, RLink_LocalAddr_1);
    putU8(p, RLink_LocalAddr_2);
    putU8(p, RLink_RemoteAddr_0);
    putU8(p, RLink_RemoteAddr_1);
    putU8(p, RLink_RemoteAddr_2);
    putU8(p, RLink_RFChannel);  // the channel follows the addresses on the wire
    putU8(p, RLink_ReTransferTimes);
    return p;
}

std::optional<RadioLinkSettings> RadioLinkSettings::decode(std::span<const uint8_t> p) {
    // Checked first, because the fixed offsets below are read without further tests.
    if (p.size() < kPayloadLen) return std::nullopt;
    RadioLinkSettings s;
    s.RLink_RunMode = p[0];
    s.RLink_EnableUart = p[1] != 0;
    // The baud rate takes four bytes, so the next field starts at 6.
    s.RLink_UartBaud = readU32(&p[2]);
    s.RLink_AirSpeed = p[6];
    s.RLink_LocalAddr_0 = p[7];
    s.RLink_LocalAddr_1 = p[8];
    s.RLink_LocalAddr_2 = p[9];
    s.RLink_RemoteAddr_0 = p[10];
    s.RLink_RemoteAddr_1 = p[11];
    s.RLink_RemoteAddr_2 = p[12];
    s.RLink_RFChannel = p[13];
    s.RLink_ReTransferTimes = p[14];
    return s;
}

std::vector<uint8_t> LocationSettings::encode() const {
    std::vector<uint8_t> p;
    p.reserve(kPayloadLen);
    putU8(p, DwmMode);
    putU8(p, DwmAnchorLocation);
    putU16(p, toHundredthsU16(DwmWidth));
    putU16(p, toHundredthsU16(DwmLength));
    putU16(p, toHundredthsU16(DwmHeight));
    return p;
}

std::optional<LocationSettings> LocationSettings::decode(std::span<const uint8_t> p) {
    if (p.size() < kPayloadLen) return std::nullopt;
    LocationSettings s;
    s.DwmMode = p[0];
    s.DwmAnchorLocation = p[1];
    // Undoes the scaling: 1234 on the wire becomes 12.34.
    s.DwmWidth = readU16(&p[2]) / 100.0f;
    s.DwmLength = readU16(&p[4]) / 100.0f;
    s.DwmHeight = readU16(&p[6]) / 100.0f;
    return s;
}

std::vector<uint8_t> LocationSettings2::encode() const {
    std::vector<uint8_t> p;
    p.reserve(kPayloadLen);
    putU8(p, DwmAnchorEnable);
    putU8(p, DwmRunMode);
    putU8(p, DwmFilterMode);
    putU16(p, toHundredthsU16(DwmAntDelay));
    // The offsets go out as raw 16-bit words, without the scaling applied to the antenna delay.
    putU16(p, DwmOffset_X_raw);
    putU16(p, DwmOffset_Y_raw);
    putU16(p, DwmOffset_Z_raw);
    putU32(p, DwmUartBaud);
    putU8(p, DwmEnableINS ? 1 : 0);
    // One bit per report: DwmOutDist with DwmOutLoc gives 0x05.
    uint8_t out =
        (DwmOutDist ? 0x01 : 0) | (DwmOutDist_D ? 0x02 : 0) | (DwmOutLoc ? 0x04 : 0) | (DwmOutLoc_D ? 0x08 : 0);
    putU8(p, out ? out : 0x01);  // a module with no report selected would go mute: send distances
    return p;
}

std::optional<LocationSettings2> LocationSettings2::decode(std::span<const uint8_t> p) {
    if (p.size() < kPayloadLen) return std::nullopt;
    LocationSettings2 s;
    s.DwmAnchorEnable = p[0];
    s.DwmRunMode = p[1];
    s.DwmFilterMode = p[2];
    s.DwmAntDelay = readU16(&p[3]) / 100.0f;
    s.DwmOffset_X_raw = readU16(&p[5]);
    s.DwmOffset_Y_raw = readU16(&p[7]);
    s.DwmOffset_Z_raw = readU16(&p[9]);
    s.DwmUartBaud = readU32(&p[11]);
    s.DwmEnableINS = p[15] != 0;
    // Settings encoded with no report selected come back with DwmOutDist true, because encode
    // substitutes that bit.
    s.DwmOutDist = p[16] & 0x01;
    s.DwmOutDist_D = p[16] & 0x02;
    s.DwmOutLoc = p[16] & 0x04;
    s.DwmOutLoc_D = p[16] & 0x08;
    return s;
}

// Accepts decimal digits with blanks around them and one leading plus: " +115200 " gives 115200. A
// minus sign, an inner blank or a lone plus gives nullopt. Zero is accepted.
std::optional<uint32_t> parseBaud(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + static_cast<uint64_t>(c - '0');
        // Tested after every digit, so v cannot outgrow 64 bits however long the text is;
        // 4294967295 passes and 4294967296 is refused.
        if (v > std::numeric_limits<uint32_t>::max()) return std::nullopt;
    }
    return static_cast<uint32_t>(v);
}

std::string badBaudMessage(std::string_view text) {
    return textArgs(uiText("ModuleSettings", "串口速率“%1”不是有效的整数，设置未写入！"), {std::string(text)});
}

}  // namespace zyr
