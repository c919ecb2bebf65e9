// What a HEX send box puts on the wire for the texts users type.
#include <gtest/gtest.h>

#include <string>

#include "link/hex_text.h"

namespace {

struct HexCase {
    const char* text;
    std::string bytes;
};

class HexStrToStrTable : public ::testing::TestWithParam<HexCase> {};

TEST_P(HexStrToStrTable, GivesTheBytes) {
    const HexCase& c = GetParam();
    EXPECT_EQ(zyr::HexStrToStr(c.text), c.bytes) << "text: " << c.text;
}

INSTANTIATE_TEST_SUITE_P(Texts, HexStrToStrTable,
                         ::testing::Values(HexCase{"aa af 02 01 a0 4c", std::string("\xAA\xAF\x02\x01\xA0\x4C")},
                                           HexCase{"AAAF", "\xAA\xAF"}, HexCase{"AA-AF", "\xAA\xAF"},
                                           HexCase{"AA\r\nAF", "\xAA\xAF"},
                                           HexCase{"ABC", "\xAB\x0C"},  // a digit left over is a value of its own
                                           HexCase{"A B", "\x0A\x0B"},  // so is a digit before a separator
                                           HexCase{"1G2", "\x01\x02"},  // the character after a lone digit goes with it
                                           HexCase{"xyz ghij", ""},     // letters only: nothing, not an error
                                           HexCase{"", ""}, HexCase{"00 00", std::string("\x00\x00", 2)}));

}  // namespace
