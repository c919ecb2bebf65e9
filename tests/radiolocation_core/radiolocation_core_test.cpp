// The positioning page's rules: taking the settings in order, the two frames, and the 3D
// scene of the anchor rectangle and the tag.
#include <gtest/gtest.h>

#include "radiolocation/radiolocation_core.h"

using namespace zyr;
using namespace zyr::radiolocation;
using scene::Vec3;

namespace {

using Bytes = std::vector<uint8_t>;

// Runs the positioning page's logic on plain values, with no window and no module. takeSettings
// merges the control values into copies of the two settings structs, the frame builders turn such
// structs into bytes, and the scene tests change a graph through the room, tag and camera
// functions and read the nodes back. payloadOf cuts the four leading bytes and the closing one, so
// payload indexes in the tests start at 0 after the length byte; it needs a frame of at least five
// bytes.
Bytes payloadOf(const Bytes& frame) { return Bytes(frame.begin() + 4, frame.end() - 1); }

TEST(LocationFrames, BytesOnTheWire) {
    LocationSettings env;
    env.DwmAnchorLocation = 1;
    env.DwmHeight = 1.20f;
    const Bytes f = buildEnvironmentFrame(env);
    ASSERT_EQ(f.size(), 13u);
    EXPECT_EQ((Bytes{f.begin(), f.begin() + 4}), (Bytes{0xAA, 0xAF, 0x3A, 0x08}));
    // Lengths travel as hundredths, high byte first: 1.20 becomes 120, or 0x0078, and the two
    // untouched lengths show their default of 500, or 0x01F4.
    EXPECT_EQ(payloadOf(f), (Bytes{0x02, 0x01, 0x01, 0xF4, 0x01, 0xF4, 0x00, 0x78}));

    LocationSettings2 adv;         // 309.20 and 500000 by default
    adv.DwmOffset_X_raw = 0xFF6A;  // -1.50 on the module, 653.86 here: the bytes go back as they came
    const Bytes g = buildAdvancedFrame(adv);
    ASSERT_EQ(g.size(), 22u);
    const Bytes p = payloadOf(g);
    // 309.20 is sent as 30920, which is 0x78C8.
    EXPECT_EQ((Bytes{p[3], p[4]}), (Bytes{0x78, 0xC8}));
    EXPECT_EQ((Bytes{p[5], p[6]}), (Bytes{0xFF, 0x6A}));
    EXPECT_EQ((Bytes{p.begin() + 11, p.begin() + 15}), (Bytes{0x00, 0x07, 0xA1, 0x20}));
    EXPECT_EQ(p[16], 0x01) << "no report selected: distances";
}

TEST(LocationTake, AnchorsAndReports) {
    struct Case {
        std::array<bool, 6> anchors;
        std::array<bool, 4> boxes;
        bool fieldsOn;  // a report field was on before
        uint8_t enable;
        bool tickFL;
        uint8_t out;
        bool tickDist;
    };
    // Anchor i sets bit i, so the second row gives 2 + 8 + 32 = 0x2A. With no anchor chosen the
    // first one is switched on and its box has to be ticked. Distances are added to the boxes when
    // no report field was on before: box 2 alone gives 0x05 in the third row but stays 0x04 in the
    // last.
    const Case cases[] = {
        {{false, false, false, false, false, false}, {true, false, true, false}, false, 0x01, true, 0x05, true},
        {{false, true, false, true, false, true}, {false, false, false, false}, true, 0x2A, false, 0x01, false},
        {{true, true, true, true, true, true}, {false, false, true, false}, false, 0x3F, false, 0x05, true},
        {{true, false, false, false, false, false}, {false, false, true, false}, true, 0x01, false, 0x04, false},
    };
    for (const Case& c : cases) {
        LocationInputs in;
        in.anchors = c.anchors;
        in.reports = c.boxes;
        LocationSettings2 before;
        before.DwmOutLoc = c.fieldsOn;
        const auto t = takeSettings(in, LocationSettings{}, before);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->adv.DwmAnchorEnable, c.enable);
        EXPECT_EQ(t->tickFrontLeft, c.tickFL);
        // Read from the frame and not from the struct, because the builder itself puts in
        // distances when nothing is selected, as in the second row.
        EXPECT_EQ(payloadOf(buildAdvancedFrame(t->adv))[16], c.out);
        EXPECT_EQ(t->tickDistances, c.tickDist);
    }
}

