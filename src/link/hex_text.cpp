/*
 * Scans the text once, skipping to the next hex digit and emitting one byte for it, paired with
 * its neighbour where that is a digit too.
 */
#include "link/hex_text.h"

namespace zyr {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::string HexStrToStr(std::string_view s) {
    std::string out;
    out.reserve(s.size() / 2);
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && hexValue(s[i]) < 0) ++i;
        if (i >= s.size()) break;
        int value = hexValue(s[i]);
        // For "AF", 10 * 16 + 15 = 175; a last digit without a neighbour keeps its own value.
        if (i + 1 < s.size() && hexValue(s[i + 1]) >= 0) value = value * 16 + hexValue(s[i + 1]);
        out.push_back(static_cast<char>(value));
        i += 2;
    }
    return out;
}

}  // namespace zyr
