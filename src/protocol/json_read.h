// The one JSON reader of the programs' files (the PID table, route files): strict JSON
// (RFC 8259) by nlohmann's parser, with a nesting limit checked before parsing, so hostile
// input can neither exhaust the stack nor build a deep tree.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace zyr {

struct JsonRead {
    bool ok = false;
    nlohmann::json value;
    // Why the text is not JSON, ending in " at byte N" (N counted from 0) where the reader
    // knows the place: "nested too deeply at byte 74".
    std::string error;
};

// `maxDepth`: how many arrays or objects may stand inside the outermost one.
JsonRead readJson(std::string_view text, int maxDepth);

// The member `key` of an object, or nullptr (also when `value` is no object).
const nlohmann::json* jsonMember(const nlohmann::json& value, std::string_view key);

}  // namespace zyr
