/*
 * Writes the PID table as JSON text and reads it back, refusing input that is malformed or
 * incomplete. Reading has two stages: a small recursive-descent parser turns the text into a tree
 * of Value nodes, then parsePidTableJson walks that tree and checks groups and terms against their
 * ranges. Syntax failures travel up as false, with the reason and byte position kept inside the
 * Reader, while table failures are worded by group or entry. A Reader holds one position that
 * moves forward, so it serves one document only. No table is returned when just part of it is
 * good.
 */
#include "setup/pid_file_core.h"

#include <array>
#include <charconv>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "protocol/json_text.h"
#include "setup/setup_core.h"

namespace zyr::setup {

namespace {

// Term t of a table row has key kTerms[t], so this order must match the order of the values in a
// PidTable row. Writer and parser both index it.
constexpr std::array<const char*, 3> kTerms = {"p", "i", "d"};

// A JSON value as far as the table needs it: numbers, strings, arrays and objects (with
// true, false and null accepted and kept as their kind).
struct Value {
    enum class Kind { Null, Bool, Number, String, Array, Object } kind = Kind::Null;
    double number = 0;
    std::string text;
    std::vector<Value> items;
    // An object's members: keys[i] names values[i].
    std::vector<std::string> keys;
    std::vector<Value> values;

    // Linear search returning the first match, so with a duplicate key the earlier member wins.
    // The pointer refers into values and is good only as long as this Value is unchanged.
    const Value* member(std::string_view key) const {
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (keys[i] == key) return &values[i];
        return nullptr;
    }
};

// Strict JSON (RFC 8259) reader with a nesting limit.
class Reader {
public:
    // Keeps a view, not a copy: the text must outlive the Reader.
    explicit Reader(std::string_view s) : s_(s) {}

    // The root value sits at depth 0. Blanks are allowed on both sides, but any other byte left
    // over is an error, so two documents in a row are refused.
    bool document(Value& v) {
        space();
        if (!value(v, 0)) return false;
        space();
        if (pos_ != s_.size()) return fail("garbage after the document");
        return true;
    }
    std::string error() const { return error_ + " at byte " + std::to_string(pos_); }

private:
    static constexpr int kMaxDepth = 64;

