/*
 * Checks the RX1 settings in both directions: readRx1Settings builds a settings object from
 * section and key lookups, and rx1SettingsEntries turns one into an ordered list of text entries.
 * Each direction is tested alone, then the written entries go through a Store and must read back
 * equal.
 */
#include <gtest/gtest.h>

#include "ini_store.h"
#include "terminal/rx1_settings_core.h"

using namespace zyr::terminal;
using namespace zyr::test;
using zyr::IniEntry;

namespace {

TEST(Rx1Settings, MissingFileGivesTheDefaults) {
    const Store empty;
    const Rx1Settings s = readRx1Settings(lookupIn(empty));
    EXPECT_EQ(s, Rx1Settings{});
    for (bool hex : s.txHex) EXPECT_TRUE(hex);
    EXPECT_EQ(s.txInterval, 100);
    EXPECT_TRUE(s.rxHex);
}

TEST(Rx1Settings, KeysInFileOrder) {
    Rx1Settings s;
    s.txHex = {true, false, true, false, true};
    s.txText[1] = "AB\nCD";
    s.txInterval = 250;
    s.rxHex = false;
    // Vectors compare element by element, so the order counts too: five flags, five texts, the
    // interval, then the receive flag. A line break is stored as a backslash and an n.
    const std::vector<IniEntry> expected{
        {"发送设置", "TX1", "1"},          {"发送设置", "TX2", "0"},      {"发送设置", "TX3", "1"},
        {"发送设置", "TX4", "0"},          {"发送设置", "TX5", "1"},      {"发送设置", "TX1STR", ""},
        {"发送设置", "TX2STR", "AB\\nCD"}, {"发送设置", "TX3STR", ""},    {"发送设置", "TX4STR", ""},
        {"发送设置", "TX5STR", ""},        {"发送设置", "TX1TIM", "250"}, {"接收设置", "RX", "0"},
    };
    EXPECT_EQ(rx1SettingsEntries(s), expected);
}

TEST(Rx1Settings, RoundTrip) {
    Rx1Settings s;
    s.txHex = {false, true, false, true, false};
    s.txText = {"AB", "aa af 02 01 a0 4c", "line 1\nline 2", " spaced ", "中文"};
    // The upper limit itself, so clamping on read leaves it alone.
    s.txInterval = 99999;
    s.rxHex = false;
    const Store store = storeOf(rx1SettingsEntries(s));
    EXPECT_EQ(readRx1Settings(lookupIn(store)), s);
}

TEST(Rx1Settings, BadValuesFallBackOrClamp) {
    struct Case {
        const char* tim;
        int expected;
    };
    // Whole numbers are clamped to 1..99999, so -5 gives 1. Text such as "12.5", or a number too
    // long to parse, gives the default 100 instead.
    for (const Case c : {Case{"0", 1}, Case{"-5", 1}, Case{"100000", 99999}, Case{"12.5", 100}, Case{"abc", 100},
                         Case{" 42 ", 42}, Case{"99999999999999999999", 100}}) {
        const Store store{{{"发送设置", "TX1TIM"}, c.tim}, {{"发送设置", "TX3"}, "x"}, {{"接收设置", "RX"}, "7"}};
        const Rx1Settings s = readRx1Settings(lookupIn(store));
        EXPECT_EQ(s.txInterval, c.expected) << c.tim;
        EXPECT_TRUE(s.txHex[2]);  // not a number: the default
        EXPECT_TRUE(s.rxHex);     // any non-zero number is true
    }
}

}  // namespace
