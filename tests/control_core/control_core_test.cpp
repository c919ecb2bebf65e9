// The control tick's rules without widgets or an input library: dead zone and clamp, the
// channel mapping, the button cycle and latch, the control frame and the axis scaling.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "control/control_core.h"

using namespace zyr::control;

namespace {

JoyReadings axes(std::array<int32_t, kAxes> a) {
    JoyReadings r;
    r.axes = a;
    return r;
}

JoyReadings buttonDown(int button) {
    JoyReadings r;
    r.down[static_cast<std::size_t>(button)] = true;
    return r;
}

// One joystick update followed by the tick, as the page runs it.
void tick(const ControlMapping& m, const JoyReadings& r, ButtonLatch& latch, Channels& pos) {
    latch.update(r.down);
    controlTick(m, r, latch, pos);
}

}  // namespace

TEST(ConvertValueMinMax, DeadZoneZeroesAndClampsWithoutShifting) {
    struct Case {
        int32_t value, max, min, dead, want;
    };
    const Case cases[] = {
        {1, 500, -500, 1, 0},           {-1, 500, -500, 1, 0},        {0, 500, -500, 1, 0},
        {2, 500, -500, 1, 2},           {-2, 500, -500, 1, -2},       {700, 500, -500, 1, 500},
        {-501, 500, -500, 1, -500},     {500, 500, -500, 1, 500},     {-500, 500, -500, 1, -500},
        {5, 500, -500, -5, 0},          {6, 500, -500, -5, 6},        {INT32_MIN, 500, -500, 1, -500},
        {INT32_MAX, 500, -500, 1, 500}, {3, 500, -500, INT32_MIN, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConvertValue_MinMax(c.value, c.max, c.min, c.dead), c.want)
            << c.value << " in " << c.min << ".." << c.max << " dead " << c.dead;
}

TEST(ControlTick, AxisReadingsGiveTheSpecifiedChannels) {
    // YAW reads X and is not reversed: the reading lands on the channel as it is.
    const ControlMapping m = ControlMapping::defaults();
    struct Case {
        int32_t reading, yaw;
    };
    for (const Case c : {Case{1, 1500}, {-1, 1500}, {2, 1502}, {700, 2000}, {-501, 1000}, {-250, 1250}}) {
        ButtonLatch latch;
        Channels pos = kRestChannels;
        tick(m, axes({c.reading, 0, 0, 0, 0, 0}), latch, pos);
        EXPECT_EQ(pos[YAW], c.yaw) << "X = " << c.reading;
    }
}

TEST(ControlTick, DefaultMappingReadsEachStickFromItsAxis) {
    const ControlMapping m = ControlMapping::defaults();
    ButtonLatch latch;
    Channels pos = kRestChannels;
    // X = 100, Y = -500 (stick fully forward), Z = 30, R = 200, U and V unused by default.
    tick(m, axes({100, -500, 30, 200, 400, -400}), latch, pos);
    EXPECT_EQ(pos[THR], 2000) << "Y reversed";
    EXPECT_EQ(pos[YAW], 1600);
    EXPECT_EQ(pos[ROL], 1530);
    EXPECT_EQ(pos[PIT], 1300) << "R reversed";
    for (int ch = AUX1; ch <= AUX6; ++ch) EXPECT_EQ(pos[static_cast<std::size_t>(ch)], 1500) << "button mode, no press";
}

TEST(ControlTick, AuxOnAxisFollowsItsOwnListAndReverseBox) {
    ControlMapping m = ControlMapping::defaults();
    m.auxType[2] = kAuxTypeAxis;  // AUX3 on V, reversed
    m.axis[AUX3] = 5;
    m.reverse[AUX3] = true;
    m.auxType[3] = kAuxTypeAxis;  // AUX4 on U
    m.axis[AUX4] = 4;
    ButtonLatch latch;
    Channels pos = kRestChannels;
    tick(m, axes({0, 0, 0, 0, 123, -456}), latch, pos);
    EXPECT_EQ(pos[AUX3], 1956);
    EXPECT_EQ(pos[AUX4], 1623);
}

TEST(ControlTick, ButtonCyclesOneStepPerPressHoweverLongHeld) {
    const ControlMapping m = ControlMapping::defaults();  // AUX1 on Button1
    ButtonLatch latch;
    Channels pos = kRestChannels;
    std::vector<int32_t> seen;
    for (int press = 0; press < 4; ++press) {
        // Held for a second of 20 ms ticks, then released for a few.
        for (int t = 0; t < 50; ++t) tick(m, buttonDown(0), latch, pos);
        seen.push_back(pos[AUX1]);
        for (int t = 0; t < 3; ++t) tick(m, JoyReadings{}, latch, pos);
        EXPECT_EQ(pos[AUX1], seen.back()) << "release is no press";
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{2000, 1000, 1500, 2000}));
}

TEST(ControlTick, CycleFromAnyPositionByThresholds) {
    struct Case {
        int32_t from, to;
    };
    for (const Case c :
         {Case{1000, 1500}, {1249, 1500}, {1250, 2000}, {1500, 2000}, {1749, 2000}, {1750, 1000}, {2000, 1000}})
        EXPECT_EQ(nextButtonPosition(c.from), c.to) << c.from;
}

TEST(ControlTick, SharedButtonMovesOnlyTheFirstAux) {
    const ControlMapping m = ControlMapping::defaults();  // all six AUX on Button1
    ButtonLatch latch;
    Channels pos = kRestChannels;
    tick(m, buttonDown(0), latch, pos);
    EXPECT_EQ(pos[AUX1], 2000);
    for (int ch = AUX2; ch <= AUX6; ++ch) EXPECT_EQ(pos[static_cast<std::size_t>(ch)], 1500);

    // With AUX1 moved to Button2 the next press of Button1 goes to AUX2.
    ControlMapping m2 = m;
    m2.auxButton[0] = 1;
    tick(m2, JoyReadings{}, latch, pos);
    tick(m2, buttonDown(0), latch, pos);
    EXPECT_EQ(pos[AUX1], 2000);
    EXPECT_EQ(pos[AUX2], 2000);
    EXPECT_EQ(pos[AUX3], 1500);
}

