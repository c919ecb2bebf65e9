#include "view_text_core.h"

namespace zyr::terminal {

std::u16string DisplayLineBreaker::apply(std::u16string_view in) {
    std::u16string out;
    out.reserve(in.size() + in.size() / static_cast<std::size_t>(width_) + 1);
    for (std::size_t i = 0; i < in.size(); ++i) {
        const char16_t c = in[i];
        if (c == u'\n' || c == u'\r') {
            out += c;
            column_ = 0;
            continue;
        }
        // Keep a surrogate pair on one line.
        const bool lowSurrogate = c >= 0xDC00 && c <= 0xDFFF;
        if (column_ >= width_ && !lowSurrogate) {
            out += u'\n';
            column_ = 0;
        }
        out += c;
        ++column_;
    }
    return out;
}

}  // namespace zyr::terminal