    // The first reason wins and the result is false, so callers can write return fail(...) and
    // outer levels cannot overwrite the innermost message.
    bool fail(const char* why) {
        if (error_.empty()) error_ = why;
        return false;
    }
    void space() {
        while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r'))
            ++pos_;
    }
    bool literal(std::string_view word) {
        if (s_.substr(pos_, word.size()) != word) return fail("unknown word");
        pos_ += word.size();
        return true;
    }
    bool value(Value& v, int depth) {
        // object and array call back into value with depth + 1, so this bounds the stack used by
        // deeply nested input: depth 64 is read, 65 is refused.
        if (depth > kMaxDepth) return fail("nested too deeply");
        if (pos_ >= s_.size()) return fail("unexpected end");
        switch (s_[pos_]) {
            case '{':
                return object(v, depth);
            case '[':
                return array(v, depth);
            case '"':
                v.kind = Value::Kind::String;
                return string(v.text);
            case 't':
                v.kind = Value::Kind::Bool;
                return literal("true");
            case 'f':
                v.kind = Value::Kind::Bool;
                return literal("false");
            case 'n':
                v.kind = Value::Kind::Null;
                return literal("null");
            default:
                v.kind = Value::Kind::Number;
                return number(v.number);
        }
    }
    bool object(Value& v, int depth) {
        v.kind = Value::Kind::Object;
        ++pos_;
        space();
        if (pos_ < s_.size() && s_[pos_] == '}') return ++pos_, true;
        // After a comma the loop demands another key, so a trailing comma as in {"a":1,} fails
        // with "expected a key".
        for (;;) {
            space();
            std::string key;
            if (pos_ >= s_.size() || s_[pos_] != '"') return fail("expected a key");
            if (!string(key)) return false;
            space();
            if (pos_ >= s_.size() || s_[pos_] != ':') return fail("expected ':'");
            ++pos_;
            space();
            Value member;
            if (!value(member, depth + 1)) return false;
            v.keys.push_back(std::move(key));
            v.values.push_back(std::move(member));
            space();
            if (pos_ < s_.size() && s_[pos_] == ',') {
                ++pos_;
                continue;
            }
            if (pos_ < s_.size() && s_[pos_] == '}') return ++pos_, true;
            return fail("expected ',' or '}'");
        }
    }
    bool array(Value& v, int depth) {
        v.kind = Value::Kind::Array;
        ++pos_;
        space();
        if (pos_ < s_.size() && s_[pos_] == ']') return ++pos_, true;
        for (;;) {
            space();
            Value item;
            if (!value(item, depth + 1)) return false;
            v.items.push_back(std::move(item));
            space();
            if (pos_ < s_.size() && s_[pos_] == ',') {
                ++pos_;
                continue;
            }
            if (pos_ < s_.size() && s_[pos_] == ']') return ++pos_, true;
            return fail("expected ',' or ']'");
        }
    }
    // Encodes one code point in one to four UTF-8 bytes, with six payload bits in each
    // continuation byte. For example 0x901F gives 0xE0 | 9, 0x80 | 0 and 0x80 | 0x1F, that is E9
    // 80 9F.
    static void putUtf8(std::string& out, uint32_t cp) {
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
    bool hex4(uint32_t& cp) {
        if (pos_ + 4 > s_.size()) return fail("short \\u escape");
        cp = 0;
        const auto r = std::from_chars(s_.data() + pos_, s_.data() + pos_ + 4, cp, 16);
        if (r.ptr != s_.data() + pos_ + 4) return fail("bad \\u escape");
        pos_ += 4;
        return true;
    }
    // Expects pos_ on the opening quote and leaves it after the closing one. Text is appended to
    // out, so the callers pass an empty string.
    bool string(std::string& out) {
        ++pos_;  // the opening quote
        while (pos_ < s_.size()) {
            // Unsigned, so that UTF-8 bytes from 0x80 up do not look negative and fail the control
            // character test below.
            const auto c = static_cast<unsigned char>(s_[pos_++]);
            if (c == '"') return true;
            if (c < 0x20) return fail("control character in a string");
            if (c != '\\') {
                out += static_cast<char>(c);
                continue;
            }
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
                    uint32_t cp = 0;
                    if (!hex4(cp)) return false;
                    if (cp >= 0xD800 && cp < 0xDC00 && s_.substr(pos_, 2) == "\\u") {
                        pos_ += 2;
                        uint32_t lo = 0;
                        if (!hex4(lo)) return false;
                        if (lo < 0xDC00 || lo > 0xDFFF) return fail("bad surrogate pair");
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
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
    bool number(double& out) {
        // JSON's grammar: -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
        const std::size_t start = pos_;
        auto digits = [&] {
            const std::size_t from = pos_;
            while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9') ++pos_;
            return pos_ > from;
        };
        if (pos_ < s_.size() && s_[pos_] == '-') ++pos_;
        // A leading zero stands alone: for 01 the 0 is the whole number and the 1 is then refused
        // by the caller.
        if (pos_ < s_.size() && s_[pos_] == '0')
            ++pos_;
        else if (!digits())
            return fail("unexpected character");
        if (pos_ < s_.size() && s_[pos_] == '.') {
            ++pos_;
            if (!digits()) return fail("bad number");
        }
        if (pos_ < s_.size() && (s_[pos_] == 'e' || s_[pos_] == 'E')) {
            ++pos_;
            if (pos_ < s_.size() && (s_[pos_] == '+' || s_[pos_] == '-')) ++pos_;
            if (!digits()) return fail("bad number");
        }
        // The grammar check comes first because from_chars alone would also take forms such as inf
        // or nan, which JSON lacks. The conversion does not depend on the locale.
        const auto r = std::from_chars(s_.data() + start, s_.data() + pos_, out);
        if (r.ec != std::errc()) return fail("number out of range");
        return true;
    }

    std::string_view s_;
    std::size_t pos_ = 0;
    std::string error_;
};

// A whole number in [lo, hi], or nullopt.
std::optional<int> wholeIn(const Value* v, int lo, int hi) {
    if (!v || v->kind != Value::Kind::Number) return std::nullopt;
    const double x = v->number;
    // The range test must precede the cast, since converting a double outside int's range is
    // undefined. 20.0 and 2e1 pass as 20, 20.5 fails.
    if (x != std::floor(x) || x < lo || x > hi) return std::nullopt;
    return static_cast<int>(x);
}

}  // namespace

std::string pidTableJson(const PidTable& table) {
    // One group per line, keys in reading order.
    std::string out = "{\n  \"groups\": [\n";
    for (int g = 0; g < kPidGroups; ++g) {
        const auto& row = table[static_cast<std::size_t>(g)];
        out += "    {\"group\":" + std::to_string(g + 1) + ",\"name\":" + jsonQuoted(pidGroupName(g + 1));
        for (std::size_t t = 0; t < 3; ++t) out += ",\"" + std::string(kTerms[t]) + "\":" + std::to_string(row[t]);
        out += g < kPidGroups - 1 ? "},\n" : "}\n";
    }
    return out + "  ]\n}\n";
}

std::optional<PidTable> parsePidTableJson(std::string_view json, std::string& error) {
    Value doc;
    Reader reader(json);
    if (!reader.document(doc)) {
        error = "not JSON: " + reader.error();
        return std::nullopt;
    }
    const Value* groups = doc.kind == Value::Kind::Object ? doc.member("groups") : nullptr;
    if (!groups || groups->kind != Value::Kind::Array) {
        error = "no \"groups\" array";
        return std::nullopt;
    }
    PidTable table{};
    // Needed because a row of zeros is a legal table row, so table itself cannot tell which groups
    // were read.
    std::array<bool, kPidGroups> seen{};
    int entry = 0;
    for (const Value& o : groups->items) {
        ++entry;
        const auto g = o.kind == Value::Kind::Object ? wholeIn(o.member("group"), 1, kPidGroups) : std::nullopt;
        if (!g) {
            error = "entry " + std::to_string(entry) + ": \"group\" must be a whole number from 1 to 18";
            return std::nullopt;
        }
        auto& row = table[static_cast<std::size_t>(*g - 1)];
        if (seen[static_cast<std::size_t>(*g - 1)]) {
            error = "group " + std::to_string(*g) + " appears twice";
            return std::nullopt;
        }
        seen[static_cast<std::size_t>(*g - 1)] = true;
        for (std::size_t t = 0; t < 3; ++t) {
            // wholeIn gives nullopt for an absent key as well, so each of the three terms is
            // required.
            const auto x = wholeIn(o.member(kTerms[t]), 0, kPidMax);
            if (!x) {
                error =
                    "group " + std::to_string(*g) + ": \"" + kTerms[t] + "\" must be a whole number from 0 to 65535";
                return std::nullopt;
            }
            row[t] = static_cast<uint16_t>(*x);
        }
    }
    // Duplicates and out-of-range numbers are already refused, so a gap here means fewer than 18
    // entries; the lowest missing group is reported.
    for (int g = 0; g < kPidGroups; ++g) {
        if (!seen[static_cast<std::size_t>(g)]) {
            error = "group " + std::to_string(g + 1) + " is missing";
            return std::nullopt;
        }
    }
    return table;
}

}  // namespace zyr::setup
