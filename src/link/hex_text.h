// Hexadecimal text to bytes, as the terminal's HEX boxes send it.
#pragma once

#include <string>
#include <string_view>

namespace zyr {

// Turns a text of hexadecimal digits into the bytes they denote. Characters that are not hex
// digits separate values and are skipped; a digit not followed by another digit is a value
// on its own (0..15), and the character after it is skipped with it. "AA AF 01", "AAAF01"
// give AA AF 01; "A B" gives 0A 0B; "ABC" gives AB 0C; "1G2" gives 01 02.
std::string HexStrToStr(std::string_view s);

}  // namespace zyr
