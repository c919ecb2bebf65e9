/*
 * Cuts incoming text at a fixed line width, carrying the open line's length from one call to the
 * next.
 */
#include "terminal/view_text_core.h"

namespace zyr::terminal {

std::vector<std::u16string_view> DisplayLineBreaker::split(std::u16string_view in) {
    std::vector<std::u16string_view> pieces;
    pieces.reserve(in.size() / static_cast<std::size_t>(width_) + 1);
    std::size_t start = 0;
    for (std::size_t i = 0; i < in.size(); ++i) {
        const char16_t c = in[i];
        if (c == u'\n' || c == u'\r') {
            column_ = 0;
            continue;
        }
        // Keep a surrogate pair on one line.
        const bool lowSurrogate = c >= 0xDC00 && c <= 0xDFFF;
        // With width 4 and column 3, "abc" becomes "a" and "bc", leaving column 2.
        if (column_ >= width_ && !lowSurrogate) {
            pieces.push_back(in.substr(start, i - start));
            start = i;
            column_ = 0;
        }
        ++column_;
    }
    // Added even when empty, so empty input still gives one piece.
    pieces.push_back(in.substr(start));
    return pieces;
}

}  // namespace zyr::terminal
