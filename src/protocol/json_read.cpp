#include "protocol/json_read.h"

namespace zyr {

namespace {

// The offset of the bracket that opens one level more than `maxDepth` allows, or npos.
// Brackets inside strings do not count.
std::size_t tooDeepAt(std::string_view text, int maxDepth) {
    int depth = -1;  // the outermost value is level 0
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string_view::npos;
}

// nlohmann's message without its "[json.exception...] parse error at line 1, column 5: "
// prefix; the byte offset is said our way instead.
std::string reason(const nlohmann::json::exception& e) {
    std::string_view what = e.what();
    if (const auto at = what.find("parse error"); at != std::string_view::npos) {
        what.remove_prefix(at);
        if (const auto colon = what.find(": "); colon != std::string_view::npos) what.remove_prefix(colon + 2);
    } else if (const auto close = what.find("] "); close != std::string_view::npos) {
        what.remove_prefix(close + 2);
    }
    return std::string(what);
}

}  // namespace

JsonRead readJson(std::string_view text, int maxDepth) {
    JsonRead out;
    if (const std::size_t at = tooDeepAt(text, maxDepth); at != std::string_view::npos) {
        out.error = "nested too deeply at byte " + std::to_string(at);
        return out;
    }
    try {
        out.value = nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/true,
                                          /*ignore_comments=*/false);
        out.ok = true;
    } catch (const nlohmann::json::parse_error& e) {
        // e.byte counts the characters read, the one at fault included.
        out.error = reason(e) + " at byte " + std::to_string(e.byte > 0 ? e.byte - 1 : 0);
    } catch (const nlohmann::json::exception& e) {
        out.error = reason(e);  // a number too large for a double
    }
    return out;
}

const nlohmann::json* jsonMember(const nlohmann::json& value, std::string_view key) {
    if (!value.is_object()) return nullptr;
    const auto it = value.find(std::string(key));
    return it == value.end() ? nullptr : &*it;
}

}  // namespace zyr
