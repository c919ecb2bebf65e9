#include "radiolocation/radiolocation_core.h"

#include <algorithm>
#include "protocol/frame.h"
#include "protocol/number_text.h"

namespace zyr::radiolocation {

using scene::Axis;
using scene::Color;
using scene::SceneGraph;
using scene::Vec3;

std::optional<Taken> takeSettings(const LocationInputs& in, const LocationSettings& env, const LocationSettings2& adv) {
    const std::optional<uint32_t> baud = parseBaud(in.baudText);
    if (!baud) return std::nullopt;
    Taken t{env, adv, false, false};
    // The items run opposite to the module's numbers: item 0 is sent as 2 and item 1 as 1.
    // SetChange on the page maps them back, so both must agree.
    t.env.DwmMode = in.modeItem == 0 ? 2 : 1;
    t.env.DwmAnchorLocation = static_cast<uint8_t>(std::clamp(in.locationItem, 0, 5));
    // The sliders offer 0 .. 2 and 0 .. 10, and widen only to show what the module reported:
    // such a value goes back as it came, limited only by its byte.
    t.adv.DwmRunMode = static_cast<uint8_t>(std::clamp(in.runMode, 0, 255));
    t.adv.DwmFilterMode = static_cast<uint8_t>(std::clamp(in.filterMode, 0, 255));
    t.adv.DwmAntDelay = static_cast<float>(std::clamp(in.antDelay, 0.0, 655.35));
    uint8_t bits = 0;
    // The array index is the bit number: FL and BL ticked give 0x01 | 0x04 = 0x05.
    for (std::size_t i = 0; i < in.anchors.size(); ++i)
        if (in.anchors[i]) bits = static_cast<uint8_t>(bits | (1u << i));
    // An empty mask is not sent: FL is put in, and the flag lets the page tick its box to match.
    if (bits == 0) {
        bits = 0x01;
        t.tickFrontLeft = true;
    }
    t.adv.DwmAnchorEnable = bits;
    t.adv.DwmUartBaud = *baud;
    t.adv.DwmEnableINS = in.enableIns;
    std::array<bool, 4> reports = in.reports;
    if (!adv.DwmOutDist && !adv.DwmOutDist_D && !adv.DwmOutLoc && !adv.DwmOutLoc_D) {
        t.tickDistances = true;
        reports[0] = true;
    }
    t.adv.DwmOutDist = reports[0];
    t.adv.DwmOutDist_D = reports[1];
    t.adv.DwmOutLoc = reports[2];
    t.adv.DwmOutLoc_D = reports[3];
    return t;
}

std::vector<uint8_t> buildEnvironmentFrame(const LocationSettings& s) {
    const std::vector<uint8_t> p = s.encode();
    return buildHostFrame(host::LOCATION_SET, p);
}

std::vector<uint8_t> buildAdvancedFrame(const LocationSettings2& s) {
    const std::vector<uint8_t> p = s.encode();
    return buildHostFrame(host::LOCATION_SET2, p);
}

int locationItemFor(uint8_t v) { return v >= 1 && v <= 5 ? v : 0; }

LocationScene buildLocationScene(SceneGraph& g) {
    LocationScene s;
    g.background = {0.93f, 0.94f, 0.96f, 1.0f};
    g.light.direction = {0, 0, -1};  // from the light at (0, 0, 10) down onto the floor
    s.grid = g.addPart("Grid1", -1, g.addMesh(scene::makeGrid(1, 1, 0.1f)), {0.45f, 0.5f, 0.6f, 1}, {0, 0, 0});
    g.node(s.grid).material.lit = false;
    const int cube = g.addMesh(scene::makeBox(1, 1, 1));
    const char* names[4] = {"RoundCube_FL", "RoundCube_FR", "RoundCube_BL", "RoundCube_BR"};
    const Color colors[4] = {
        {0.85f, 0.2f, 0.2f, 1}, {0.2f, 0.6f, 0.9f, 1}, {0.95f, 0.7f, 0.1f, 1}, {0.3f, 0.75f, 0.3f, 1}};
    for (std::size_t i = 0; i < 4; ++i) s.anchors[i] = g.addPart(names[i], -1, cube, colors[i], {0, 0, 0});
    s.tag = g.addPart("Sphere_tag", -1, g.addMesh(scene::makeSphere(0.5f)), {0.9f, 0.3f, 0.6f, 1}, {0, 0, 1});
    s.cone = g.addPart("Cone_tag", -1, g.addMesh(scene::makeCone(0.5f, 1.0f)), {0.2f, 0.2f, 0.25f, 1}, {0, 0, 0});
    s.rig.zPivot = g.addNode("cameraz");
    g.node(s.rig.zPivot).rotation = {{Axis::Z, 0}};
    s.rig.xPivot = g.addNode("camerax", s.rig.zPivot);
    g.node(s.rig.xPivot).rotation = {{Axis::X, 0}};
    s.rig.camera = g.addNode("Camera1", s.rig.xPivot);
    // Seen from behind the back edge, 45 degrees down onto the floor.
    g.node(s.rig.camera).position = {-0.15f, -10, 10};
    // Writes to the grid, anchors, tag and cone, so it has to follow their creation.
    setRoom(g, s, 5, 5);
    return s;
}

// Heights follow the size: a 5 by 5 room gives scale 0.5, which puts the tag at z 0.5 and the
// cone, scaled to 0.25, at z 0.125.
void RoundCube_SetScale(SceneGraph& g, const LocationScene& s, float scale) {
    for (int a : s.anchors) g.node(a).scale = {scale, scale, scale};
    g.node(s.tag).scale = {scale, scale, scale};
    g.node(s.tag).position.z = scale;
    g.node(s.cone).scale = {scale / 2, scale / 2, scale / 2};
    g.node(s.cone).position.z = scale / 4;
}

void setRoom(SceneGraph& g, const LocationScene& s, float width, float length) {
    const float x = width / 2, y = length / 2;
    const Vec3 at[4] = {{-x, y, 0}, {x, y, 0}, {-x, -y, 0}, {x, -y, 0}};  // FL, FR, BL, BR
    for (std::size_t i = 0; i < 4; ++i) {
        g.node(s.anchors[i]).position.x = at[i].x;
        g.node(s.anchors[i]).position.y = at[i].y;
    }
    g.node(s.grid).scale = {width, length, 1};
    RoundCube_SetScale(g, s, std::min(width, length) / 10);
}

// Measures from where the FL cube stands now, so it has to run again after setRoom. With FL at
// (-2.5, 2.5), a reading of (1, 2) lands at (-1.5, 0.5).
void placeTag(SceneGraph& g, const LocationScene& s, float locX, float locY) {
    const Vec3& fl = g.node(s.anchors[0]).position;
    scene::Node& tag = g.node(s.tag);
    tag.position.x = fl.x + locX;
    tag.position.y = fl.y - locY;
    g.node(s.cone).position.x = tag.position.x;
    g.node(s.cone).position.y = tag.position.y;
}

void zoomCamera(SceneGraph& g, const LocationScene& s, int wheelDelta) {
    Vec3& p = g.node(s.rig.camera).position;
    // A wheel step of 120 gives 0.996, so the camera comes 0.4 % closer; -120 gives 1.004.
    const float k = 1.0f - static_cast<float>(wheelDelta) / 30000.0f;
    p = {p.x * k, p.y * k, p.z * k};
}

std::string valueText(float v) { return fixedText(static_cast<double>(v), 2); }

}  // namespace zyr::radiolocation
