/*
 * Reads typed settings in layers: the lookup gives text, the parser accepts it whole or not at
 * all, and the int and bool readers turn a missing or rejected value into the caller's fallback.
 */
#include "ui/settings_entries.h"

#include <charconv>
#include <cstdint>
#include <string_view>

namespace zyr {

std::optional<long long> parseIniInteger(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    // std::from_chars accepts a minus sign but not a plus.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    long long n = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    // Parsing must consume the whole text: "12ab" stops at 'a' with n = 12 and is still rejected.
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return n;
}

std::optional<long long> iniInteger(const IniLookup& lookup, const std::string& section, const std::string& key) {
    const std::optional<std::string> v = lookup(section, key);
    if (!v) return std::nullopt;
    return parseIniInteger(*v);
}

int iniInt(const IniLookup& lookup, const std::string& section, const std::string& key, int fallback) {
    const std::optional<long long> n = iniInteger(lookup, section, key);
    // The range is checked before narrowing, so 3000000000 gives the fallback and not a wrapped
    // number.
    if (!n || *n < INT32_MIN || *n > INT32_MAX) return fallback;
    return static_cast<int>(*n);
}

bool iniBool(const IniLookup& lookup, const std::string& section, const std::string& key, bool fallback) {
    const std::optional<long long> n = iniInteger(lookup, section, key);
    return n ? *n != 0 : fallback;
}

}  // namespace zyr
