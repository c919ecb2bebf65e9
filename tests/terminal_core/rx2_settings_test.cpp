/*
 * Checks how the user-frame and data-container tables are turned into INI entries and read back.
 * rx2SettingsEntries writes the frame sections first and the container sections after them, and
 * readRx2Settings finds values by section and key, so entry order matters only to the written
 * list. Defaults, positions, a full round trip and out-of-range numbers are covered in turn.
 */
#include <gtest/gtest.h>

#include <limits>

#include "ini_store.h"
#include "terminal/rx2_settings_core.h"

using namespace zyr::terminal;
using namespace zyr::test;
using zyr::IniEntry;

namespace {

TEST(Rx2Settings, MissingFileGivesTheDefaults) {
    const Store empty;
    const Rx2Settings s = readRx2Settings(lookupIn(empty));
    for (int k = 0; k < zyr::kUserFrames; ++k) {
        EXPECT_FALSE(s.tables.Frame_Enable[k]);
        EXPECT_TRUE(s.tables.Frame_ShowEnable[k]);
        EXPECT_EQ(s.Frame_Head[k], "88");
        EXPECT_EQ(s.Frame_Fun[k], "");
        for (int p = 0; p < zyr::kUserValues; ++p) EXPECT_EQ(s.tables.Frame_DataType[k][p], zyr::Int16);
    }
    for (int d = 0; d < zyr::kDataContainers; ++d) {
        EXPECT_EQ(s.tables.Data_From[d], 0);
        EXPECT_EQ(s.tables.Data_Addr[d], 0);
    }
}

TEST(Rx2Settings, SectionsAndKeysInFileOrder) {
    Rx2Settings s;
    s.tables.Frame_Enable[0] = true;
    s.Frame_Head[0] = "AAAA";
    s.Frame_Fun[0] = "A1";
    s.tables.Frame_DataType[0][29] = zyr::Float;
    s.tables.Data_From[19] = 9;
    s.tables.Data_Addr[19] = 29;
    const std::vector<IniEntry> e = rx2SettingsEntries(s);
    // A frame section has 34 entries: two flags, the head, the function word and 30 value types.
    // Ten frames give 340, and 20 containers with two entries each bring the total to 380.
    ASSERT_EQ(e.size(), 10u * 34u + 20u * 2u);
    EXPECT_EQ(e[0], (IniEntry{"帧设置0", "使能", "1"}));
    EXPECT_EQ(e[1], (IniEntry{"帧设置0", "显示", "1"}));
    EXPECT_EQ(e[2], (IniEntry{"帧设置0", "帧头", "AAAA"}));
    EXPECT_EQ(e[3], (IniEntry{"帧设置0", "功能字", "A1"}));
    EXPECT_EQ(e[4], (IniEntry{"帧设置0", "数据类型0", "1"}));
    EXPECT_EQ(e[33], (IniEntry{"帧设置0", "数据类型29", "4"}));
    EXPECT_EQ(e[34], (IniEntry{"帧设置1", "使能", "0"}));
    EXPECT_EQ(e[36], (IniEntry{"帧设置1", "帧头", "88"}));
    // Type p of frame k is at k * 34 + 4 + p, here 9 * 34 + 4 + 29 = 339. Container d starts at
    // 340 + 2 * d, so container 19 has 378 and 379.
    EXPECT_EQ(e[339], (IniEntry{"帧设置9", "数据类型29", "1"}));
    EXPECT_EQ(e[340], (IniEntry{"数据设置0", "数据帧", "0"}));
    EXPECT_EQ(e[341], (IniEntry{"数据设置0", "数据地址", "0"}));
    EXPECT_EQ(e[378], (IniEntry{"数据设置19", "数据帧", "9"}));
    EXPECT_EQ(e[379], (IniEntry{"数据设置19", "数据地址", "29"}));
}

TEST(Rx2Settings, RoundTrip) {
    Rx2Settings s;
    for (int k = 0; k < zyr::kUserFrames; ++k) {
        // The two flags follow different patterns, so swapping them would show: frame 2 is enabled
        // but not shown.
        s.tables.Frame_Enable[k] = k % 2 == 0;
        s.tables.Frame_ShowEnable[k] = k % 3 == 0;
        s.Frame_Head[k] = k < 4 ? "AAAA" : "88";
        s.Frame_Fun[k] = "A" + std::to_string(k + 1);
        for (int p = 0; p < zyr::kUserValues; ++p) s.tables.Frame_DataType[k][p] = (k + p) % 5;
    }
    for (int d = 0; d < zyr::kDataContainers; ++d) {
        s.tables.Data_From[d] = d % 10;
        // 7 and 30 share no factor, so the 20 containers get 20 different addresses; container 5
        // gets 35 % 30 = 5.
        s.tables.Data_Addr[d] = (d * 7) % 30;
    }
    Store store;
    // Keyed by section and key: if two entries shared both, the later would overwrite the earlier
    // and the comparison below would fail.
    for (const IniEntry& e : rx2SettingsEntries(s)) store[{e.section, e.key}] = e.value;
    EXPECT_EQ(readRx2Settings(lookupIn(store)), s);
}

TEST(Rx2Settings, ValuesOutsideTheListsAreKeptAndSelectNothing) {
    // A stored number outside its list is kept as it is (the list then shows no selection and
    // the decoder treats it as unknown); text that is no number falls back to the default.
    const Store store{{{"帧设置2", "数据类型5"}, "9"},
                      {{"帧设置2", "数据类型6"}, "-1"},
                      {{"帧设置2", "数据类型7"}, "x"},
                      {{"数据设置3", "数据帧"}, "12"},
                      {{"数据设置3", "数据地址"}, "-4"},
                      {{"数据设置4", "数据地址"}, "30"},
                      {{"数据设置5", "数据帧"}, "99999999999999"}};
    const Rx2Settings s = readRx2Settings(lookupIn(store));
    EXPECT_EQ(s.tables.Frame_DataType[2][5], 9);
    EXPECT_EQ(s.tables.Frame_DataType[2][6], -1);
    EXPECT_EQ(s.tables.Frame_DataType[2][7], zyr::Int16);
    EXPECT_EQ(s.tables.Data_From[3], 12);
    EXPECT_EQ(s.tables.Data_Addr[3], -4);
    EXPECT_EQ(s.tables.Data_Addr[4], 30);
    // A number too large for int32_t stops at the maximum; it does not fall back to the default 0
    // as text would.
    EXPECT_EQ(s.tables.Data_From[5], std::numeric_limits<int32_t>::max());
    // Written back unchanged.
    Store written;
    for (const IniEntry& e : rx2SettingsEntries(s)) written[{e.section, e.key}] = e.value;
    EXPECT_EQ((written[{"数据设置3", "数据帧"}]), "12");
    EXPECT_EQ((written[{"帧设置2", "数据类型5"}]), "9");
}

}  // namespace
