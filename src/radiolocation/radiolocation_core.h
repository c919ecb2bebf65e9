// The positioning page's rules, free of widgets: taking the settings from the controls in
// their order, the frames 0x3A and 0x3B, the 3D scene of the anchor rectangle and the tag,
// and the texts of the live values.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "protocol/module_settings.h"
#include "scene3d/scene_core.h"

namespace zyr::radiolocation {

// What the controls hold.
struct LocationInputs {
    int modeItem = 0;      // 0 "基站", 1 "定位点"
    int locationItem = 0;  // 0 FL .. 5 ALT2
    int runMode = 0;       // 0 .. 2
    int filterMode = 0;    // 0 .. 10
    double antDelay = 309.20;
    std::array<bool, 6> anchors{true, false, false, false, false, false};  // FL FR BL BR ALT1 ALT2
    std::string baudText = "500000";
    bool enableIns = false;
    std::array<bool, 4> reports{true, false, true, false};  // 测距数据, 测距差分, 位置数据, 位置差分
};

struct Taken {
    LocationSettings env;
    LocationSettings2 adv;
    bool tickFrontLeft = false;  // no anchor was ticked: "前左 FL" becomes ticked
    bool tickDistances = false;  // the report fields were all off: "测距数据" becomes ticked
};

// The settings in the written order. `env` and `adv` are the fields now: width, length,
// height and the offsets are kept from them. Nothing is returned when the baud text is not
// a whole number; then no field changes.
std::optional<Taken> takeSettings(const LocationInputs& in, const LocationSettings& env, const LocationSettings2& adv);

std::vector<uint8_t> buildEnvironmentFrame(const LocationSettings& s);  // 0x3A, 13 bytes
std::vector<uint8_t> buildAdvancedFrame(const LocationSettings2& s);    // 0x3B, 22 bytes

// The location item a module value selects: 1 .. 5 as they are, anything else FL.
int locationItemFor(uint8_t DwmAnchorLocation);

// The 3D view: a floor grid, four anchor cubes, the tag sphere and its floor cone, a light
// and a camera rig of two pivots.
struct LocationScene {
    std::array<int, 4> anchors{};  // FL, FR, BL, BR
    int grid = -1;
    int tag = -1;
    int cone = -1;
    scene::CameraRig rig;
};
LocationScene buildLocationScene(scene::SceneGraph& g);
// Width or length changed: anchors at ±width/2 and ±length/2, the grid the size of the
// rectangle, and everything scaled to min(width, length) / 10.
void setRoom(scene::SceneGraph& g, const LocationScene& s, float width, float length);
void RoundCube_SetScale(scene::SceneGraph& g, const LocationScene& s, float scale);
// The tag from the front-left anchor: x to the right, y towards the back. Its height stays.
void placeTag(scene::SceneGraph& g, const LocationScene& s, float locX, float locY);
// The wheel: the camera moves along the line to the scene origin, closer for a positive delta.
void zoomCamera(scene::SceneGraph& g, const LocationScene& s, int wheelDelta);

// "%.2f"
std::string valueText(float v);

}  // namespace zyr::radiolocation
