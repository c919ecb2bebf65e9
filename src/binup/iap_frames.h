// Frames of the in-application upgrade and the frame length each link kind allows.
//
//   restart   AA AF F0 02 AA A0 SUM
//   erase     AA AF F0 02 AA A2 SUM
//   data      AA AF F1 n+2 k(16-bit) n image bytes SUM   (k = 1, 2, ...)
//   finish    AA AF F0 08 AA AF length(32-bit) CRC(16-bit) SUM
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zyr::binup {

// Bytes of a data frame besides its image bytes (FRAME_FUNBYTE_LEN): header, code, LEN,
// frame number, SUM.
inline constexpr int FRAME_FUNBYTE_LEN = 7;
// The length byte holds n + 2, so a data frame carries at most 253 image bytes.
inline constexpr int kMaxImageBytesPerFrame = 253;
inline constexpr int kMaxFrameLen = kMaxImageBytesPerFrame + FRAME_FUNBYTE_LEN;  // 260
inline constexpr int kMinFrameLen = 10;
inline constexpr int kDefaultCustomFrameLen = 100;
// Frame numbers are 16 bits.
inline constexpr int kMaxFrames = 65535;

// Commands of the upgrade frames and of the loader's replies.
inline constexpr uint8_t IAP_MARK = 0xAA;
inline constexpr uint8_t IAP_RESTART = 0xA0;
inline constexpr uint8_t IAP_ERASE = 0xA2;
inline constexpr uint8_t IAP_FINISH = 0xAF;
inline constexpr uint8_t IAP_DATA = 0xF1;

// Items of the link-kind choice `rdg_link_model`.
enum LinkModelItem : int {
    kNrf24 = 0,     // 32-byte frames
    kWireless = 1,  // 50
    kUsbHid = 2,    // 50: the HID link's frames are 50 bytes long, not 64
    kWired = 3,     // 256
    kCustom = 4,    // the length typed in `num_fream_len`
};
inline constexpr int kDefaultLinkModelItem = kUsbHid;

// Total frame length of an item; for kCustom, `customLen`. nullopt when the total is outside
// 10 .. 260 (a longer frame cannot be described by its length byte).
std::optional<int> frameTotalFor(int item, int customLen);
// FRAME_LEN: the image bytes per data frame of a total frame length (total − 7).
inline int imageBytesPerFrame(int frameTotal) { return frameTotal - FRAME_FUNBYTE_LEN; }
// ceil(length / frameLen): the number of data frames an image needs.
int frameCount(int64_t length, int frameLen);

std::vector<uint8_t> buildRestartFrame();
std::vector<uint8_t> buildEraseFrame();
// Data frame k carrying `bytes` (1 .. 253 of them).
std::vector<uint8_t> buildImageFrame(uint16_t k, std::span<const uint8_t> bytes);
std::vector<uint8_t> buildFinishFrame(uint32_t length, uint16_t crc);

}  // namespace zyr::binup
