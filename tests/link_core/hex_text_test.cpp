#include <gtest/gtest.h>

#include "link/hex_text.h"

namespace {

struct Case {
    const char* text;
    std::string bytes;
};

class HexStrToStrTest : public ::testing::TestWithParam<Case> {};

TEST_P(HexStrToStrTest, ConvertsAsTheTerminalSends) {
    EXPECT_EQ(zyr::HexStrToStr(GetParam().text), GetParam().bytes) << '"' << GetParam().text << '"';
}

using namespace std::string_literals;

INSTANTIATE_TEST_SUITE_P(Texts, HexStrToStrTest,
                         ::testing::Values(Case{"AA AF 01", "\xAA\xAF\x01"s}, Case{"AAAF01", "\xAA\xAF\x01"s},
                                           Case{"aa af 02 01 a0 4c", "\xAA\xAF\x02\x01\xA0\x4C"s},
                                           // separators of any kind are skipped
                                           Case{"AAAF", "\xAA\xAF"s}, Case{"AA-AF", "\xAA\xAF"s},
                                           Case{"AA\r\nAF", "\xAA\xAF"s}, Case{"AA,AF", "\xAA\xAF"s},
                                           // a lone digit is a value of its own; the character after it goes with it
                                           Case{"A B", "\x0A\x0B"s}, Case{"ABC", "\xAB\x0C"s}, Case{"1G2", "\x01\x02"s},
                                           Case{"F", "\x0F"s}, Case{"00", "\x00"s},
                                           // nothing to convert
                                           Case{"", ""s}, Case{"xyz GHIJ", ""s}));

}  // namespace
