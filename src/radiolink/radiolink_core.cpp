#include "radiolink/radiolink_core.h"

#include <algorithm>
#include <cmath>

#include "protocol/frame.h"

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
