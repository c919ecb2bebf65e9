#include <gtest/gtest.h>

#include <cmath>

#include "scene3d/scene_core.h"
#include "state/state_scene_core.h"

using namespace zyr::scene;
using namespace zyr::views;

namespace {

constexpr float kDeg = 3.14159265f / 180.0f;

void expectNear(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

class FlightScene : public ::testing::Test {
protected:
    SceneGraph g;
    // The graph is declared first because building the scene fills it. s keeps node indices and
    // the camera rig, so it has meaning only together with a graph of this layout.
    FlightStateScene s = buildFlightStateScene(g);
    // direction leaves out the translation, so these are pure headings: the model's nose is +Y and
    // its right wing +X.
    Vec3 nose() const { return g.world(s.Dummy_roate).direction({0, 1, 0}); }
    Vec3 rightWing() const { return g.world(s.Dummy_roate).direction({1, 0, 0}); }
};

}  // namespace

// The sign is opposite to the right-hand rule, under which +90 about Z would take +Y to -X.
TEST(SceneMath, PositiveAnglesTurnClockwiseSeenFromTheAxis) {
    expectNear(Mat4::rotation(Axis::Z, 90).point({0, 1, 0}), {1, 0, 0});  // north to east
    expectNear(Mat4::rotation(Axis::X, 90).point({0, 0, 1}), {0, 1, 0});
    expectNear(Mat4::rotation(Axis::Y, 90).point({1, 0, 0}), {0, 0, 1});
}

TEST(SceneMath, LookAtPutsTheTargetStraightAhead) {
    const Vec3 eye{3, -10, 6}, target{0, 0, 5};
    const Vec3 v = Mat4::lookAt(eye, target, {0, 0, 1}).point(target);
    EXPECT_NEAR(v.x, 0, 1e-4);
    EXPECT_NEAR(v.y, 0, 1e-4);
    // View space looks along -Z, so a target straight ahead has a negative z equal to its
    // distance, here sqrt(110), about 10.49.
    EXPECT_NEAR(v.z, -length(target - eye), 1e-4);
}

TEST_F(FlightScene, AttitudeTurnsYawThenNegatedPitchThenRollAboutTheTurnedAxes) {
    // The arguments come as roll, pitch, yaw, although the turns are applied with yaw first.
    setAttitude(g, s.Dummy_roate, 0, 30, 90);
    // Yaw 90 first points the nose east; the pitch then lifts it about the turned wing axis.
    // Turning about fixed axes instead would leave the nose level.
    expectNear(nose(), {std::cos(30 * kDeg), 0, std::sin(30 * kDeg)});

    // Setting again starts from no rotation: nothing accumulates between refreshes.
    setAttitude(g, s.Dummy_roate, 0, 30, 90);
    expectNear(nose(), {std::cos(30 * kDeg), 0, std::sin(30 * kDeg)});

    setAttitude(g, s.Dummy_roate, 20, 0, 90);
    // Roll turns about the nose, which yaw already pointed east; a positive roll banks right.
    expectNear(nose(), {1, 0, 0});
    EXPECT_NEAR(rightWing().z, -std::sin(20 * kDeg), 1e-4);
}

TEST(FlightSceneAttitude, ATurnIsDrawnOnceItMovesTheModelsTipByAPixel) {
    const DrawnAttitude drawn{10, -5, 359.9f, true};
    // A 400 x 300 view: the tip 150 px out moves a pixel at 0.382 degrees.
    const struct {
        DrawnAttitude drawn;
        float roll, pitch, yaw;
        int w, h;
        bool moves;
    } cases[] = {
        {{}, 10, -5, 359.9f, 400, 300, true},  // nothing drawn yet
        {drawn, 10, -5, 359.9f, 400, 300, false},
        {drawn, 10.3f, -5.2f, 359.6f, 400, 300, false},
        {drawn, 10.4f, -5, 359.9f, 400, 300, true},
        {drawn, 10, -5.4f, 359.9f, 400, 300, true},
        {drawn, 10, -5, 0.2f, 400, 300, false},  // across the wrap: 0.3 degrees
        {drawn, 10, -5, 0.4f, 400, 300, true},
        {drawn, 10.3f, -5, 359.9f, 1200, 900, true},  // a larger view shows smaller turns
        {drawn, 10.3f, -5, 359.9f, 0, 0, true},       // not laid out yet: every attitude is taken
        {drawn, NAN, -5, 359.9f, 400, 300, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(attitudeMovesAPixel(c.drawn, c.roll, c.pitch, c.yaw, c.w, c.h), c.moves)
            << c.roll << " " << c.pitch << " " << c.yaw << " in " << c.w << "x" << c.h;
}

TEST_F(FlightScene, RollOfMinus3_26TurnsTheModelAboutItsYAxis) {
    setAttitude(g, s.Dummy_roate, -3.26f, 0, 0);
    const auto& steps = g.node(s.Dummy_roate).rotation;
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[2].axis, Axis::Y);
    EXPECT_FLOAT_EQ(steps[2].degrees, 3.26f);  // in the scene's clockwise sense
    expectNear(nose(), {0, 1, 0});
    EXPECT_NEAR(rightWing().z, std::sin(3.26f * kDeg), 1e-5);  // banked left: right wing up
}

TEST_F(FlightScene, RightDragOf90PixelsTurnsTheViewAboutTheVertical) {
    const Vec3 before = s.rig.eye(g), target = s.rig.target(g);
    s.rig.orbit(g, 90, 0);
    EXPECT_FLOAT_EQ(s.rig.yaw(g), kShowYaw + 90);
    expectNear(s.rig.eye(g) - target, Mat4::rotation(Axis::Z, 90).point(before - target));

    // orbit adds to the current angles, so the opposite drag restores the start.
    s.rig.orbit(g, -90, 0);
    expectNear(s.rig.eye(g), before);
}

TEST_F(FlightScene, CameraLooksDownOnTheModelAndVerticalDragTilts) {
    const Vec3 eye = s.rig.eye(g);
    EXPECT_GT(eye.z, 5.0f);  // above the attitude pivot
    EXPECT_LT(eye.y, 0.0f);  // behind the model, whose nose is +Y
    s.rig.orbit(g, 0, 10);
    // One pixel is one degree, so the tilt starts at 25; a downward drag raises the camera.
    EXPECT_FLOAT_EQ(s.rig.tilt(g), 35);
    EXPECT_GT(s.rig.eye(g).z, eye.z);
    // The camera turns about the rig's origin: its distance from there stays.
    EXPECT_NEAR(length(s.rig.eye(g)), length(eye), 1e-4);
}

TEST_F(FlightScene, CameraFacesTheAttitudePivotFromAnyAngle) {
    for (const auto& turn : {Vec3{0, 0, 0}, Vec3{90, 0, 0}, Vec3{-135, 30, 0}, Vec3{45, -40, 0}}) {
        // The turns add up: the yaw offsets are 0, 90, -45 and 0 degrees, the tilt offsets 0, 0,
        // 30 and -10.
        s.rig.orbit(g, turn.x, turn.y);
        const Vec3 ahead = s.rig.view(g).point(g.world(s.Dummy_roate).point({0, 0, 0}));
        EXPECT_NEAR(ahead.x, 0, 1e-3);
        EXPECT_NEAR(ahead.y, 0, 1e-3);
        EXPECT_LT(ahead.z, 0);
    }
}

TEST_F(FlightScene, WheelNotchMovesTheCamera0_4TowardsThePivot) {
    const Vec3 start = g.node(s.rig.camera).position;
    const float dist = length(s.rig.eye(g) - s.rig.target(g));
    s.rig.zoom(g, 120);
    EXPECT_NEAR(g.node(s.rig.camera).position.y - start.y, 0.4f, 1e-5);
    // The bound is below 0.4 because the camera moves along its own y, which need not point
    // exactly at the pivot, so the distance may shrink by slightly less.
    EXPECT_LT(length(s.rig.eye(g) - s.rig.target(g)), dist - 0.35f);
    s.rig.zoom(g, -120);
    // The deltas now sum to 120 - 120 - 240 = -240, two notches back from the start.
    s.rig.zoom(g, -240);  // no limit either way
    EXPECT_NEAR(g.node(s.rig.camera).position.y - start.y, -0.8f, 1e-5);
}

TEST_F(FlightScene, OneModelShownAsChosen) {
    // Takes the node after each model's root to be a part of that model; the assertions below
    // check this before the indices are used.
    const int quadPart = s.Dummy_plane_ld + 1, hexaPart = s.Dummy_plane_jl + 1;
    ASSERT_EQ(g.node(quadPart).parent, s.Dummy_plane_ld);
    ASSERT_EQ(g.node(hexaPart).parent, s.Dummy_plane_jl);
    EXPECT_TRUE(g.shown(quadPart));
    EXPECT_FALSE(g.shown(hexaPart));
    showModel(g, s, 1);
    EXPECT_FALSE(g.shown(quadPart));
    EXPECT_TRUE(g.shown(hexaPart));
    showModel(g, s, 0);
    EXPECT_TRUE(g.shown(quadPart));
    EXPECT_FALSE(g.shown(hexaPart));
}

TEST_F(FlightScene, ModelsSitOnTheAttitudePivotScaledThreeTimes) {
    // A part one unit out on the model sits three units from the pivot at (0, 0, 5).
    const Vec3 p = g.world(s.Dummy_plane_ld).point({0, 1, 0});
    expectNear(p, {0, 3, 5});
    // Model 2 is turned -48 degrees about Z within the pivot.
    const Vec3 q = g.world(s.Dummy_plane_jl).direction({0, 1, 0});
    // direction keeps the scale, so the length is 3: about (-2.23, 2.01, 0).
    expectNear(q, {3 * std::sin(-48 * kDeg), 3 * std::cos(-48 * kDeg), 0});
    // Attitude turns both models.
    setAttitude(g, s.Dummy_roate, 0, 0, 90);
    expectNear(g.world(s.Dummy_plane_ld).point({0, 1, 0}), {3, 0, 5});
}

TEST_F(FlightScene, TitleSwingsBetween30And60DegreesFiveSecondsEachWay) {
    const auto& steps = g.node(s.title).rotation;
    const struct {
        double t;
        float deg;
    } cases[] = {{0, 30}, {2.5, 45}, {5, 60}, {7.5, 45}, {10, 30}, {1005, 60}};
    // animate takes an absolute time, not a step. With a period of 10 s, 1005 s lies at phase 5
    // and gives 60 again.
    for (const auto& c : cases) {
        g.animate(c.t);
        EXPECT_NEAR(steps[1].degrees, c.deg, 1e-3) << c.t;
    }
    EXPECT_FLOAT_EQ(steps[0].degrees, -90);  // the sign stays upright
    for (double t = 0; t < 20; t += 0.37) {
        g.animate(t);
        EXPECT_GE(steps[1].degrees, 30 - 1e-3);
        EXPECT_LE(steps[1].degrees, 60 + 1e-3);
    }
}

TEST(Meshes, ClosedPrimitivesHaveOutwardUnitNormals) {
    const struct {
        const char* name;
        Mesh mesh;
    } cases[] = {{"box", makeBox(2, 1, 0.5f)},
                 {"cylinder", makeCylinder(1, 2, 12)},
                 {"cone", makeCone(1, 2, 12)},
                 {"sphere", makeSphere(1, 10, 8)}};
    for (const auto& c : cases) {
        const auto& v = c.mesh.vertices;
        ASSERT_EQ(c.mesh.kind, Mesh::Kind::Triangles) << c.name;
        ASSERT_FALSE(v.empty()) << c.name;
        ASSERT_EQ(v.size() % 3, 0u) << c.name;
        for (std::size_t i = 0; i < v.size(); i += 3) {
            const Vec3 a{v[i].px, v[i].py, v[i].pz}, b{v[i + 1].px, v[i + 1].py, v[i + 1].pz},
                c3{v[i + 2].px, v[i + 2].py, v[i + 2].pz};
            const Vec3 face = cross(b - a, c3 - a);
            // These shapes are convex with the origin inside, so the direction from the origin to
            // a triangle's centre points outwards and can be compared with the face normal.
            const Vec3 centre = (a + b + c3) * (1.0f / 3);
            // Counter-clockwise seen from outside, so back faces can be culled.
            EXPECT_GT(dot(face, centre), 0) << c.name << " triangle " << i / 3;
            for (int k = 0; k < 3; ++k) {
                const Vec3 n{v[i + k].nx, v[i + k].ny, v[i + k].nz};
                EXPECT_NEAR(length(n), 1, 1e-4) << c.name;
                EXPECT_GT(dot(n, centre), -1e-4) << c.name;
            }
        }
    }
}

TEST(Meshes, GridLinesCoverTheSizeOnePerUnit) {
    const Mesh m = makeGrid(12, 10, 1);
    ASSERT_EQ(m.kind, Mesh::Kind::Lines);
    // n cells need n + 1 lines, so there are 13 one way and 11 the other, with two vertices per
    // line: 48.
    EXPECT_EQ(m.vertices.size(), 2u * (13 + 11));
    for (const auto& v : m.vertices) {
        EXPECT_LE(std::fabs(v.px), 6.0f);
        EXPECT_LE(std::fabs(v.py), 5.0f);
        EXPECT_EQ(v.pz, 0.0f);
    }
}

TEST(Meshes, TextSlabCarriesTheWholeTextureOnBothFaces) {
    const Mesh m = makeTextSlab(6, 1, 0.3f);
    // Two faces of two triangles with three vertices each; the slab has no side walls.
    ASSERT_EQ(m.vertices.size(), 12u);
    float umin = 1, umax = 0;
    for (const auto& v : m.vertices) {
        umin = std::min(umin, v.u);
        umax = std::max(umax, v.u);
        EXPECT_NEAR(std::fabs(v.pz), 0.15f, 1e-6);
    }
    EXPECT_EQ(umin, 0.0f);
    EXPECT_EQ(umax, 1.0f);
}

TEST_F(FlightScene, FingerprintFollowsWhatAFrameShows) {
    // The baseline is taken after a setAttitude call, so the repeat below compares the same steps
    // with the same angles.
    setAttitude(g, s.Dummy_roate, 0, 0, 0);
    const uint64_t start = g.drawnState();
    setAttitude(g, s.Dummy_roate, 0, 0, 0);  // the same attitude: the same picture
    EXPECT_EQ(g.drawnState(), start);
    const auto changed = [&](auto&& change) {
        // The change goes to a copy, so each one is judged against the same starting state. s
        // works on the copy too, because it refers to nodes by index.
        SceneGraph copy = g;
        change(copy);
        return copy.drawnState() != start;
    };
    EXPECT_TRUE(changed([&](SceneGraph& c) { setAttitude(c, s.Dummy_roate, 0.5f, 0, 0); }));
    EXPECT_TRUE(changed([&](SceneGraph& c) { s.rig.orbit(c, 1, 0); }));
    EXPECT_TRUE(changed([&](SceneGraph& c) { s.rig.zoom(c, 120); }));
    EXPECT_TRUE(changed([&](SceneGraph& c) { c.node(s.Dummy_plane_ld).visible = false; }));
    EXPECT_TRUE(changed([&](SceneGraph& c) { c.node(s.title).text = "ZYR"; }));
    EXPECT_TRUE(changed([&](SceneGraph& c) { c.animate(1.0); }));
}

TEST_F(FlightScene, TheSwingingSignIsInViewUntilTheCameraTurnsAway) {
    const Mat4 lens = Mat4::perspective(45, 1.6f, 0.1f, 500);
    EXPECT_TRUE(g.inView(s.title, lens * s.rig.view(g)));
    EXPECT_TRUE(g.animationInView(lens * s.rig.view(g)));
    // Zoom in until the sign leaves the picture; the model it looks at never does.
    int notches = 0;
    // The count bounds the loop at 100 notches, or 40 units of travel. The assertion after it
    // confirms that the loop ended because the sign left the picture.
    while (notches < 100 && g.inView(s.title, lens * s.rig.view(g))) {
        s.rig.zoom(g, 120);
        ++notches;
        EXPECT_TRUE(g.inView(s.Dummy_roate, lens * s.rig.view(g))) << notches;
    }
    ASSERT_LT(notches, 100);
    EXPECT_GT(notches, 5);
    EXPECT_FALSE(g.animationInView(lens * s.rig.view(g)));
    // Zoom is linear in the delta, so one call takes back the notches together.
    s.rig.zoom(g, -120 * notches);
    EXPECT_TRUE(g.animationInView(lens * s.rig.view(g)));
    g.node(s.title).visible = false;
    EXPECT_FALSE(g.animationInView(lens * s.rig.view(g)));  // hidden signs do not swing
}
