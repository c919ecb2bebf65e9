// The page's small 3D scene: a 10 x 10 grid standing for the camera image (image-up is +Y,
// the image's top-left corner at the origin) and the marker pivot Dummy_planerota with a
// small aircraft in it, placed at target 1 and turned to the bearing of target 2.
#pragma once

#include "cam/cam_core.h"
#include "scene3d/scene_core.h"

namespace zyr::cam {

struct CamScene {
    scene::CameraRig rig;
    int grid = -1;
    int Dummy_planerota = -1;
};

CamScene buildCamScene(scene::SceneGraph& g);

// Steps 2 and 3 of the pipe tick: with an image size known, the marker goes to
// X = OBJ1_X * 10 / width, Y = -OBJ1_Y * 10 / height; it always turns about Z to PLANE_YAW_ANGLE.
void placeMarker(scene::SceneGraph& g, const CamScene& s, const TargetState& t);

}  // namespace zyr::cam
