/*
 * Escapes line breaks, tabs, backslashes and outer spaces so that a text of several lines fits one
 * INI value, and undoes this on reading. The escaped characters are ASCII bytes, which do not
 * occur inside a UTF-8 sequence, so going byte by byte is enough.
 */
#include "terminal/ini_text_core.h"

namespace zyr::terminal {

std::string encodeIniText(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
            case '\r':
                if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
                out += "\\n";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case ' ':
                // A text of one space is start and end at once and gives a single \s.
                out += (i == 0 || i + 1 == text.size()) ? "\\s" : " ";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string decodeIniText(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        // A lone backslash at the end is copied as it is, which also keeps value[i + 1] in range.
        if (c != '\\' || i + 1 == value.size()) {
            out += c;
            continue;
        }
        switch (value[i + 1]) {
            case 'n':
                out += '\n';
                break;
            case '\\':
                out += '\\';
                break;
            case 't':
                out += '\t';
                break;
            case 's':
                out += ' ';
                break;
            // For C:\data the backslash is copied and continue skips the ++i below, so the d is
            // read next.
            default:
                out += c;
                continue;  // not an escape: keep the backslash, read on
        }
        ++i;
    }
    return out;
}

}  // namespace zyr::terminal
