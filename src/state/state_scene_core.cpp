#include "state/state_scene_core.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace zyr::views {

using namespace zyr::scene;

namespace {

constexpr Color kGrid{0.25f, 0.25f, 0.25f, 0.45f};

struct Meshes {
    int box = -1;  // unit cube, scaled per part
    int cylinder = -1, cone = -1, sphere = -1;
};

int part(SceneGraph& g, const std::string& name, int parent, int mesh, const Color& c, const Vec3& at, const Vec3& size,
         std::vector<RotationStep> rot = {}) {
    const int n = g.addPart(name, parent, mesh, c, at, std::move(rot));
    g.node(n).scale = size;
    return n;
}

// Model 1: an X-frame quadcopter, nose along +Y. Red propellers in front, navigation lights
// red at the front and green at the back, two skids below.
void buildQuad(SceneGraph& g, const Meshes& m, int root) {
    const Color body{0.20f, 0.22f, 0.26f, 1}, arm{0.12f, 0.12f, 0.13f, 1}, motor{0.55f, 0.57f, 0.60f, 1};
    const Color propFront{0.90f, 0.25f, 0.20f, 1}, propBack{0.15f, 0.15f, 0.15f, 1};
    const Color red{1.0f, 0.1f, 0.1f, 1}, green{0.1f, 0.95f, 0.2f, 1}, gear{0.85f, 0.85f, 0.85f, 1};
    part(g, "body", root, m.box, body, {0, 0, 0}, {0.42f, 0.56f, 0.12f});
    part(g, "canopy", root, m.sphere, {0.95f, 0.55f, 0.1f, 1}, {0, 0.05f, 0.07f}, {0.15f, 0.22f, 0.07f});
    for (int i = 0; i < 4; ++i) {
        const float deg = 45.0f + 90.0f * float(i);  // clockwise from the nose: FR, BR, BL, FL
        const float rad = deg * 3.14159265f / 180.0f;
        const float sx = std::sin(rad), sy = std::cos(rad);
        const bool front = sy > 0;
        const std::string k = std::to_string(i + 1);
        part(g, "arm" + k, root, m.box, arm, {sx * 0.45f, sy * 0.45f, 0}, {0.07f, 0.8f, 0.05f}, {{Axis::Z, deg}});
        const Vec3 tip{sx * 0.82f, sy * 0.82f, 0};
        part(g, "motor" + k, root, m.cylinder, motor, tip + Vec3{0, 0, 0.05f}, {0.09f, 0.09f, 0.12f});
        part(g, "prop" + k, root, m.box, front ? propFront : propBack, tip + Vec3{0, 0, 0.12f}, {0.6f, 0.05f, 0.01f},
             {{Axis::Z, 30.0f * float(i)}});
        part(g, "hub" + k, root, m.cone, motor, tip + Vec3{0, 0, 0.15f}, {0.03f, 0.03f, 0.05f});
        part(g, "light" + k, root, m.sphere, front ? red : green, tip + Vec3{0, 0, -0.05f}, {0.035f, 0.035f, 0.035f});
    }
    for (int side = -1; side <= 1; side += 2) {
        const float x = float(side) * 0.16f;
        part(g, "strut_f", root, m.cylinder, gear, {x, 0.12f, -0.14f}, {0.012f, 0.012f, 0.18f});
        part(g, "strut_b", root, m.cylinder, gear, {x, -0.12f, -0.14f}, {0.012f, 0.012f, 0.18f});
        part(g, "skid", root, m.cylinder, gear, {x, 0, -0.23f}, {0.015f, 0.015f, 0.5f}, {{Axis::X, 90}});
    }
}

// Model 2: a round-bodied hexacopter with a GPS mast and four landing legs.
void buildHexa(SceneGraph& g, const Meshes& m, int root) {
    const Color body{0.92f, 0.92f, 0.94f, 1}, arm{0.25f, 0.35f, 0.55f, 1}, motor{0.15f, 0.15f, 0.17f, 1};
    // Spinning propellers read as translucent discs.
    const Color propFront{0.95f, 0.6f, 0.1f, 0.6f}, prop{0.3f, 0.3f, 0.32f, 0.5f};
    const Color red{1.0f, 0.1f, 0.1f, 1}, green{0.1f, 0.95f, 0.2f, 1}, leg{0.2f, 0.2f, 0.2f, 1};
    part(g, "body", root, m.cylinder, body, {0, 0, 0}, {0.26f, 0.26f, 0.1f});
    part(g, "dome", root, m.sphere, arm, {0, 0, 0.05f}, {0.18f, 0.18f, 0.08f});
    part(g, "gps_mast", root, m.cylinder, leg, {0, -0.1f, 0.15f}, {0.01f, 0.01f, 0.2f});
    part(g, "gps", root, m.cylinder, {0.1f, 0.1f, 0.1f, 1}, {0, -0.1f, 0.26f}, {0.06f, 0.06f, 0.02f});
    for (int i = 0; i < 6; ++i) {
        const float deg = 60.0f * float(i);
        const float rad = deg * 3.14159265f / 180.0f;
        const float sx = std::sin(rad), sy = std::cos(rad);
        const std::string k = std::to_string(i + 1);
        part(g, "arm" + k, root, m.cylinder, arm, {sx * 0.42f, sy * 0.42f, 0}, {0.025f, 0.025f, 0.6f},
             {{Axis::Z, deg}, {Axis::X, 90}});
        const Vec3 tip{sx * 0.72f, sy * 0.72f, 0};
        part(g, "motor" + k, root, m.cylinder, motor, tip + Vec3{0, 0, 0.04f}, {0.08f, 0.08f, 0.1f});
        part(g, "prop" + k, root, m.cylinder, i == 0 || i == 1 || i == 5 ? propFront : prop, tip + Vec3{0, 0, 0.1f},
             {0.26f, 0.26f, 0.008f});
        part(g, "light" + k, root, m.sphere, sy > 0 ? red : green, tip + Vec3{0, 0, -0.04f}, {0.03f, 0.03f, 0.03f});
    }
    for (int i = 0; i < 4; ++i) {
        const float rad = (45.0f + 90.0f * float(i)) * 3.14159265f / 180.0f;
        const Vec3 at{std::sin(rad) * 0.2f, std::cos(rad) * 0.2f, -0.17f};
        part(g, "leg", root, m.cone, leg, at, {0.03f, 0.03f, 0.26f});
        part(g, "foot", root, m.sphere, leg, at + Vec3{0, 0, -0.13f}, {0.03f, 0.03f, 0.03f});
    }
}

}  // namespace