TEST(LocationTake, TakesTheControlsAndKeepsWhatTheModuleOwns) {
    LocationSettings env;
    env.DwmWidth = 7.5f;
    env.DwmHeight = 2.25f;
    LocationSettings2 adv;
    adv.DwmOffset_Z_raw = 1234;
    LocationInputs in;
    in.modeItem = 1;
    in.locationItem = 4;
    in.runMode = 2;
    in.filterMode = 10;
    // 700 would be 70000 hundredths, past the 65535 that two bytes can hold, so it is cut to
    // 655.35.
    in.antDelay = 700;
    in.baudText = "115200";
    in.enableIns = true;
    const auto t = takeSettings(in, env, adv);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->env.DwmMode, 1);
    EXPECT_EQ(t->env.DwmAnchorLocation, 4);
    EXPECT_EQ(t->env.DwmWidth, 7.5f) << "width follows its edit, not the write";
    EXPECT_EQ(t->env.DwmHeight, 2.25f);
    EXPECT_EQ(t->adv.DwmOffset_Z_raw, 1234);
    EXPECT_EQ(t->adv.DwmRunMode, 2);
    EXPECT_EQ(t->adv.DwmFilterMode, 10);
    EXPECT_FLOAT_EQ(t->adv.DwmAntDelay, 655.35f) << "no more than 16 bits of hundredths";
    EXPECT_EQ(t->adv.DwmUartBaud, 115200u);
    EXPECT_TRUE(t->adv.DwmEnableINS);

    in.modeItem = 0;
    // The list order is not the mode number: item 1 is mode 1, but item 0 is mode 2.
    EXPECT_EQ(takeSettings(in, env, adv)->env.DwmMode, 2);
    in.baudText = "5e5";
    // Exponent form is no valid baud rate, and one bad text makes the whole take come back empty,
    // though the other inputs are still good.
    EXPECT_FALSE(takeSettings(in, env, adv));
}

TEST(LocationTake, LocationItems) {
    // Values past the last item fall back to item 0 and never reach the list as an index.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {3, 3}, {5, 5}, {6, 0}, {255, 0}};
    for (auto [value, item] : cases) EXPECT_EQ(locationItemFor(static_cast<uint8_t>(value)), item) << value;
}

TEST(LocationScene, RoomScalesAndTag) {
    scene::SceneGraph g;
    const LocationScene s = buildLocationScene(g);
    setRoom(g, s, 5, 8);
    // The room is centred on the origin, so 5 by 8 puts the corners at 2.5 and 4 either side. The
    // order is left then right, with the positive y side first.
    const Vec3 want[4] = {{-2.5f, 4, 0}, {2.5f, 4, 0}, {-2.5f, -4, 0}, {2.5f, -4, 0}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(g.node(s.anchors[i]).position, want[i]) << i;
        EXPECT_EQ(g.node(s.anchors[i]).scale, (Vec3{0.5f, 0.5f, 0.5f}));
    }
    EXPECT_EQ(g.node(s.tag).scale, (Vec3{0.5f, 0.5f, 0.5f}));
    EXPECT_FLOAT_EQ(g.node(s.tag).position.z, 0.5f);
    EXPECT_EQ(g.node(s.cone).scale, (Vec3{0.25f, 0.25f, 0.25f}));
    EXPECT_FLOAT_EQ(g.node(s.cone).position.z, 0.125f);
    EXPECT_EQ(g.node(s.grid).scale, (Vec3{5, 8, 1}));

    // Tag positions count from the first anchor's corner with y running away from it: x is 1 - 2.5
    // = -1.5 and y is 4 - 3 = 1.
    placeTag(g, s, 1.0f, 3.0f);
    EXPECT_FLOAT_EQ(g.node(s.tag).position.x, -1.5f);
    EXPECT_FLOAT_EQ(g.node(s.tag).position.y, 1.0f);
    EXPECT_FLOAT_EQ(g.node(s.tag).position.z, 0.5f) << "the height does not follow the position";
    EXPECT_FLOAT_EQ(g.node(s.cone).position.x, -1.5f);
    EXPECT_FLOAT_EQ(g.node(s.cone).position.y, 1.0f);

    EXPECT_EQ(g.node(s.rig.camera).position, (Vec3{-0.15f, -10, 10}));
    zoomCamera(g, s, 120);
    EXPECT_FLOAT_EQ(g.node(s.rig.camera).position.y, -10 * 0.996f);
    zoomCamera(g, s, -120);
    // The two zoom steps do not cancel exactly: 10 * 0.996 * 1.004 is 9.99984, and the tolerance
    // is tight enough to tell that from 10.
    EXPECT_NEAR(g.node(s.rig.camera).position.z, 10 * 0.996f * 1.004f, 1e-5);
}

TEST(LocationValues, TwoDecimals) {
    // The nearest float to 1.005 lies just below it, so it rounds down.
    EXPECT_EQ(valueText(1.005f), "1.00");
    EXPECT_EQ(valueText(-3.456f), "-3.46");
    EXPECT_EQ(valueText(0), "0.00");
}

}  // namespace
