// Reports, target state, the device frame 0x20, the command messages, the stream framer
// and CAMSET.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "cam/cam_core.h"
#include "cam/cam_settings_core.h"
#include "protocol/frame.h"

using namespace zyr;
using namespace zyr::cam;

namespace {

// Fixed inputs go through the camera code and the results are compared byte by byte with messages
// written out by hand. Coordinates enter as a report, applyReport turns them into target state
// with distance and angle, and cameraFrame packs that state for the device. Messages in the other
// direction are built, compared and parsed back. The start gate and the stream framer keep state
// between calls, so the order of calls in their tests is part of what is checked.
Bytes bytes(std::initializer_list<int> v) {
    Bytes b;
    for (int x : v) b.push_back(static_cast<uint8_t>(x));
    return b;
}

// The prefix takes four bytes, so the first tail value lands at index 4, the command byte. The
// tests below that overwrite single bytes count from there.
Bytes withMagic(std::initializer_list<int> tail) {
    Bytes b(kMagic.begin(), kMagic.end());
    const Bytes t = bytes(tail);
    b.insert(b.end(), t.begin(), t.end());
    return b;
}

// Goes through applyReport instead of filling the fields, so distance and angle are derived as in
// real use. Both targets count as found; coordinates must fit 16 bits because the casts would wrap
// them.
TargetState stateFor(int x1, int y1, int x2, int y2, int w = 640, int h = 480) {
    TargetState s;
    applyReport(s,
                Report{true, uint16_t(x1), uint16_t(y1), true, uint16_t(x2), uint16_t(y2), uint16_t(w), uint16_t(h)});
    return s;
}

// The vertical cases have no usable slope and need their own branch. For (200, 100) both offsets
// are 100, so the result is atan(1) * 180 / 3.1415 = 45.0013. The tolerance of 0.001 is tight
// enough that a more exact pi, giving 45.0000, fails. Up-left stays negative at -45.0013 and is
// not wrapped to 315, although straight left is 270.
TEST(CamTargets, AngleAndDistanceFollowTheTableInItsOrder) {
    struct Case {
        int x2, y2;
        double angle;
    };
    // Target 1 at (100, 200); image Y grows downwards.
    const Case cases[] = {
        {100, 50, 0},         // straight up
        {100, 200, 0},        // same point: X equal, Y2 not below
        {250, 200, 90},       // right
        {100, 350, 180},      // down
        {0, 200, 270},        // left
        {200, 100, 45.0013},  // up-right: atan(1) with pi = 3.1415
        {200, 300, 180 - 45.0013},
        {0, 300, 180 + 45.0013},
        {0, 100, -45.0013},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x2) + "," + std::to_string(c.y2));
        EXPECT_NEAR(planeYawAngle(100, 200, c.x2, c.y2), c.angle, 1e-3);
    }
    const TargetState s = stateFor(100, 200, 100, 50);
    EXPECT_FLOAT_EQ(s.OBJ1_OBJ2_DIST, 150.0f);
    EXPECT_FLOAT_EQ(s.PLANE_YAW_ANGLE, 0.0f);
    EXPECT_EQ(s.WINDOW_WIDTH, 640);
    EXPECT_EQ(s.WINDOW_HEIGHT, 480);
}

TEST(CamTargets, ReportNeedsLengthMagicAndCommand) {
    const Report r{true, 0x0102, 480, false, 639, 0, 640, 480};
    const Bytes good = encodeReport(r);
    ASSERT_EQ(good.size(), kReportSize);
    // Numbers travel high byte first: 0x0102 as 01 02, 480 as 01 E0, 639 as 02 7F. Each target
    // takes five bytes, a found flag followed by X and Y, and the image size closes the report.
    EXPECT_EQ(good, withMagic({0x01, 1, 0x01, 0x02, 0x01, 0xE0, 0, 0x02, 0x7F, 0, 0, 0x02, 0x80, 0x01, 0xE0}));
    EXPECT_EQ(parseReport(good), r);

    Bytes longer = good;
    longer.push_back(0x55);
    EXPECT_EQ(parseReport(longer), r) << "bytes after the report are not looked at";

    // Each bad input breaks one condition only, so a wrongly accepted one points at the missing
    // check. The empty one also requires the length to be tested before any byte is read.
    Bytes shortOne(good.begin(), good.end() - 1);
    Bytes otherCommand = good;
    otherCommand[4] = 0x02;
    Bytes otherPrefix = good;
    otherPrefix[3] = '.';
    for (const Bytes& bad : {shortOne, otherCommand, otherPrefix, Bytes{}}) EXPECT_FALSE(parseReport(bad));

    // Any non-zero found byte means found.
    Bytes found = good;
    // Index 10 is the found flag of target 2, which is 0 in the good report. The value 0x80
    // catches a parser that compares with 1 or looks at the lowest bit.
    found[10] = 0x80;
    EXPECT_TRUE(parseReport(found)->obj2Ok);
}

