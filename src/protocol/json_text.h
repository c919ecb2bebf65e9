// A small writer of one-line JSON objects (the records zyrgs-cli prints) and the one JSON
// string quoting of every file the programs write.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zyr {

class JsonObject {
public:
    JsonObject& add(std::string_view key, std::string_view text);
    JsonObject& add(std::string_view key, const char* text) { return add(key, std::string_view(text)); }
    JsonObject& add(std::string_view key, int64_t value);
    JsonObject& add(std::string_view key, int value) { return add(key, static_cast<int64_t>(value)); }
    JsonObject& add(std::string_view key, uint64_t value) { return add(key, static_cast<int64_t>(value)); }
    JsonObject& add(std::string_view key, double value, int digits = 7);
    JsonObject& add(std::string_view key, bool value);
    // A value already in JSON (an object or array).
    JsonObject& addRaw(std::string_view key, std::string_view json);
    std::string str() const { return body_.empty() ? "{}" : body_ + "}"; }

private:
    void key(std::string_view k);
    std::string body_;
};

std::string jsonQuoted(std::string_view text);

}  // namespace zyr
