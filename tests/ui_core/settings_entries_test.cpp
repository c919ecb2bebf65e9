// The one integer parser of the settings files and the typed reads built on it.
#include <gtest/gtest.h>

#include <map>

#include "ui/settings_entries.h"

namespace {

// Blanks, a tab or a carriage return around the number are accepted, but what remains must be one
// optional sign followed directly by digits, so "- 1" and "++1" give no value. The last two rows
// sit on the upper limit of long long: its largest value parses, and one more gives nullopt
// instead of a clamped or wrapped number.
TEST(SettingsEntries, IntegerParserTakesDecimalsOnly) {
    struct Case {
        const char* text;
        std::optional<long long> value;
    };
    const Case cases[] = {
        {"0", 0},
        {"42", 42},
        {" 42\t", 42},
        {"+7", 7},
        {"-12", -12},
        {"42\r", 42},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"12ab", std::nullopt},
        {"1.5", std::nullopt},
        {"0x10", std::nullopt},
        {"- 1", std::nullopt},
        {"++1", std::nullopt},
        {"9223372036854775807", 9223372036854775807LL},
        {"9223372036854775808", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(zyr::parseIniInteger(c.text), c.value) << '"' << c.text << '"';
}

TEST(SettingsEntries, TypedReadsFallBackOnMissingMalformedOrOutOfRange) {
    const std::map<std::string, std::string> file{{"n", "123"}, {"bad", "x1"}, {"big", "3000000000"},
                                                  {"on", "1"},  {"two", "2"},  {"off", "0"}};
    // Stands in for a settings file with the single section "S". Another section yields nullopt
    // even for a key that exists, which is how the "T" read reaches its default.
    const zyr::IniLookup lookup = [&](const std::string& section,
                                      const std::string& key) -> std::optional<std::string> {
        if (section != "S") return std::nullopt;
        const auto it = file.find(key);
        return it == file.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
    EXPECT_EQ(zyr::iniInt(lookup, "S", "n", -1), 123);
    EXPECT_EQ(zyr::iniInt(lookup, "S", "bad", -1), -1);
    EXPECT_EQ(zyr::iniInt(lookup, "S", "big", -1), -1);  // does not fit an int
    EXPECT_EQ(zyr::iniInt(lookup, "S", "missing", -1), -1);
    EXPECT_EQ(zyr::iniInt(lookup, "T", "n", -1), -1);
    EXPECT_TRUE(zyr::iniBool(lookup, "S", "on", false));
    EXPECT_TRUE(zyr::iniBool(lookup, "S", "two", false));  // any non-zero number
    EXPECT_FALSE(zyr::iniBool(lookup, "S", "off", true));
    // "bad" holds "x1", so the true here is the caller's default coming back, not a parsed value.
    EXPECT_TRUE(zyr::iniBool(lookup, "S", "bad", true));
    EXPECT_EQ(zyr::iniBoolEntry("S", "k", true), (zyr::IniEntry{"S", "k", "1"}));
    EXPECT_EQ(zyr::iniIntEntry("S", "k", -5), (zyr::IniEntry{"S", "k", "-5"}));
}

}  // namespace
