/*
 * Reads JSON in one pass by recursive descent. value() looks at one character and hands over to
 * the reader for that kind, and containers call value() again for their contents. The readers
 * share the cursor pos_: each starts on the first character of its item and leaves the cursor just
 * past it. A false return passes straight up to run(), which adds the offset where the cursor
 * stopped.
 */
#include "route/json_value.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace zyr::route {

// Gives nullptr both for a missing key and for a value that is not an object. The pointer refers
// into the map, so it is valid only while that map exists and keeps the member. The map's
// transparent comparison allows the search without building a std::string.
const JsonValue* JsonValue::find(std::string_view key) const {
    if (!isObject()) return nullptr;
    const JsonMap& m = object();
    const auto it = m.find(key);
    return it == m.end() ? nullptr : &it->second;
}

namespace {

// Meant for one run() per instance, since the cursor is not reset. The text is only viewed, and
// must stay alive until run() returns.
class Parser {
public:
    Parser(std::string_view text, int maxDepth) : s_(text), maxDepth_(maxDepth) {}

    JsonParse run() {
        JsonParse out;
        skipSpace();
        // out.value may already hold something when this fails, for example true after a
        // misspelled word, so ok has to be tested before the value is used.
        if (!value(out.value, 0)) {
            out.error = error_ + " (offset " + std::to_string(pos_) + ")";
            return out;
        }
        skipSpace();
        // Only one value is allowed: "1 2" fails here with offset 2.
        if (pos_ != s_.size()) {
            out.error = "text after the value (offset " + std::to_string(pos_) + ")";
            return out;
        }
        out.ok = true;
        return out;
    }

private:
    // Returns false so that callers can report and leave in one statement. A later call replaces
    // the message, as the surrogate check in string() does with the one from hex4().
    bool fail(const char* why) {
        error_ = why;
        return false;
    }
    void skipSpace() {
        while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r'))
            ++pos_;
    }
    bool literal(std::string_view word) {
        // Near the end of the text substr gives a shorter piece, which simply compares unequal.
        // Letters that follow the word, as in "truex", are left for the caller to reject.
        if (s_.substr(pos_, word.size()) != word) return fail("unknown word");
        pos_ += word.size();
        return true;
    }

    bool value(JsonValue& out, int depth) {
        // The outermost value has depth 0 and each container adds 1. With a limit of 1, [[]] is
        // accepted, but [[1]] fails at the number, which has depth 2.
        if (depth > maxDepth_) return fail("nested too deeply");
        if (pos_ >= s_.size()) return fail("unexpected end");
        switch (s_[pos_]) {
            case '{':
                return object(out, depth);
            case '[':
                return array(out, depth);
            case '"': {
                std::string text;
                if (!string(text)) return false;
                out.v = std::move(text);
                return true;
            }
            case 't':
                out.v = true;
                return literal("true");
            case 'f':
                out.v = false;
                return literal("false");
            case 'n':
                out.v = nullptr;
                return literal("null");
            default:
                // Any other character ends up here too, and number() reports "expected a value"
                // when it finds no digit.
                return number(out);
        }
    }

    bool object(JsonValue& out, int depth) {
        auto map = std::make_shared<JsonMap>();
        ++pos_;
        skipSpace();
        // The empty object is handled before the loop, so inside the loop a comma must be followed
        // by another member and {"a":1,} is refused.
        if (pos_ < s_.size() && s_[pos_] == '}') {
            ++pos_;
            out.v = map;
            return true;
        }
        for (;;) {
            skipSpace();
            if (pos_ >= s_.size() || s_[pos_] != '"') return fail("expected a member name");
            std::string key;
            if (!string(key)) return false;
            skipSpace();
            if (pos_ >= s_.size() || s_[pos_] != ':') return fail("expected ':'");
            ++pos_;
            skipSpace();
            // Read into a local, so a member enters the map only once it is complete. A repeated
            // key overwrites the earlier one: {"a":1,"a":2} keeps 2.
            JsonValue v;
            if (!value(v, depth + 1)) return false;
            (*map)[std::move(key)] = std::move(v);
            skipSpace();
            if (pos_ < s_.size() && s_[pos_] == ',') {
                ++pos_;
                continue;
            }
            if (pos_ < s_.size() && s_[pos_] == '}') {
                ++pos_;
                out.v = map;
                return true;
            }
            return fail("expected ',' or '}'");
        }
    }

