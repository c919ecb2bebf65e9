#include "setup/pid_file_core.h"

#include <array>
#include <cmath>

#include "protocol/json_read.h"
#include "protocol/json_text.h"
#include "setup/setup_core.h"

namespace zyr::setup {

namespace {

// Term t of a table row has key kTerms[t], so this order must match the order of the values in a
// PidTable row. Writer and parser both index it.
constexpr std::array<const char*, 3> kTerms = {"p", "i", "d"};

// A whole number in [lo, hi], or nullopt.
std::optional<int> wholeIn(const nlohmann::json* v, int lo, int hi) {
    if (!v || !v->is_number()) return std::nullopt;
    const double x = v->get<double>();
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
    constexpr int kMaxDepth = 64;
    const JsonRead doc = readJson(json, kMaxDepth);
    if (!doc.ok) {
        error = "not JSON: " + doc.error;
        return std::nullopt;
    }
    const nlohmann::json* groups = jsonMember(doc.value, "groups");
    if (!groups || !groups->is_array()) {
        error = "no \"groups\" array";
        return std::nullopt;
    }
    PidTable table{};
    std::array<bool, kPidGroups> seen{};
    int entry = 0;
    for (const nlohmann::json& o : *groups) {
        ++entry;
        const auto g = wholeIn(jsonMember(o, "group"), 1, kPidGroups);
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
            const auto x = wholeIn(jsonMember(o, kTerms[t]), 0, kPidMax);
            if (!x) {
                error =
                    "group " + std::to_string(*g) + ": \"" + kTerms[t] + "\" must be a whole number from 0 to 65535";
                return std::nullopt;
            }
            row[t] = static_cast<uint16_t>(*x);
        }
    }
    for (int g = 0; g < kPidGroups; ++g) {
        if (!seen[static_cast<std::size_t>(g)]) {
            error = "group " + std::to_string(g + 1) + " is missing";
            return std::nullopt;
        }
    }
    return table;
}

}  // namespace zyr::setup
