// Settings records of the accessory modules and their payload codecs. The layouts are the
// same in both directions: the station writes them to change a module's settings and the
// module sends them back when asked to read them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zyr {

// Radio link module, function code 0x40, 15 payload bytes.
struct RadioLinkSettings {
    uint8_t RLink_RunMode = 1;  // 1 transmitting master, 0 receiving master
    bool RLink_EnableUart = false;
    uint32_t RLink_UartBaud = 500000;
    uint8_t RLink_AirSpeed = 0;  // 0 = 2M, 1 = 1M, 2 = 250K
    uint8_t RLink_RFChannel = 80;
    uint8_t RLink_LocalAddr_0 = 1, RLink_LocalAddr_1 = 0, RLink_LocalAddr_2 = 88;
    uint8_t RLink_RemoteAddr_0 = 1, RLink_RemoteAddr_1 = 0, RLink_RemoteAddr_2 = 88;
    uint8_t RLink_ReTransferTimes = 15;

    static constexpr std::size_t kPayloadLen = 15;
    std::vector<uint8_t> encode() const;
    static std::optional<RadioLinkSettings> decode(std::span<const uint8_t> payload);
    bool operator==(const RadioLinkSettings&) const = default;
};

// Positioning module environment, function code 0x3A, 8 payload bytes. Lengths are metres,
// carried as unsigned hundredths.
struct LocationSettings {
    uint8_t DwmMode = 2;            // 2 anchor, 1 tag
    uint8_t DwmAnchorLocation = 0;  // 0 FL, 1 FR, 2 BL, 3 BR, 4 ALT1, 5 ALT2
    float DwmWidth = 5.0f;
    float DwmLength = 5.0f;
    float DwmHeight = 0.0f;

    static constexpr std::size_t kPayloadLen = 8;
    std::vector<uint8_t> encode() const;
    static std::optional<LocationSettings> decode(std::span<const uint8_t> payload);
};

// Positioning module advanced settings, function code 0x3B, 17 payload bytes.
struct LocationSettings2 {
    uint8_t DwmAnchorEnable = 0x01;  // bit 0 FL, 1 FR, 2 BL, 3 BR, 4 ALT1, 5 ALT2
    uint8_t DwmRunMode = 0;          // 0 .. 2
    uint8_t DwmFilterMode = 0;       // 0 .. 10
    float DwmAntDelay = 309.20f;
    // The offsets only ever come from the module; their raw hundredths are kept so that
    // writing the settings back returns exactly the bytes the module reported.
    uint16_t DwmOffset_X_raw = 0, DwmOffset_Y_raw = 0, DwmOffset_Z_raw = 0;
    uint32_t DwmUartBaud = 500000;
    bool DwmEnableINS = false;
    bool DwmOutDist = false, DwmOutDist_D = false, DwmOutLoc = false, DwmOutLoc_D = false;

    float DwmOffset_X() const { return DwmOffset_X_raw / 100.0f; }
    float DwmOffset_Y() const { return DwmOffset_Y_raw / 100.0f; }
    float DwmOffset_Z() const { return DwmOffset_Z_raw / 100.0f; }

    static constexpr std::size_t kPayloadLen = 17;
    std::vector<uint8_t> encode() const;
    static std::optional<LocationSettings2> decode(std::span<const uint8_t> payload);
};

// A length in metres as unsigned hundredths; values outside 0 .. 655.35 are clamped so the
// module never receives a wrapped-around number.
uint16_t toHundredthsU16(float value);

// A baud text as the module stores it: a whole decimal number 0 .. 4294967295, blanks
// around it allowed. Anything else is refused.
std::optional<uint32_t> parseBaud(std::string_view text);

// The message shown for a baud text that is not a whole number.
std::string badBaudMessage(std::string_view text);

}  // namespace zyr