    bool array(JsonValue& out, int depth) {
        auto list = std::make_shared<JsonArray>();
        ++pos_;
        skipSpace();
        // As with objects, only an empty list may close here; in [1,] the bracket after the comma
        // reaches value() and fails.
        if (pos_ < s_.size() && s_[pos_] == ']') {
            ++pos_;
            out.v = list;
            return true;
        }
        for (;;) {
            skipSpace();
            JsonValue v;
            if (!value(v, depth + 1)) return false;
            list->push_back(std::move(v));
            skipSpace();
            if (pos_ < s_.size() && s_[pos_] == ',') {
                ++pos_;
                continue;
            }
            if (pos_ < s_.size() && s_[pos_] == ']') {
                ++pos_;
                out.v = list;
                return true;
            }
            return fail("expected ',' or ']'");
        }
    }

    // Expects a code point up to 0x10FFFF that is not a surrogate, which string() ensures. 0x20AC
    // takes the three-byte branch and gives E2 82 AC.
    static void putUtf8(std::string& out, unsigned cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    bool hex4(unsigned& out) {
        // Checked once for all four digits, so the loop can read without further tests.
        if (pos_ + 4 > s_.size()) return fail("short \\u escape");
        out = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = s_[pos_++];
            out <<= 4;
            if (c >= '0' && c <= '9')
                out |= static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f')
                out |= static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                out |= static_cast<unsigned>(c - 'A' + 10);
            else
                return fail("bad \\u escape");
        }
        return true;
    }
    // Appends the decoded text to out, so callers pass an empty string. Bytes from 0x80 up are
    // copied as they are, without a check that they form valid UTF-8.
    bool string(std::string& out) {
        ++pos_;  // the opening quote
        while (pos_ < s_.size()) {
            const char c = s_[pos_++];
            if (c == '"') return true;
            // The cast matters where char is signed: UTF-8 bytes would be negative there and be
            // taken for control characters.
            if (static_cast<unsigned char>(c) < 0x20) return fail("control character in a string");
            if (c != '\\') {
                out += c;
                continue;
            }
            // A backslash as the last character leaves the loop and is reported as an unterminated
            // string.
            if (pos_ >= s_.size()) break;
            const char e = s_[pos_++];
            switch (e) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    unsigned cp = 0;
                    if (!hex4(cp)) return false;
                    if (cp >= 0xD800 && cp < 0xDC00) {
                        unsigned low = 0;
                        if (s_.substr(pos_, 2) != "\\u") return fail("lone surrogate");
                        pos_ += 2;
                        if (!hex4(low) || low < 0xDC00 || low > 0xDFFF) return fail("lone surrogate");
                        // Joins ten bits from each half: D83D and DE00 give 0x10000 + 0xF400 +
                        // 0x200 = 0x1F600.
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    } else if (cp >= 0xDC00 && cp < 0xE000) {
                        return fail("lone surrogate");
                    }
                    putUtf8(out, cp);
                    break;
                }
                default:
                    return fail("bad escape");
            }
        }
        return fail("unterminated string");
    }
    // Walks over the JSON form first and converts afterwards, because from_chars alone would also
    // take words such as inf and nan. Digits are required on both sides of the point, so ".5" and
    // "1." fail.
    bool number(JsonValue& out) {
        const std::size_t start = pos_;
        if (pos_ < s_.size() && s_[pos_] == '-') ++pos_;
        auto digits = [&] {
            const std::size_t from = pos_;
            while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9') ++pos_;
            return pos_ > from;
        };
        if (!digits()) return fail("expected a value");
        if (pos_ < s_.size() && s_[pos_] == '.') {
            ++pos_;
            if (!digits()) return fail("bad number");
        }
        if (pos_ < s_.size() && (s_[pos_] == 'e' || s_[pos_] == 'E')) {
            ++pos_;
            if (pos_ < s_.size() && (s_[pos_] == '+' || s_[pos_] == '-')) ++pos_;
            if (!digits()) return fail("bad number");
        }
        // from_chars reads the C format whatever the process locale is.
        double d = 0.0;
        const char* first = s_.data() + start;
        const auto r = std::from_chars(first, s_.data() + pos_, d);
        // Catches values a double cannot hold, such as 1e999.
        if (r.ec != std::errc() || !std::isfinite(d)) return fail("number out of range");
        out.v = d;
        return true;
    }

    std::string_view s_;
    std::size_t pos_ = 0;
    int maxDepth_;
    std::string error_;
};

}  // namespace

// The result owns its strings and containers, so the text may be released after the call.
JsonParse parseJson(std::string_view text, int maxDepth) { return Parser(text, maxDepth).run(); }

}  // namespace zyr::route