TEST(CamFrame, CarriesTheStateWithValidByteAndEvenRounding) {
    const TargetState s = stateFor(100, 200, 100, 50);
    const Bytes f = cameraFrame(s);
    ASSERT_EQ(f.size(), kCameraFrameSize);
    // 0x0D is the payload length: 13 bytes from the first found flag to the distance. The checksum
    // covers the 17 bytes before it, header included, so it has to be appended last.
    Bytes expected = bytes({0xAA, 0xAF, 0x20, 0x0D, 1, 0, 100, 0, 200, 1, 0, 100, 0, 50, 1, 0, 150});
    expected.push_back(checksum(expected));
    EXPECT_EQ(f, expected);

    struct Case {
        float dist;
        int w, h;
        int valid;
        int sent;
    };
    // Validity is judged on the distance before rounding: 479.5 is below the height of 480 and
    // stays valid, though 480 is what gets sent. Rounding half up would send 3 for 2.5, where 2 is
    // expected.
    const Case cases[] = {
        {0.0f, 640, 480, 0, 0},      // targets on one point
        {480.0f, 640, 480, 0, 480},  // not smaller than the height
        {640.0f, 640, 480, 0, 640},
        {479.5f, 640, 480, 1, 480},  // ties go to the even neighbour
        {2.5f, 640, 480, 1, 2},
        {3.5f, 640, 480, 1, 4},
        {100.0f, 0, 0, 0, 100},              // no image size yet
        {90000.0f, 65535, 65535, 0, 65535},  // farther than 16 bits: the largest value
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dist);
        TargetState t;  // both targets found: the rule on the distance alone decides
        t.OBJ1_OK = t.OBJ2_OK = true;
        // Set directly because no two whole-pixel positions are exactly 2.5 or 479.5 apart, so a
        // report could not produce these ties.
        t.OBJ1_OBJ2_DIST = c.dist;
        t.WINDOW_WIDTH = c.w;
        t.WINDOW_HEIGHT = c.h;
        const Bytes g = cameraFrame(t);
        EXPECT_EQ(g[14], c.valid);
        EXPECT_EQ(readU16(&g[15]), c.sent);
        EXPECT_EQ(g[17], checksum(g.data(), 17));
    }
}

