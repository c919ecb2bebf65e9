// The 3D scene as plain data: vector and matrix math, a tree of nodes (pivots and meshes)
// whose rotations are lists of steps composed in order, a camera rig of two pivots and a
// camera, a directional light and time-driven animations. The widget that draws it only
// reads this; every rule of placement and motion is here, free of any toolkit.
//
// Conventions: Z is up. A positive angle turns clockwise when seen from the positive end of
// its axis (the left-handed habit of scene editors), so a positive turn about Z turns a
// nose pointing along +Y towards +X, like a compass heading.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "scene3d/mesh_core.h"

namespace zyr::scene {

struct Mat4 {
    std::array<float, 16> m{};  // column-major: m[column * 4 + row]

    static Mat4 identity();
    static Mat4 translation(const Vec3& t);
    static Mat4 scaling(const Vec3& s);
    static Mat4 rotation(Axis axis, float degrees);
    static Mat4 perspective(float fovyDegrees, float aspect, float nearPlane, float farPlane);
    static Mat4 lookAt(const Vec3& eye, const Vec3& target, const Vec3& up);

    float operator()(int row, int column) const { return m[column * 4 + row]; }
    Mat4 operator*(const Mat4& o) const;
    Vec3 point(const Vec3& p) const;      // transforms a position
    Vec3 direction(const Vec3& d) const;  // transforms a direction (no translation)
};

struct RotationStep {
    Axis axis = Axis::Z;
    float degrees = 0;
};
// The rotation of a list of steps, each composed onto the orientation the previous ones
// reached (turns about the body's own, already turned axes).
Mat4 composeRotation(const std::vector<RotationStep>& steps);

struct Material {
    Color color{0.7f, 0.7f, 0.7f, 1.0f};
    bool lit = true;  // false: drawn in its flat colour (grids, lights)
};

struct Node {
    std::string name;
    int parent = -1;
    Vec3 position;
    Vec3 scale{1, 1, 1};
    std::vector<RotationStep> rotation;
    bool visible = true;  // hides the node and everything under it
    int mesh = -1;        // index into the scene's meshes; -1 for a pivot
    Material material;
    std::string text;  // painted onto the mesh's textured faces (UTF-8)
};

struct DirectionalLight {
    Vec3 direction{-0.35f, 0.45f, -0.8f};  // world direction the light travels
    Color color{1, 1, 1, 1};
    float ambient = 0.35f;
};

// An angle that swings from `from` to `to` and back forever, `secondsEachWay` each way,
// easing at both ends. It drives step `step` of the rotation of node `node`.
struct SwingAnimation {
    int node = -1;
    int step = 0;
    float from = 0, to = 0;
    double secondsEachWay = 1;
    float at(double seconds) const;
};

class SceneGraph {
public:
    int addNode(std::string name, int parent = -1);
    int addMesh(Mesh mesh);
    // A mesh node under `parent`.
    int addPart(std::string name, int parent, int mesh, const Color& color, const Vec3& position,
                std::vector<RotationStep> rotation = {});

    Node& node(int index) { return nodes_.at(index); }
    const Node& node(int index) const { return nodes_.at(index); }
    int nodeCount() const { return static_cast<int>(nodes_.size()); }
    const Mesh& mesh(int index) const { return *meshes_.at(index); }
    int meshCount() const { return static_cast<int>(meshes_.size()); }
    // First node of that name, or -1.
    int find(std::string_view name) const;

    Mat4 local(int index) const;  // translation * rotation * scale
    Mat4 world(int index) const;  // parents' transforms, outermost first
    // Shown: the node and all its ancestors are visible.
    bool shown(int index) const;

    // Runs every animation at `seconds` since the scene started.
    void animate(double seconds);
    // True when some animation drives a node that is shown and in view of `viewProjection`:
    // only then does advancing the animations change the picture.
    bool animationInView(const Mat4& viewProjection) const;

    // A fingerprint of everything a frame shows (node placement and visibility, meshes,
    // materials, texts, light, background): an unchanged fingerprint draws the same frame.
    uint64_t drawnState() const;
    // False when no part of the node's mesh can be inside the clip volume of `viewProjection`
    // (its bounding box lies wholly beyond one clip plane). A pivot counts as a point.
    bool inView(int index, const Mat4& viewProjection) const;

    DirectionalLight light;
    Color background{0.93f, 0.94f, 0.96f, 1.0f};
    std::vector<SwingAnimation> animations;

private:
    std::vector<Node> nodes_;
    // Meshes never change once added: copies of the graph (the frames handed to the
    // renderer) share them.
    std::vector<std::shared_ptr<const Mesh>> meshes_;
};

// Two pivots and a camera: `zPivot` turns about Z (left-right orbit), `xPivot` under it
// turns about X (tilt), and the camera, placed in the frame of `xPivot`, always faces the
// origin of `aim` (of `zPivot` when there is none). Each pivot's first rotation step is
// its angle.
struct CameraRig {
    int zPivot = -1, xPivot = -1, camera = -1;
    int aim = -1;  // node the camera faces; -1 for zPivot

    float yaw(const SceneGraph& g) const;
    float tilt(const SceneGraph& g) const;
    void setYaw(SceneGraph& g, float degrees) const;
    // Mouse orbit: one degree per pixel; horizontal about Z, vertical about X.
    void orbit(SceneGraph& g, float dxPixels, float dyPixels) const;
    // Wheel zoom: the camera moves along +Y of its parent by wheelDelta / 30 * 0.1 units,
    // so one notch (120) moves it 0.4 towards the pivot. No limit.
    void zoom(SceneGraph& g, int wheelDelta) const;

    Vec3 eye(const SceneGraph& g) const;
    Vec3 target(const SceneGraph& g) const;
    Mat4 view(const SceneGraph& g) const;
};

}  // namespace zyr::scene
