// A small JSON reader for the route files: objects, arrays, strings (with \u escapes),
// numbers, true, false and null. Nesting is limited so hostile input cannot exhaust the
// stack; errors carry the byte offset.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zyr::route {

struct JsonValue;
using JsonArray = std::vector<JsonValue>;
using JsonMap = std::map<std::string, JsonValue, std::less<>>;

struct JsonValue {
    std::variant<std::nullptr_t, bool, double, std::string, std::shared_ptr<JsonArray>, std::shared_ptr<JsonMap>> v;

    bool isNumber() const { return std::holds_alternative<double>(v); }
    bool isString() const { return std::holds_alternative<std::string>(v); }
    bool isArray() const { return std::holds_alternative<std::shared_ptr<JsonArray>>(v); }
    bool isObject() const { return std::holds_alternative<std::shared_ptr<JsonMap>>(v); }
    double number() const { return std::get<double>(v); }
    const std::string& string() const { return std::get<std::string>(v); }
    const JsonArray& array() const { return *std::get<std::shared_ptr<JsonArray>>(v); }
    const JsonMap& object() const { return *std::get<std::shared_ptr<JsonMap>>(v); }
    // A member of an object, or nullptr.
    const JsonValue* find(std::string_view key) const;
};

struct JsonParse {
    bool ok = false;
    JsonValue value;
    std::string error;  // with the byte offset where it was found
};

JsonParse parseJson(std::string_view text, int maxDepth = 32);

}  // namespace zyr::route
