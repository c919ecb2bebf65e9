// The settings files as plain data: the pages turn a settings struct into the list of
// (section, key, value) entries to write, in file order, and read it back through a lookup,
// so the file layout is tested without widgets or a file library. Texts are UTF-8.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zyr::terminal {

struct IniEntry {
    std::string section;
    std::string key;
    std::string value;
    bool operator==(const IniEntry&) const = default;
};

// Value of a key, or nothing when the file or the key is missing.
using IniLookup = std::function<std::optional<std::string>(const std::string& section, const std::string& key)>;

// Typed reads with the conventions of every settings file: decimal numbers, 1/0 booleans
// (any non-zero number is true); a missing or malformed value gives `fallback`.
std::optional<long long> iniInteger(const IniLookup& lookup, const std::string& section, const std::string& key);
int iniInt(const IniLookup& lookup, const std::string& section, const std::string& key, int fallback);
bool iniBool(const IniLookup& lookup, const std::string& section, const std::string& key, bool fallback);

}  // namespace zyr::terminal