FlightStateScene buildFlightStateScene(SceneGraph& g) {
    FlightStateScene s;
    Meshes m;
    m.box = g.addMesh(makeBox(1, 1, 1));
    m.cylinder = g.addMesh(makeCylinder(1, 1, 28));
    m.cone = g.addMesh(makeCone(1, 1, 20));
    m.sphere = g.addMesh(makeSphere(1, 18, 12));

    auto grid = [&](const char* name, float sx, float sy, const Vec3& at, std::vector<RotationStep> rot) {
        const int n = g.addPart(name, -1, g.addMesh(makeGrid(sx, sy, 1.0f)), kGrid, at, std::move(rot));
        g.node(n).material.lit = false;
    };
    grid("Grid_floor", 12, 10, {1, 0, 0}, {});
    grid("Grid_back", 12, 10, {1, 5, 5}, {{Axis::X, 90}});
    grid("Grid_side", 10, 10, {-5, 0, 5}, {{Axis::Y, 90}});

    s.rig.zPivot = g.addNode("cameraz");
    g.node(s.rig.zPivot).rotation = {{Axis::Z, kShowYaw}};
    s.rig.xPivot = g.addNode("camerax", s.rig.zPivot);
    g.node(s.rig.xPivot).rotation = {{Axis::X, 25}};
    s.rig.camera = g.addNode("Camera1", s.rig.xPivot);
    g.node(s.rig.camera).position = {-0.562083f, -18.4472f, 4.79145f};
    g.light.direction = {-0.35f, 0.5f, -0.8f};

    s.title = g.addPart("Text3D1", -1, g.addMesh(makeTextSlab(1, 1, 1)), {0.1f, 0.3f, 0.75f, 1}, {-4, 4, 10},
                        {{Axis::X, -90}, {Axis::Y, 45}, {Axis::Z, 0}});
    g.node(s.title).scale = {6, 1, 0.3f};
    g.node(s.title).text = "ZYR GS";
    g.node(s.title).material.lit = false;
    g.animations.push_back({s.title, 1, 30, 60, 5.0});

    s.Dummy_roate = g.addNode("Dummy_roate");
    g.node(s.Dummy_roate).position = {0, 0, 5};
    // The camera faces the attitude pivot, so the model stays in the middle of the view
    // however the rig is turned (the pivot lies on the rig's vertical axis).
    s.rig.aim = s.Dummy_roate;
    s.Dummy_plane_ld = g.addNode("Dummy_plane_ld", s.Dummy_roate);
    g.node(s.Dummy_plane_ld).scale = {3, 3, 3};
    buildQuad(g, m, s.Dummy_plane_ld);
    s.Dummy_plane_jl = g.addNode("Dummy_plane_jl", s.Dummy_roate);
    g.node(s.Dummy_plane_jl).scale = {3, 3, 3};
    g.node(s.Dummy_plane_jl).rotation = {{Axis::Z, -48}};
    g.node(s.Dummy_plane_jl).visible = false;
    buildHexa(g, m, s.Dummy_plane_jl);
    return s;
}

