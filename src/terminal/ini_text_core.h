// Multi-line text in one INI value. A profile value holds a single line and loses spaces
// at its ends, so a send box's text is stored escaped:
//   line break -> \n     backslash -> \\     tab -> \t
//   a space at the very start or end of the value -> \s
// Any other backslash sequence reads back unchanged, so values written by hand or by older
// versions (a path like C:\data) survive a read.
#pragma once

#include <string>
#include <string_view>

namespace zyr::terminal {

// `text` uses '\n' between lines (a lone '\r' or "\r\n" counts as one line break too).
std::string encodeIniText(std::string_view text);
// The reverse: lines separated by '\n'.
std::string decodeIniText(std::string_view value);

}  // namespace zyr::terminal
