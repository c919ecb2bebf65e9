// WAVESET.INI as entries: the file layout, a round trip, and values the page could not use.
#include <gtest/gtest.h>

#include "ini_store.h"
#include "wave/wave_settings_core.h"

using namespace zyr::wave;
using zyr::test::lookupIn;
using zyr::test::storeOf;

namespace {

TEST(WaveSettings, EntriesInFileOrderAndBackAgain) {
    WaveSettings s;
    // Every field of slot 0 is set, so the first four entries can each be checked by value.
    s.perSlot[0] = {true, 0x112233, 2.5f, 29};
    s.perSlot[19].zoom = 0.1f;
    s.backColor = 0x000000;
    s.drawAllPoints = true;
    s.pagenum = 300;
    s.lineWidth = 3;
    // The second argument is the decimal separator, which is why 2.5 is expected as "2,5" below.
    const std::vector<zyr::IniEntry> e = waveSettingsEntries(s, ',');
    // Twenty slots write four entries each, then four shared ones follow. Slot n starts at 4n, so
    // index 78 is slot 19's third entry and 80 is the first shared one.
    ASSERT_EQ(e.size(), 20u * 4 + 4);
    EXPECT_EQ(e[0], (zyr::IniEntry{"波形设置0", "Visable", "1"}));
    EXPECT_EQ(e[1], (zyr::IniEntry{"波形设置0", "color", std::to_string(0x332211)}));  // 0x00BBGGRR
    EXPECT_EQ(e[2], (zyr::IniEntry{"波形设置0", "Zoom", "2,5"}));
    EXPECT_EQ(e[3], (zyr::IniEntry{"波形设置0", "NameSet", "29"}));
    EXPECT_EQ(e[78], (zyr::IniEntry{"波形设置19", "Zoom", "0,1"}));  // shortest text of the float
    EXPECT_EQ(e[80], (zyr::IniEntry{"波形设置", "backwall_color", "0"}));
    EXPECT_EQ(e[83], (zyr::IniEntry{"波形设置", "LINE_WITH", "3"}));
    // Reading takes no separator argument, so both the comma text and the dot text must parse back
    // to equal settings.
    EXPECT_EQ(readWaveSettings(lookupIn(storeOf(e))), s);
    EXPECT_EQ(readWaveSettings(lookupIn(storeOf(waveSettingsEntries(s, '.')))), s);
}

TEST(WaveSettings, MissingFileGivesDefaultsAndUnusableValuesAreMended) {
    const WaveSettings defaults = readWaveSettings(lookupIn({}));
    EXPECT_EQ(defaults, WaveSettings{});
    EXPECT_EQ(defaults.perSlot[0].channel, defaultChannel(0));
    EXPECT_EQ(defaults.perSlot[5].color, W_COLOR[5]);

    // One bad value per setting, plus a padded but valid zoom in slot 5: channel numbers just
    // outside the range, a zero zoom, text, a page width too small and a line too wide.
    const zyr::test::Store bad{{{"波形设置3", "NameSet"}, "54"},  {{"波形设置4", "NameSet"}, "-1"},
                               {{"波形设置3", "Zoom"}, "0"},      {{"波形设置4", "Zoom"}, "abc"},
                               {{"波形设置5", "Zoom"}, " 1.25 "}, {{"波形设置", "WAVE_PAGENUM"}, "3"},
                               {{"波形设置", "LINE_WITH"}, "99"}};
    const WaveSettings s = readWaveSettings(lookupIn(bad));
    EXPECT_EQ(s.perSlot[3].channel, defaultChannel(3));
    EXPECT_EQ(s.perSlot[4].channel, defaultChannel(4));
    EXPECT_EQ(s.perSlot[3].zoom, 1.0f);
    EXPECT_EQ(s.perSlot[4].zoom, 1.0f);
    EXPECT_EQ(s.perSlot[5].zoom, 1.25f);
    // Out-of-range widths go to the nearest limit (3 to 10, 99 to 20), whereas a bad channel
    // returns to its slot's default.
    EXPECT_EQ(s.pagenum, 10);
    EXPECT_EQ(s.lineWidth, 20);
}

}  // namespace
