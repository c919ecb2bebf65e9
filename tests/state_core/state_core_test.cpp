#include <gtest/gtest.h>

#include "state/state_core.h"

using namespace zyr::views;

// The percent is (raw - 1000) / 10: 1015 gives 1.5 and 1025 gives 2.5, and both round to the even
// 2.
TEST(Calrcpercent, ClampsOutsideTheStickRangeAndRoundsTiesToEven) {
    const struct {
        int raw, percent;
    } cases[] = {{-5, 0},    {999, 0},   {1000, 0},  {1005, 0},   {1015, 2},   {1025, 2},   {1500, 50},
                 {1505, 50}, {1515, 52}, {1994, 99}, {1995, 100}, {2000, 100}, {2001, 100}, {65535, 100}};
    for (const auto& c : cases) EXPECT_EQ(calrcpercent(c.raw), c.percent) << c.raw;
}

// The percent is raw / 10 without limits: 455 is 45.5 and goes up to 46, 445 is 44.5 and goes down
// to 44.
TEST(MotorPercent, RoundsTiesToEvenWithoutClamping) {
    const struct {
        int raw, percent;
    } cases[] = {{0, 0}, {455, 46}, {445, 44}, {454, 45}, {1000, 100}, {1200, 120}, {2000, 200}, {-15, -2}};
    for (const auto& c : cases) EXPECT_EQ(motorPercent(c.raw), c.percent) << c.raw;
}

TEST(StateTexts, FlightModeAndArmedState) {
    EXPECT_EQ(flyModelText(0), "未知");
    EXPECT_EQ(flyModelText(1), "姿态");
    EXPECT_EQ(flyModelText(2), "定高");
    EXPECT_EQ(flyModelText(3), "定点");
    EXPECT_EQ(flyModelText(4), "未知");
    EXPECT_EQ(flyModelText(255), "未知");
    EXPECT_EQ(armedText(true), "解锁");
    EXPECT_EQ(armedText(false), "锁定");
}

TEST(StateTexts, GpsCellIsTwoLinesSeparatedByCarriageReturn) {
    EXPECT_EQ(gpsCellText(3, 12), "STA:3\rSVN:12");
    EXPECT_EQ(gpsCellText(0, 0), "STA:0\rSVN:0");
    EXPECT_EQ(gpsCellText(255, 255), "STA:255\rSVN:255");
}

TEST(IndicatorLayout, SquareAndCentred) {
    // The rectangle reads left, top, side: 150 x 400 has side 140, left (150 - 140) / 2 = 5 and
    // top (400 - 140) / 2 = 130.
    const struct {
        int w, h;
        IndicatorRect r;
    } cases[] = {
        {300, 200, {50, 0, 200}},                        // wide: side is the height
        {150, 400, {5, 130, 140}},                       // tall: side is the width less 10
        {210, 200, {5, 0, 200}},                         // width - 10 equals the height: the height wins
        {301, 200, {50, 0, 200}},                        // half a pixel left over rounds to even
        {303, 200, {52, 0, 200}},  {5, 50, {2, 25, 0}},  // too narrow: nothing to draw, no negative size
    };
    for (const auto& c : cases) EXPECT_EQ(indicatorLayout(c.w, c.h), c.r) << c.w << "x" << c.h;
}
