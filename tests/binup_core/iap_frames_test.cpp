// Upgrade frames byte for byte, and the frame lengths of the link kinds.
#include <gtest/gtest.h>

#include <numeric>

#include "binup/iap_frames.h"

using namespace zyr::binup;
using Bytes = std::vector<uint8_t>;

// Checks the upgrade frames byte by byte: two fixed start bytes, a command code, the payload
// length, the payload, and a last byte that is the sum of the bytes before it, cut to eight bits.
// Then it checks how a link kind leads to a total frame length, how many image bytes fit in such a
// frame, and how many frames an image needs.
TEST(IapFrames, RestartEraseAndFinishBytes) {
    EXPECT_EQ(buildRestartFrame(), (Bytes{0xAA, 0xAF, 0xF0, 0x02, 0xAA, 0xA0, 0x95}));
    EXPECT_EQ(buildEraseFrame(), (Bytes{0xAA, 0xAF, 0xF0, 0x02, 0xAA, 0xA2, 0x97}));
    EXPECT_EQ(buildFinishFrame(53876, 0xDEC6),
              (Bytes{0xAA, 0xAF, 0xF0, 0x08, 0xAA, 0xAF, 0x00, 0x00, 0xD2, 0x74, 0xDE, 0xC6, 0x94}));
}

TEST(IapFrames, ImageFrameCarriesNumberAndBytes) {
    Bytes body(253);
    std::iota(body.begin(), body.end(), uint8_t{0});
    // One byte is the smallest block and 253 the largest: with the two number bytes it gives 255,
    // the highest value the length byte can hold.
    for (const std::size_t n : {std::size_t{1}, std::size_t{43}, std::size_t{253}}) {
        const Bytes f = buildImageFrame(0x1234, std::span(body).first(n));
        ASSERT_EQ(f.size(), n + 7);
        EXPECT_EQ(f[2], 0xF1);
        EXPECT_EQ(f[3], n + 2);
        EXPECT_EQ(f[4], 0x12);
        EXPECT_EQ(f[5], 0x34);
        EXPECT_TRUE(std::equal(body.begin(), body.begin() + static_cast<long>(n), f.begin() + 6));
        EXPECT_EQ(f.back(), static_cast<uint8_t>(std::accumulate(f.begin(), f.end() - 1, 0u)));
    }
}

TEST(IapFrames, FrameLengthOfEachLinkKind) {
    struct Case {
        int item, custom;
        std::optional<int> total;
    };
    // Only kCustom uses the second number, and it accepts 10 to 260; the values just outside, 9
    // and 261, are refused.
    const Case cases[] = {
        {kNrf24, 0, 32},
        {kWireless, 0, 50},
        {kUsbHid, 0, 50},
        {kWired, 0, 256},
        {kCustom, 100, 100},
        {kCustom, 10, 10},
        {kCustom, 260, 260},
        {kCustom, 261, std::nullopt},
        {kCustom, 9, std::nullopt},
        {kCustom, 4096, std::nullopt},
        {5, 0, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(frameTotalFor(c.item, c.custom), c.total) << c.item << "/" << c.custom;
    // Seven bytes of each frame are not image data, so 50 leaves 43 and the longest frame, 260,
    // leaves 253.
    EXPECT_EQ(imageBytesPerFrame(50), 43);
    EXPECT_EQ(imageBytesPerFrame(kMaxFrameLen), kMaxImageBytesPerFrame);
}

TEST(IapFrames, FrameCount) {
    // Division rounds up: 1252 frames of 43 bytes carry 53836 bytes, and the 40 left need frame
    // 1253. An exact multiple adds no empty frame.
    EXPECT_EQ(frameCount(53876, 43), 1253);
    EXPECT_EQ(frameCount(53876, 249), 217);
    EXPECT_EQ(frameCount(43 * 10, 43), 10);
    EXPECT_EQ(frameCount(1, 43), 1);
    EXPECT_EQ(frameCount(0, 43), 0);
}
