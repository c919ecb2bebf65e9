/*
 * Pins the helpers behind the wave settings with literal inputs: channel numbers turn into names,
 * colours change byte order for the INI file, unusable numbers are mended, and chart file names
 * are built. The tests share no state, so each can run alone.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "protocol/wave_staging.h"
#include "wave/wave_channels_core.h"

using namespace zyr::wave;

TEST(WaveChannels, NamesFollowTheChannelNumbersTheDecodersUse) {
    EXPECT_EQ(channelName(0), "UserData_1");
    EXPECT_EQ(channelName(19), "UserData_20");
    EXPECT_EQ(channelName(zyr::W_NAME_ACC_X), "ACC_X");
    EXPECT_EQ(channelName(zyr::W_NAME_ROL), "ROL");
    EXPECT_EQ(channelName(zyr::W_NAME_MOTO1 + 4), "MOTO5");
    EXPECT_EQ(channelName(zyr::W_NAME_VOTAGE), "VOTAGE");
    EXPECT_EQ(channelName(zyr::W_NAME_DIST1), "R_DIST_FL");
    EXPECT_EQ(channelName(zyr::W_NAME_ALT_L_2), "R_ALT_L_2");
    EXPECT_EQ(channelName(zyr::W_NAME_LOC_Z), "R_LOC_Z");
    // Numbers that belong to no channel give an empty name, not an error.
    EXPECT_EQ(channelName(54), "");
    EXPECT_EQ(channelName(-1), "");
    EXPECT_EQ(channelName(defaultChannel(0)), "ACC_X");
    EXPECT_EQ(channelName(defaultChannel(19)), "MOTO5");
}

TEST(WaveChannels, SettingsRules) {
    // Red and blue trade places and green stays: bytes 00 92 98 become 98 92 00.
    EXPECT_EQ(rgbToIniColor(0x009298), 0x989200u);
    EXPECT_EQ(iniColorToRgb(rgbToIniColor(W_COLOR[4])), W_COLOR[4]);
    EXPECT_EQ(W_COLOR[0], 0x009298u);
    EXPECT_EQ(W_COLOR[19], 0x808080u);

    struct ZoomCase {
        float in, out;
    };
    // NaN must map to 1 here, because EXPECT_EQ never holds between two NaNs.
    for (ZoomCase c : {ZoomCase{0, 1}, {-2.5f, 1}, {NAN, 1}, {0.25f, 0.25f}, {3, 3}})
        EXPECT_EQ(sanitizeZoom(c.in), c.out) << c.in;
    EXPECT_EQ(sanitizePagenum(5), 10);
    EXPECT_EQ(sanitizePagenum(10), 10);
    EXPECT_EQ(sanitizePagenum(20000), 20000);

    EXPECT_EQ(parseLineWidth("2", 1), 2);
    EXPECT_EQ(parseLineWidth(" 3 ", 1), 3);
    EXPECT_EQ(parseLineWidth("0", 1), 1);
    EXPECT_EQ(parseLineWidth("99", 1), 20);
    EXPECT_EQ(parseLineWidth("x", 2), 2);
    EXPECT_EQ(parseLineWidth("", 2), 2);
    // A fraction is not cut to 2; the fallback 1 is returned instead.
    EXPECT_EQ(parseLineWidth("2.5", 1), 1);
}

TEST(WaveChannels, ChartFileNames) {
    EXPECT_EQ(proposedChartName("2015/4/12", "9:05:03"), "WAVE(2015.4.12-9.05.03).tee");
    EXPECT_EQ(withChartExtension("a/b/run1"), "a/b/run1.tee");
    EXPECT_EQ(withChartExtension("run1.tee"), "run1.tee");
}
