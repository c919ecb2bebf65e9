// The settings files as plain data: a page turns its settings struct into the list of
// (section, key, value) entries to write, in file order, and reads it back through a
// lookup, so every file layout is tested without widgets or a file library. Texts are UTF-8.
// IniFile (ini_file.h) is the one place that turns entries into a file and back.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zyr {

struct IniEntry {
    std::string section;
    std::string key;
    std::string value;
    bool operator==(const IniEntry&) const = default;
};

// Value of a key, or nothing when the file or the key is missing.
using IniLookup = std::function<std::optional<std::string>(const std::string& section, const std::string& key)>;

// The one integer parser of every settings file: decimal, optional sign, blanks around it
// ignored. Nothing for anything else (empty, "12ab", "1.5", out of the 64-bit range).
std::optional<long long> parseIniInteger(std::string_view text);

// Typed reads with the conventions of every settings file: decimal numbers, 1/0 booleans
// (any non-zero number is true); a missing or malformed value gives `fallback`.
std::optional<long long> iniInteger(const IniLookup& lookup, const std::string& section, const std::string& key);
int iniInt(const IniLookup& lookup, const std::string& section, const std::string& key, int fallback);
bool iniBool(const IniLookup& lookup, const std::string& section, const std::string& key, bool fallback);

// Entry builders in the file's conventions.
inline IniEntry iniIntEntry(std::string section, std::string key, long long value) {
    return {std::move(section), std::move(key), std::to_string(value)};
}
inline IniEntry iniBoolEntry(std::string section, std::string key, bool value) {
    return {std::move(section), std::move(key), value ? "1" : "0"};
}

}  // namespace zyr