TEST(ButtonLatchTest, FlagStaysUntilTakenAndKeysCountAsPresses) {
    ButtonLatch latch;
    std::array<bool, kButtons> down{};
    down[8] = true;
    latch.update(down);
    latch.update({});  // released before anyone asked: the press is kept
    EXPECT_TRUE(latch.pending(8));
    EXPECT_TRUE(latch.take("Button9"));
    EXPECT_FALSE(latch.take("Button9"));

    latch.press(1);  // a key bound to button 2
    EXPECT_FALSE(latch.take("Button1"));
    EXPECT_TRUE(latch.take("Button2"));

    // Names that match nothing read as not pressed and disturb nothing.
    latch.press(0);
    for (const char* text : {"Button0", "Button21", "button1", "", "Button1 "}) EXPECT_FALSE(latch.take(text)) << text;
    EXPECT_TRUE(latch.pending(0));
    latch.clear();
    EXPECT_FALSE(latch.pending(0));

    // Primed with a button held: only its next press counts.
    latch.press(3);
    std::array<bool, kButtons> held{};
    held[4] = true;
    latch.prime(held);
    EXPECT_FALSE(latch.pending(3));
    latch.update(held);
    EXPECT_FALSE(latch.pending(4));
    latch.update({});
    latch.update(held);
    EXPECT_TRUE(latch.take(4));
}

TEST(Names, ListTextsAndUnknownTexts) {
    EXPECT_EQ(axisIndex("R"), 3);
    EXPECT_EQ(axisIndex("V"), 5);
    EXPECT_EQ(axisIndex("W"), -1);
    EXPECT_EQ(buttonIndex("Button20"), 19);
    EXPECT_STREQ(buttonName(8), "Button9");
    EXPECT_EQ(channelName(AUX6), "AUX6");
    const JoyReadings r = axes({300, 0, 0, 0, 0, 0});
    EXPECT_EQ(Get_joystick_val("X", r), 300);
    EXPECT_EQ(Get_joystick_val("x", r), 0);
    EXPECT_EQ(Get_joystick_val("", r), 0);
}

TEST(ControlTick, RestValuesKeepButtonChannels) {
    ControlMapping m = ControlMapping::defaults();
    m.auxType[1] = kAuxTypeAxis;
    Channels pos = {1000, 2000, 1234, 1876, 2000, 1900, 1000, 1500, 2000, 1000};
    restChannels(m, pos);
    EXPECT_EQ(pos, (Channels{1500, 1500, 1500, 1500, 2000, 1500, 1000, 1500, 2000, 1000}));
}

TEST(ControlFrameTest, AllMiddleIsTheDocumentedFrame) {
    std::vector<uint8_t> want = {0xAA, 0xAF, 0x03, 0x14};
    for (int i = 0; i < 10; ++i) want.insert(want.end(), {0x05, 0xDC});
    want.push_back(0x3A);
    const ControlFrame f = buildControlFrame(kRestChannels);
    EXPECT_EQ(std::vector<uint8_t>(f.begin(), f.end()), want);
}

TEST(ControlFrameTest, ChannelsInOrderHighByteFirstAndSum) {
    const Channels ch = {1000, 2000, 1001, 1999, 1255, 1500, 1750, 1024, 1280, 1536};
    const ControlFrame f = buildControlFrame(ch);
    unsigned sum = 0;
    for (std::size_t i = 0; i < 24; ++i) sum += f[i];
    EXPECT_EQ(f[24], static_cast<uint8_t>(sum));
    for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(f[4 + 2 * i] * 256 + f[5 + 2 * i], ch[i]) << "channel " << i;
    EXPECT_EQ(f[4], 0x03);
    EXPECT_EQ(f[5], 0xE8);
}

TEST(AxisScaling, EndsCentreAndRounding) {
    struct Case {
        int32_t raw;
        bool dead;
        int32_t want;
    };
    const Case cases[] = {
        {32767, false, 500}, {-32768, false, -500}, {0, false, 0},
        {16384, false, 250}, {-16384, false, -250}, {33, false, 1},   // 0.504 rounds up
        {32, false, 0},      {-33, false, -1},      {-32, false, 0},  // -0.488
        {32767, true, 500},  {-32768, true, -500},  {327, true, 0},
        {-327, true, 0},     {360, true, 1},        {16384, true, 247},  // (16384-327)*500/32440 = 247.49
        {40000, false, 500}, {-40000, false, -500},
    };
    for (const Case& c : cases) EXPECT_EQ(scaleAxis(c.raw, c.dead), c.want) << c.raw << (c.dead ? " dead zone" : "");
}

// A trigger reads 0 at its rest value and 500 at the far end, whichever end it rests at.
TEST(AxisScaling, TriggersFromTheirRestValue) {
    struct Case {
        int32_t raw, rest, want;
    };
    const Case cases[] = {
        {-32768, -32768, 0}, {32767, -32768, 500}, {0, -32768, 250},    {-40000, -32768, 0},  // a gamepad trigger
        {0, 0, 0},           {32767, 0, 500},      {-100, 0, 0},        {16384, 0, 250},      // a game controller's
        {32767, 32767, 0},   {-32768, 32767, 500}, {-32768, -32000, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(scaleTrigger(c.raw, c.rest), c.want) << c.raw << " from " << c.rest;
}
