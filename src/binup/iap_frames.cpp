/*
 * Sizes and builds the upgrade's frames: the link kind sets the total length, frameCount divides
 * the image into data frames, and each builder passes its payload to buildHostFrame.
 */
#include "binup/iap_frames.h"

#include "protocol/frame.h"

namespace zyr::binup {

std::optional<int> frameTotalFor(int item, int customLen) {
    switch (item) {
        case kNrf24:
            return 32;
        case kWireless:
        case kUsbHid:
            return 50;
        case kWired:
            return 256;
        case kCustom:
            if (customLen < kMinFrameLen || customLen > kMaxFrameLen) return std::nullopt;
            return customLen;
        default:
            return std::nullopt;
    }
}

// Adding frameLen - 1 rounds up: 1000 bytes at 43 per frame give 1042 / 43 = 24, the last frame
// carrying 11. The guard also prevents division by zero.
int frameCount(int64_t length, int frameLen) {
    if (frameLen <= 0 || length <= 0) return 0;
    return static_cast<int>((length + frameLen - 1) / frameLen);
}

std::vector<uint8_t> buildRestartFrame() {
    const uint8_t payload[2] = {IAP_MARK, IAP_RESTART};
    return buildHostFrame(host::IAP, payload);
}

std::vector<uint8_t> buildEraseFrame() {
    const uint8_t payload[2] = {IAP_MARK, IAP_ERASE};
    return buildHostFrame(host::IAP, payload);
}

std::vector<uint8_t> buildImageFrame(uint16_t k, std::span<const uint8_t> bytes) {
    std::vector<uint8_t> payload;
    // The two extra bytes hold the frame number put ahead of the image bytes.
    payload.reserve(bytes.size() + 2);
    putU16(payload, k);
    payload.insert(payload.end(), bytes.begin(), bytes.end());
    return buildHostFrame(host::IAP_DATA, payload);
}

std::vector<uint8_t> buildFinishFrame(uint32_t length, uint16_t crc) {
    std::vector<uint8_t> payload{IAP_MARK, IAP_FINISH};
    putU32(payload, length);
    putU16(payload, crc);
    return buildHostFrame(host::IAP, payload);
}

}  // namespace zyr::binup