TEST(CamFrame, DistanceIsValidOnlyWithBothTargetsFound) {
    // A lost target is reported at (0, 0): its distance to the other one is to the image
    // corner and must not reach the flight controller as valid.
    struct Case {
        const char* what;
        Report report;
        int ok1, ok2, valid;
    };
    // In the second row the distance from (0, 0) to (300, 100) is about 316, which is above zero
    // and below 480. The distance rule alone would pass it, so only the found flags can make it
    // invalid.
    const Case cases[] = {
        {"target 1 found, target 2 lost", {true, 100, 200, false, 0, 0, 640, 480}, 1, 0, 0},
        {"target 1 lost, target 2 found", {false, 0, 0, true, 300, 100, 640, 480}, 0, 1, 0},
        {"none found", {false, 0, 0, false, 0, 0, 640, 480}, 0, 0, 0},
        {"both found, distance 150", {true, 100, 200, true, 100, 50, 640, 480}, 1, 1, 1},
        {"both found on one point", {true, 100, 200, true, 100, 200, 640, 480}, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TargetState s;
        applyReport(s, c.report);
        const Bytes f = cameraFrame(s);
        EXPECT_EQ(f[4], c.ok1);
        EXPECT_EQ(f[9], c.ok2);
        EXPECT_EQ(f[14], c.valid);
        EXPECT_EQ(f[17], checksum(f.data(), 17));
    }

    // Reports stopped: both flags clear, the last positions stay, the distance is not valid.
    TargetState s = stateFor(100, 200, 100, 50);
    loseTargets(s);
    const Bytes f = cameraFrame(s);
    EXPECT_EQ(f[4], 0);
    EXPECT_EQ(f[9], 0);
    EXPECT_EQ(f[14], 0);
    // Offsets 7 and 12 are the Y values of targets 1 and 2; each follows its flag and X.
    EXPECT_EQ(readU16(&f[7]), 200);
    EXPECT_EQ(readU16(&f[12]), 50);
}

// Two things must happen in order to end the repeating: a delivery carrying the current
// generation, then a report with an image. The early report is not remembered, while the delivery
// is, so the empty report in between does not force another delivery.
TEST(CamCommands, CameraStartRepeatsUntilAReportFollowsADeliveredStart) {
    const Report image{true, 1, 2, true, 3, 4, 640, 480};
    CameraStartGate gate;
    EXPECT_TRUE(gate.wantsStart());
    gate.reported(image);
    EXPECT_TRUE(gate.wantsStart()) << "a report before any start reached the program";
    gate.delivered(gate.generation());
    gate.reported(Report{});
    EXPECT_TRUE(gate.wantsStart()) << "no image: the camera did not open";
    gate.reported(image);
    EXPECT_FALSE(gate.wantsStart());

    // A new press (or another camera or resolution): a start of the old request that
    // arrives now, and reports of the program still running, do not end the new one.
    const uint64_t old = gate.generation();
    // A request moves the gate to a new generation and forgets the earlier success. That is why
    // the old number is saved first: delivering it afterwards must count for nothing.
    gate.request();
    EXPECT_TRUE(gate.wantsStart());
    gate.delivered(old);
    gate.reported(image);
    EXPECT_TRUE(gate.wantsStart());
    gate.delivered(gate.generation());
    gate.reported(image);
    EXPECT_FALSE(gate.wantsStart());
}

TEST(CamCommands, MessagesAsTheCameraProgramReadsThem) {
    // "摄像头1" at "800*600".
    EXPECT_EQ(cameraStartMessage(1, 1), withMagic({0x02, 0x01, 0x03, 0x20, 0x02, 0x58}));
    // Width then height, high byte first, by resolution index: 640x480, 800x600, 1024x768,
    // 1280x800 and 1280x960. They sit at bytes 6 to 9, behind the prefix, the command and the
    // camera index.
    const char* sizes[] = {"02 80 01 E0", "03 20 02 58", "04 00 03 00", "05 00 03 20", "05 00 03 C0"};
    for (int i = 0; i < 5; ++i) {
        const Bytes m = cameraStartMessage(0, i);
        char hex[16];
        std::snprintf(hex, sizeof hex, "%02X %02X %02X %02X", m[6], m[7], m[8], m[9]);
        EXPECT_EQ(std::string(hex), sizes[i]);
    }
    EXPECT_EQ(closeMessage(), withMagic({0xFA, 1, 2, 3}));
    EXPECT_EQ(imageSettingsMessage(), withMagic({0xFB, 1, 2, 3}));

    TrackingParams p;
    p.display = 2;
    p.target1 = {{1, 2, 3, 4, 5, 6}, true};
    p.target2 = {{10, 20, 30, 40, 50, 60}, false};
    const Bytes t = trackingMessage(p);
    // Command byte 0x01 also opens a report. The two are told apart by direction, since each side
    // parses with its own function and length rule: 20 bytes here against 19 for a report.
    EXPECT_EQ(t, withMagic({0x01, 2, 1, 2, 3, 4, 5, 6, 1, 10, 20, 30, 40, 50, 60, 0}));

    // Each message reads back as what was sent; malformed ones are not commands.
    EXPECT_EQ(parseCommand(t), Command{p});
    EXPECT_EQ(parseCommand(cameraStartMessage(1, 1)), (Command{CameraStart{1, 800, 600}}));
    EXPECT_EQ(parseCommand(closeMessage()), Command{CloseProgram{}});
    EXPECT_EQ(parseCommand(imageSettingsMessage()), Command{OpenImageSettings{}});
    Bytes badDisplay = t;
    badDisplay[5] = 3;
    Bytes badTail = closeMessage();
    badTail[7] = 4;
    Bytes zeroSize = cameraStartMessage(0, 0);
    // Only the width is cleared; the height stays 480, so one zero dimension is enough to refuse
    // the command.
    zeroSize[6] = zeroSize[7] = 0;
    Bytes truncated(t.begin(), t.end() - 1);
    for (const Bytes& bad : {badDisplay, badTail, zeroSize, truncated, withMagic({0x07, 1, 2, 3})})
        EXPECT_FALSE(parseCommand(bad));
}

TEST(CamStream, TakesEachMessageHoweverTheBytesArrive) {
    const Bytes a = encodeReport({true, 1, 2, true, 3, 4, 640, 480});
    const Bytes b = encodeReport({false, 5, 6, true, 7, 8, 800, 600});
    // The false start is followed directly by the real prefix. A framer that threw away the byte
    // that broke the match would lose that 'Z' and with it the first report.
    Bytes joined = bytes({'x', 'Z', 'Y'});  // noise, and a false start of the prefix
    joined.insert(joined.end(), a.begin(), a.end());
    joined.insert(joined.end(), {'Z', 'Y', 'R', ':', 0x09});  // a message of no known kind
    joined.insert(joined.end(), b.begin(), b.end());

    // Whole, byte by byte, and split inside the prefix of the second report.
    for (std::size_t step : {joined.size(), std::size_t(1), std::size_t(27)}) {
        SCOPED_TRACE(step);
        // The length function decides which kinds the stream knows. For 0x09 the framer has to
        // move on; waiting for more bytes or skipping a fixed length could cost the second report.
        MessageStream stream(reportLength);
        std::vector<Report> got;
        for (std::size_t at = 0; at < joined.size(); at += step) {
            // The last piece may be shorter: with 46 bytes and a step of 27 the pieces are 27 and
            // 19.
            const std::size_t n = std::min(step, joined.size() - at);
            stream.feed(std::span<const uint8_t>(joined.data() + at, n),
                        [&](std::span<const uint8_t> m) { got.push_back(*parseReport(m)); });
        }
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(got[0], *parseReport(a));
        EXPECT_EQ(got[1], *parseReport(b));
        // Nothing may stay buffered after the last report, neither noise nor the unknown message.
        EXPECT_EQ(stream.pending(), 0u);
    }

    // Commands of three lengths in one read.
    MessageStream commands(commandLength);
    Bytes mixed = cameraStartMessage(2, 4);
    for (const Bytes& m : {trackingMessage({}), closeMessage()}) mixed.insert(mixed.end(), m.begin(), m.end());
    std::vector<std::size_t> lengths;
    commands.feed(mixed, [&](std::span<const uint8_t> m) {
        EXPECT_TRUE(parseCommand(m));
        lengths.push_back(m.size());
    });
    // Prefix plus body: 4 + 6 for the camera start, 4 + 16 for tracking, 4 + 4 for closing.
    EXPECT_EQ(lengths, (std::vector<std::size_t>{10, 20, 8}));
}

TEST(CamSettingsFile, KeysInOrderDefaultsAndClamping) {
    CamSettings s;
    s.target1 = {{1, 2, 3, 4, 5, 6}, true};
    s.target2 = {{7, 8, 9, 10, 11, 12}, false};
    const auto e = camSetEntries(s);
    std::vector<std::string> keys;
    for (const IniEntry& x : e) {
        EXPECT_EQ(x.section, "CAMSET");
        keys.push_back(x.key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"OBJ1-1-MIN", "OBJ1-1-MAX", "OBJ1-2-MIN", "OBJ1-2-MAX", "OBJ1-3-MIN",
                                              "OBJ1-3-MAX", "OBJ2-1-MIN", "OBJ2-1-MAX", "OBJ2-2-MIN", "OBJ2-2-MAX",
                                              "OBJ2-3-MIN", "OBJ2-3-MAX", "OBJ1_BY", "OBJ2_BY"}));
    EXPECT_EQ(e[12].value, "1");
    EXPECT_EQ(e[13].value, "0");

    // The map sorts by key and loses the written order, so the reading back shows that values are
    // found by name alone.
    std::map<std::string, std::string> file;
    for (const IniEntry& x : e) file[x.key] = x.value;
    auto lookupOf = [](const std::map<std::string, std::string>& m) -> IniLookup {
        // The map is captured by value, so the returned lookup does not depend on the argument,
        // which is a temporary in the calls below.
        return [m](const std::string& section, const std::string& key) -> std::optional<std::string> {
            if (section != "CAMSET") return std::nullopt;
            auto it = m.find(key);
            return it == m.end() ? std::nullopt : std::optional<std::string>(it->second);
        };
    };
    EXPECT_EQ(readCamSet(lookupOf(file)), s);

    EXPECT_EQ(readCamSet(lookupOf({})), CamSettings{}) << "missing file: 0 / 255, off";
    // Out-of-range numbers are clamped, -5 to 0 and 300 to 255, while text that is no number gives
    // 0. The array alternates minimum and maximum per channel, so OBJ2-3-MIN is index 4.
    const CamSettings odd = readCamSet(lookupOf({{"OBJ1-1-MIN", "-5"}, {"OBJ1-1-MAX", "300"}, {"OBJ2-3-MIN", "x"}}));
    EXPECT_EQ(odd.target1.hsv[0], 0);
    EXPECT_EQ(odd.target1.hsv[1], 255);
    EXPECT_EQ(odd.target2.hsv[4], 0);
}

}  // namespace
