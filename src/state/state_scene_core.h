// The flight state page's 3D scene: three reference grids, the camera rig, the swinging
// "ZYR GS" sign and the attitude pivot with its two aircraft models.
#pragma once

#include "scene3d/scene_core.h"

namespace zyr::views {

struct FlightStateScene {
    scene::CameraRig rig;     // cameraz, camerax, Camera1, facing Dummy_roate
    int Dummy_roate = -1;     // attitude pivot
    int Dummy_plane_ld = -1;  // model 1: quadcopter
    int Dummy_plane_jl = -1;  // model 2: hexacopter
    int title = -1;           // the "ZYR GS" sign
};

// Fills an empty graph with the scene.
FlightStateScene buildFlightStateScene(scene::SceneGraph& g);

// Sets the attitude pivot from the snapshot's angles (degrees): rotation reset, then yaw
// about Z, the negated pitch about X and roll about Y, each turning about the axes the
// previous step left.
void setAttitude(scene::SceneGraph& g, int pivot, float roll, float pitch, float yaw);

// The attitude last drawn, and whether a new one moves the picture by a pixel: the
// model's tip, at most half the view's smaller side from the pivot, moves by that radius
// times the angle (in radians), so smaller turns are not drawn. Yaw compares across
// the 360 degree wrap.
struct DrawnAttitude {
    float roll = 0, pitch = 0, yaw = 0;
    bool drawn = false;
};
bool attitudeMovesAPixel(const DrawnAttitude& drawn, float roll, float pitch, float yaw, int viewWidth, int viewHeight);

// Shows model 1 (index 0) or model 2 (any other index) and hides the other.
void showModel(scene::SceneGraph& g, const FlightStateScene& s, int index);

// Camera yaw the page's show handler sets.
inline constexpr float kShowYaw = -2.0f;

}  // namespace zyr::views