void setAttitude(SceneGraph& g, int pivot, float roll, float pitch, float yaw) {
    auto& steps = g.node(pivot).rotation;
    steps.clear();
    steps.push_back({Axis::Z, yaw});
    steps.push_back({Axis::X, -pitch});
    // The scene turns clockwise seen from an axis' positive end, which suits yaw (a compass
    // heading) and the negated pitch (nose up). About the nose axis that sense would lift
    // the right wing for a positive roll, against the attitude indicator and the device's
    // convention (positive roll banks right), so roll is applied in the opposite sense:
    // the model turns by the roll angle about its Y axis counter-clockwise seen from the nose.
    steps.push_back({Axis::Y, -roll});
}

bool attitudeMovesAPixel(const DrawnAttitude& drawn, float roll, float pitch, float yaw, int viewWidth,
                         int viewHeight) {
    // A view not laid out yet takes every attitude, so it shows the latest once it has a size.
    if (!drawn.drawn || viewWidth <= 0 || viewHeight <= 0 || !std::isfinite(roll) || !std::isfinite(pitch) ||
        !std::isfinite(yaw))
        return true;
    const auto turn = [](float a, float b) {
        float d = std::fmod(std::fabs(a - b), 360.0f);
        if (d > 180.0f) d = 360.0f - d;
        return d;
    };
    const float largest = std::max({turn(roll, drawn.roll), turn(pitch, drawn.pitch), turn(yaw, drawn.yaw)});
    const float radius = std::max(1.0f, static_cast<float>(std::min(viewWidth, viewHeight)) / 2.0f);
    constexpr float kDegreesPerRadian = 57.29578f;
    return largest * radius >= kDegreesPerRadian;
}

void showModel(SceneGraph& g, const FlightStateScene& s, int index) {
    g.node(s.Dummy_plane_ld).visible = index == 0;
    g.node(s.Dummy_plane_jl).visible = index != 0;
}

}  // namespace zyr::views
