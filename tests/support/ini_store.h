// An INI file as a plain map, for the settings codecs' tests: read through an IniLookup,
// written from the entries a codec produces.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/settings_entries.h"

namespace zyr::test {

using Store = std::map<std::pair<std::string, std::string>, std::string>;

inline IniLookup lookupIn(const Store& store) {
    return [&store](const std::string& s, const std::string& k) -> std::optional<std::string> {
        const auto it = store.find({s, k});
        if (it == store.end()) return std::nullopt;
        return it->second;
    };
}

inline Store storeOf(const std::vector<IniEntry>& entries) {
    Store store;
    for (const IniEntry& e : entries) store[{e.section, e.key}] = e.value;
    return store;
}

}  // namespace zyr::test
