// ControlSet.INI as entries: key order, defaults, fallbacks for indexes outside their lists.
#include <gtest/gtest.h>

#include "control/control_settings_core.h"
#include "ini_store.h"

using namespace zyr;
using namespace zyr::control;
using zyr::test::lookupIn;
using zyr::test::Store;
using zyr::test::storeOf;

// The entries are joined into one string before the compare, so a missing, extra, renamed or
// reordered key fails the test as well as a wrong default.
TEST(ControlSettings, KeysInFileOrderWithFirstStartDefaults) {
    const std::vector<IniEntry> e = controlSetEntries(ControlMapping::defaults());
    std::string text;
    for (const IniEntry& x : e) {
        EXPECT_EQ(x.section, "CONTROL");
        text += x.key + "=" + x.value + "\n";
    }
    EXPECT_EQ(text,
              "THR_JOY=1\nYAW_JOY=0\nROL_JOY=2\nPIT_JOY=3\nAUX1_JOY=0\nAUX2_JOY=0\nAUX3_JOY=0\nAUX4_JOY=0\n"
              "AUX5_JOY=0\nAUX6_JOY=0\n"
              "AUX1_BTN=0\nAUX2_BTN=0\nAUX3_BTN=0\nAUX4_BTN=0\nAUX5_BTN=0\nAUX6_BTN=0\n"
              "THR_F=1\nYAW_F=0\nROL_F=0\nPIT_F=1\nAUX1_F=0\nAUX2_F=0\nAUX3_F=0\nAUX4_F=0\nAUX5_F=0\nAUX6_F=0\n"
              "AUX1_TYPE=1\nAUX2_TYPE=1\nAUX3_TYPE=1\nAUX4_TYPE=1\nAUX5_TYPE=1\nAUX6_TYPE=1\n"
              "JOY_LOST=0\n");
}

TEST(ControlSettings, MissingFileReadsDefaultsAndRoundTripKeepsEverything) {
    // With no key stored, each lookup misses and the reader has to supply the whole default
    // mapping by itself.
    const Store empty;
    EXPECT_EQ(readControlSet(lookupIn(empty)), ControlMapping::defaults());

    // The values reach both ends of their lists, axis 0 and 5 and button 0 and 19, so an
    // off-by-one range check would lose one of them on the way back.
    ControlMapping m;
    m.axis = {5, 4, 3, 2, 1, 0, 5, 4, 3, 2};
    m.reverse = {false, true, true, false, true, false, true, false, true, true};
    m.auxButton = {19, 0, 8, 1, 2, 3};
    m.auxType = {0, 1, 0, 1, 0, 0};
    m.onLost = kOnLostStop;
    const Store s = storeOf(controlSetEntries(m));
    EXPECT_EQ(readControlSet(lookupIn(s)), m);
}

TEST(ControlSettings, ValuesOutsideTheirListsFallBackToTheKeysDefault) {
    struct Case {
        const char* key;
        const char* value;
    };
    // Each stored value is unusable; the mapping read is the default one.
    const Case cases[] = {
        {"THR_JOY", "6"},    {"YAW_JOY", "-1"},  {"ROL_JOY", "x"},   {"PIT_JOY", "99999999999999999999"},
        {"AUX3_JOY", "1.5"}, {"AUX1_BTN", "20"}, {"AUX6_BTN", "-3"}, {"AUX2_TYPE", "2"},
        {"AUX5_TYPE", "-1"}, {"THR_F", "yes"},   {"PIT_F", ""},      {"JOY_LOST", "2"},
    };
    // A new store per case holds nothing but the bad key, so the whole mapping can be compared
    // with the defaults.
    for (const Case& c : cases) {
        Store s;
        s[{"CONTROL", c.key}] = c.value;
        EXPECT_EQ(readControlSet(lookupIn(s)), ControlMapping::defaults()) << c.key << "=" << c.value;
    }
    // Valid neighbours are kept while a bad key falls back.
    Store s;
    // 4 is in range and replaces the default 1, while 9 is past the last axis 5 and YAW goes back
    // to 0. Button index 19 is the last valid one, and THR_F=0 must override a default of 1.
    s[{"CONTROL", "THR_JOY"}] = "4";
    s[{"CONTROL", "YAW_JOY"}] = "9";
    s[{"CONTROL", "AUX2_BTN"}] = "19";
    s[{"CONTROL", "THR_F"}] = "0";
    const ControlMapping m = readControlSet(lookupIn(s));
    EXPECT_EQ(m.axis[THR], 4);
    EXPECT_EQ(m.axis[YAW], 0);
    EXPECT_EQ(m.auxButton[1], 19);
    EXPECT_FALSE(m.reverse[THR]);
}
