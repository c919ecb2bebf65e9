#include "radiolink_core.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "frame.h"

namespace zyr::radiolink {

namespace {
uint8_t addressByte(double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }
uint8_t clampByte(int v, int hi) { return static_cast<uint8_t>(std::clamp(v, 0, hi)); }
}  // namespace

bool addressesDiffer(const RadioLinkInputs& in) {
    for (std::size_t i = 0; i < 3; ++i)
        if (addressByte(in.localAddr[i]) != addressByte(in.remoteAddr[i])) return true;
    return false;
}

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
        if (v > std::numeric_limits<uint32_t>::max()) return std::nullopt;
    }
    return static_cast<uint32_t>(v);
}

std::string badBaudMessage(std::string_view text) {
    return "串口速率“" + std::string(text) + "”不是有效的整数，设置未写入！";
}

std::optional<RadioLinkSettings> takeSettings(const RadioLinkInputs& in) {
    const std::optional<uint32_t> baud = parseBaud(in.baudText);
    if (!baud) return std::nullopt;
    RadioLinkSettings s;
    s.RLink_RunMode = in.runMode == 1 ? 1 : 0;
    s.RLink_AirSpeed = in.airSpeed <= 2 ? in.airSpeed : 2;
    s.RLink_LocalAddr_0 = addressByte(in.localAddr[0]);
    s.RLink_LocalAddr_1 = addressByte(in.localAddr[1]);
    s.RLink_LocalAddr_2 = addressByte(in.localAddr[2]);
    s.RLink_RemoteAddr_0 = addressByte(in.remoteAddr[0]);
    s.RLink_RemoteAddr_1 = addressByte(in.remoteAddr[1]);
    s.RLink_RemoteAddr_2 = addressByte(in.remoteAddr[2]);
    s.RLink_RFChannel = clampByte(in.channel, 125);
    s.RLink_ReTransferTimes = clampByte(in.retransfer, 15);
    s.RLink_UartBaud = *baud;
    s.RLink_EnableUart = in.enableUart;
    return s;
}

std::vector<uint8_t> buildSettingsFrame(const RadioLinkSettings& s) {
    const std::vector<uint8_t> payload = s.encode();
    return buildHostFrame(host::RADIOLINK_SET, payload);
}

}  // namespace zyr::radiolink
