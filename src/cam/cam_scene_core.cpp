/*
 * Builds the page's scene once and then moves a single node in it. buildCamScene returns node
 * indices that placeMarker uses on each call, so both need the same graph. The aircraft's parts
 * hang under one pivot, and moving or turning that pivot carries them all.
 */
#include "cam/cam_scene_core.h"

namespace zyr::cam {

using scene::Axis;
using scene::Color;
using scene::SceneGraph;

CamScene buildCamScene(SceneGraph& g) {
    CamScene s;
    g.background = {0.93f, 0.94f, 0.96f, 1.0f};
    g.light.direction = {0, 0, -1};
    s.grid = g.addPart("Grid1", -1, g.addMesh(scene::makeGrid(10, 10, 1)), {0.45f, 0.5f, 0.6f, 1}, {5, -5, 0});
    g.node(s.grid).material.lit = false;

    // The aircraft: a body, four arms and four rotors, nose along +Y.
    s.Dummy_planerota = g.addNode("Dummy_planerota");
    g.node(s.Dummy_planerota).rotation = {{Axis::Z, 0}};
    const Color body{0.25f, 0.3f, 0.4f, 1}, arm{0.55f, 0.55f, 0.6f, 1}, rotor{0.9f, 0.35f, 0.2f, 1};
    g.addPart("plane_body", s.Dummy_planerota, g.addMesh(scene::makeBox(0.35f, 0.5f, 0.12f)), body, {0, 0, 0.15f});
    // A turn of -90 about X takes +Z to +Y, the nose direction.
    g.addPart("plane_nose", s.Dummy_planerota, g.addMesh(scene::makeCone(0.1f, 0.25f)), rotor, {0, 0.3f, 0.15f},
              {{Axis::X, -90}});
    const int armMesh = g.addMesh(scene::makeBox(1.1f, 0.06f, 0.05f));
    g.addPart("plane_arm1", s.Dummy_planerota, armMesh, arm, {0, 0, 0.15f}, {{Axis::Z, 45}});
    g.addPart("plane_arm2", s.Dummy_planerota, armMesh, arm, {0, 0, 0.15f}, {{Axis::Z, -45}});
    const int rotorMesh = g.addMesh(scene::makeCylinder(0.18f, 0.03f));
    // About 0.55 * cos 45°, half the arm length of 1.1 along each axis, which puts the rotors at
    // the arm ends.
    const float r = 0.39f;
    const float at[4][2] = {{r, r}, {-r, r}, {r, -r}, {-r, -r}};
    for (int i = 0; i < 4; ++i)
        g.addPart("plane_rotor" + std::to_string(i + 1), s.Dummy_planerota, rotorMesh, rotor,
                  {at[i][0], at[i][1], 0.2f});

    s.rig.zPivot = g.addNode("cameraz");
    // The grid's centre, so turning the pivots swings the camera around it.
    g.node(s.rig.zPivot).position = {5, -5, 0};
    g.node(s.rig.zPivot).rotation = {{Axis::Z, 0}};
    s.rig.xPivot = g.addNode("camerax", s.rig.zPivot);
    g.node(s.rig.xPivot).rotation = {{Axis::X, 0}};
    s.rig.camera = g.addNode("Camera1", s.rig.xPivot);
    // From below the image's bottom edge, looking down onto its centre.
    g.node(s.rig.camera).position = {0, -9, 11};
    return s;
}

void placeMarker(SceneGraph& g, const CamScene& s, const TargetState& t) {
    scene::Node& m = g.node(s.Dummy_planerota);
    // Without an image size the marker keeps its place, and nothing is divided by zero.
    if (t.WINDOW_WIDTH > 0 && t.WINDOW_HEIGHT > 0) {
        // In a 640 x 480 image, target (320, 120) lands at (5, -2.5); Y is negated because image
        // rows count downwards.
        m.position.x = float(t.OBJ1_X) * 10.0f / float(t.WINDOW_WIDTH);
        m.position.y = -float(t.OBJ1_Y) * 10.0f / float(t.WINDOW_HEIGHT);
    }
    m.rotation = {{Axis::Z, t.PLANE_YAW_ANGLE}};
}

}  // namespace zyr::cam
