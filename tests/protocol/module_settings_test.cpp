// Settings frames of the radio link and positioning modules, in both directions.
#include <gtest/gtest.h>

#include <optional>

#include "protocol/frame.h"
#include "protocol/module_settings.h"
#include "recording_hooks.h"

using namespace zyr;
using zyr::test::hex;

TEST(ModuleSettings, RadioLinkDefaultsMakeTheKnownFrame) {
    RadioLinkSettings s;
    // The default baud rate is visible as 00 07 A1 20, which is 500000.
    EXPECT_EQ(buildHostFrame(host::RADIOLINK_SET, s.encode()),
              hex("AA AF 40 0F 01 00 00 07 A1 20 00 01 00 58 01 00 58 50 0F 82"));
    s.RLink_UartBaud = 115200;
    const auto enc = s.encode();
    // 115200 is 0x0001C200, four big-endian bytes from payload offset 2.
    EXPECT_EQ(std::vector<uint8_t>(enc.begin() + 2, enc.begin() + 6), hex("00 01 C2 00"));
    auto back = RadioLinkSettings::decode(s.encode());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, s);
    // Three bytes cannot fill the 15-byte payload, so decode returns an empty optional rather than
    // partly filled settings.
    EXPECT_FALSE(RadioLinkSettings::decode(hex("01 02 03")));
}

TEST(ModuleSettings, PositioningFrames) {
    LocationSettings env;
    env.DwmMode = 2;
    env.DwmAnchorLocation = 1;
    env.DwmHeight = 1.2f;
    // The height goes out in hundredths: 1.2 becomes 120, or 00 78.
    EXPECT_EQ(env.encode(), hex("02 01 01 F4 01 F4 00 78"));

    LocationSettings2 adv;
    auto p = adv.encode();
    ASSERT_EQ(p.size(), 17u);
    EXPECT_EQ(std::vector<uint8_t>(p.begin() + 3, p.begin() + 5), hex("78 C8"));          // 309.20
    EXPECT_EQ(std::vector<uint8_t>(p.begin() + 11, p.begin() + 15), hex("00 07 A1 20"));  // 500000
    EXPECT_EQ(p[16], 0x01);  // no report selected: distances
    // Offsets travel back exactly as the module sent them.
    auto read = LocationSettings2::decode(hex("3F 01 02 78C8 FF6A 0001 0002 0001C200 00 0C"));
    ASSERT_TRUE(read);
    // 0xFF6A is read unsigned, 65386 / 100 = 653.86; a signed reading would give -1.50.
    EXPECT_FLOAT_EQ(read->DwmOffset_X(), 653.86f);
    auto again = read->encode();
    EXPECT_EQ(std::vector<uint8_t>(again.begin() + 5, again.begin() + 7), hex("FF 6A"));
    EXPECT_EQ(again[16], 0x0C);
    // Out-of-range lengths are clamped instead of wrapping.
    for (auto [delay, bytes] : {std::pair{700.0f, "FF FF"}, std::pair{-3.0f, "00 00"}}) {
        // 700.0 would be 70000 hundredths, above the 65535 that two bytes hold, so it is sent as
        // FF FF; wrapping would have sent 70000 - 65536 = 4464. Negative values stop at 0.
        adv.DwmAntDelay = delay;
        const auto q = adv.encode();
        EXPECT_EQ(std::vector<uint8_t>(q.begin() + 3, q.begin() + 5), hex(bytes)) << delay;
    }
}

TEST(ModuleSettings, BaudTextIsAWholeNumberOnly) {
    struct Case {
        const char* text;
        std::optional<uint32_t> value;
    };
    const Case cases[] = {
        {"500000", 500000u}, {" 9600 ", 9600u}, {"+115200", 115200u}, {"4294967295", 4294967295u},
        {"4294967296", {}},  {"", {}},          {"  ", {}},           {"115200a", {}},
        {"-1", {}},          {"1e5", {}},       {"12.5", {}},         {"0", 0u},
    };
    // Surrounding blanks and a leading plus are accepted, and 4294967295 is the largest value that
    // fits. An empty optional means rejected text, which keeps it distinct from a valid 0.
    for (const Case& c : cases) EXPECT_EQ(parseBaud(c.text), c.value) << '"' << c.text << '"';
}
