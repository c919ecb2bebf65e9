/*
 * Builds a JSON object as text, member by member. body_ holds the object without its closing
 * brace, which str() adds, so members can still be added after it was read.
 */
#include "protocol/json_text.h"

#include <cmath>
#include <cstdio>

namespace zyr {

std::string jsonQuoted(std::string_view text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char esc[8];
                    std::snprintf(esc, sizeof esc, "\\u%04x", c);
                    out += esc;
                } else {
                    out += static_cast<char>(c);  // UTF-8 passes as it is
                }
        }
    }
    return out + "\"";
}

void JsonObject::key(std::string_view k) {
    // An empty body means this is the first member, which opens the object; later ones get a
    // comma. Keys are not checked for duplicates.
    body_ += body_.empty() ? "{" : ",";
    body_ += jsonQuoted(k);
    body_ += ':';
}

JsonObject& JsonObject::add(std::string_view k, std::string_view text) {
    key(k);
    body_ += jsonQuoted(text);
    return *this;
}

JsonObject& JsonObject::add(std::string_view k, int64_t value) {
    key(k);
    body_ += std::to_string(value);
    return *this;
}

JsonObject& JsonObject::add(std::string_view k, double value, int digits) {
    key(k);
    // JSON has no notation for infinity or NaN.
    if (!std::isfinite(value)) {
        body_ += "null";
        return *this;
    }
    char text[40];
    // digits counts significant digits, not decimals: with 7, 1234567.8 is written as 1234568.
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    body_ += text;
    return *this;
}

JsonObject& JsonObject::add(std::string_view k, bool value) {
    key(k);
    body_ += value ? "true" : "false";
    return *this;
}

JsonObject& JsonObject::addRaw(std::string_view k, std::string_view json) {
    // The text is inserted unquoted and unchecked, so the caller must pass valid JSON.
    key(k);
    body_ += json;
    return *this;
}

}  // namespace zyr
