/*
 * Turns a tree of nodes into the matrices and visibility answers needed to draw it. World matrices
 * are worked out on every call from position, rotation steps and scale, up the parent chain, so an
 * edit to a node shows in the next query. Animations and the camera rig act by writing angles and
 * positions into nodes, and must therefore run before the view or the fingerprint of a frame is
 * taken. Nodes refer to each other and to meshes by index, and both lists only grow, so an index
 * stays valid. A parent chain must end in a negative index, or the walks up the tree would not
 * finish.
 */
#include "scene3d/scene_core.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace zyr::scene {

namespace {
constexpr double kPi = 3.14159265358979323846;
float radians(float degrees) { return static_cast<float>(degrees * kPi / 180.0); }
}  // namespace

Mat4 Mat4::identity() {
    Mat4 r;
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1;
    return r;
}

Mat4 Mat4::translation(const Vec3& t) {
    Mat4 r = identity();
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Mat4 Mat4::scaling(const Vec3& s) {
    Mat4 r = identity();
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    return r;
}

Mat4 Mat4::rotation(Axis axis, float degrees) {
    // Clockwise seen from the positive end of the axis: the counter-clockwise matrix of
    // the negated angle.
    const float a = -radians(degrees);
    // For 90 degrees about Z, c is 0 and s is -1, so +Y gets x = -s = 1 and lands on +X.
    const float c = std::cos(a), s = std::sin(a);
    Mat4 r = identity();
    auto set = [&r](int row, int col, float v) { r.m[col * 4 + row] = v; };
    switch (axis) {
        case Axis::X:
            set(1, 1, c), set(1, 2, -s), set(2, 1, s), set(2, 2, c);
            break;
        case Axis::Y:
            set(0, 0, c), set(0, 2, s), set(2, 0, -s), set(2, 2, c);
            break;
        case Axis::Z:
            set(0, 0, c), set(0, 1, -s), set(1, 0, s), set(1, 1, c);
            break;
    }
    return r;
}

Mat4 Mat4::perspective(float fovyDegrees, float aspect, float n, float f) {
    const float t = 1.0f / std::tan(radians(fovyDegrees) / 2);
    Mat4 r;
    r.m[0] = t / aspect;
    r.m[5] = t;
    // Maps the near plane to -1 and the far plane to 1 after division by w, which is -z. With n =
    // 1 and f = 3 the terms are -2 and -3: z = -1 gives -1 / 1, z = -3 gives 3 / 3. The planes
    // must differ.
    r.m[10] = (f + n) / (n - f);
    r.m[11] = -1;
    r.m[14] = 2 * f * n / (n - f);
    return r;
}

Mat4 Mat4::lookAt(const Vec3& eye, const Vec3& target, const Vec3& up) {
    const Vec3 f = normalized(target - eye);
    Vec3 s = cross(f, up);
    if (length(s) < 1e-6f) s = cross(f, Vec3{0, 1, 0});  // looking straight along `up`
    s = normalized(s);
    // Rebuilt from the other two axes, so the `up` passed in need not be perpendicular to the line
    // of sight.
    const Vec3 u = cross(s, f);
    Mat4 r = identity();
    r.m[0] = s.x, r.m[4] = s.y, r.m[8] = s.z;
    r.m[1] = u.x, r.m[5] = u.y, r.m[9] = u.z;
    r.m[2] = -f.x, r.m[6] = -f.y, r.m[10] = -f.z;
    // The translation is the eye expressed in the new axes and negated, which puts the eye at the
    // origin and the target on -Z.
    r.m[12] = -dot(s, eye);
    r.m[13] = -dot(u, eye);
    r.m[14] = dot(f, eye);
    return r;
}

// Vectors are columns, so in a * b the right-hand matrix acts first.
Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float v = 0;
            for (int k = 0; k < 4; ++k) v += m[k * 4 + row] * o.m[c * 4 + k];
            r.m[c * 4 + row] = v;
        }
    return r;
}

// The fourth row is ignored, so this suits placement and view matrices but not a perspective one.
Vec3 Mat4::point(const Vec3& p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vec3 Mat4::direction(const Vec3& d) const {
    return {m[0] * d.x + m[4] * d.y + m[8] * d.z, m[1] * d.x + m[5] * d.y + m[9] * d.z,
            m[2] * d.x + m[6] * d.y + m[10] * d.z};
}

Mat4 composeRotation(const std::vector<RotationStep>& steps) {
    Mat4 r = Mat4::identity();
    for (const auto& s : steps) r = r * Mat4::rotation(s.axis, s.degrees);
    return r;
}

float SwingAnimation::at(double seconds) const {
    if (secondsEachWay <= 0) return from;
    // Cosine easing over a full there-and-back cycle of 2 * secondsEachWay.
    const double phase = std::fmod(seconds, 2 * secondsEachWay) / secondsEachWay;  // 0 .. 2
    // Swinging 0 to 90 with 2 seconds each way: at 1 s the phase is 0.5 and k is 0.5, giving 45;
    // at 2 s k is 1, giving 90; at 3 s it is back at 45.
    const double k = (1 - std::cos(kPi * phase)) / 2;
    return static_cast<float>(from + (to - from) * k);
}

int SceneGraph::addNode(std::string name, int parent) {
    Node n;
    n.name = std::move(name);
    n.parent = parent;
    nodes_.push_back(std::move(n));
    return nodeCount() - 1;
}

int SceneGraph::addMesh(Mesh mesh) {
    meshes_.push_back(std::make_shared<const Mesh>(std::move(mesh)));
    return meshCount() - 1;
}

int SceneGraph::addPart(std::string name, int parent, int mesh, const Color& color, const Vec3& position,
                        std::vector<RotationStep> rotation) {
    const int i = addNode(std::move(name), parent);
    // Taken only after addNode, because appending can move the nodes in memory. References from
    // node() likewise do not survive a later addNode.
    Node& n = nodes_[i];
    n.mesh = mesh;
    n.material.color = color;
    n.position = position;
    n.rotation = std::move(rotation);
    return i;
}

int SceneGraph::find(std::string_view name) const {
    for (int i = 0; i < nodeCount(); ++i)
        if (nodes_[i].name == name) return i;
    return -1;
}

Mat4 SceneGraph::local(int index) const {
    const Node& n = nodes_.at(index);
    // Scale acts first, in the node's own axes, and the position last, so a node's own rotation
    // and scale never shift its origin.
    return Mat4::translation(n.position) * composeRotation(n.rotation) * Mat4::scaling(n.scale);
}

Mat4 SceneGraph::world(int index) const {
    Mat4 r = local(index);
    // Each ancestor goes on the left, so it acts after everything below it.
    for (int p = nodes_.at(index).parent; p >= 0; p = nodes_.at(p).parent) r = local(p) * r;
    return r;
}

bool SceneGraph::shown(int index) const {
    for (int i = index; i >= 0; i = nodes_.at(i).parent)
        if (!nodes_.at(i).visible) return false;
    return true;
}

void SceneGraph::animate(double seconds) {
    for (const auto& a : animations) {
        if (a.node < 0 || a.node >= nodeCount()) continue;
        auto& steps = nodes_[a.node].rotation;
        // The angle is overwritten, not added to, so the pose depends on `seconds` alone and calls
        // may skip or go back in time. Animations naming a missing node or step are passed over.
        if (a.step >= 0 && a.step < static_cast<int>(steps.size())) steps[a.step].degrees = a.at(seconds);
    }
}

namespace {
// FNV-1a over the bytes of plain values.
struct Fingerprint {
    uint64_t h = 14695981039346656037ull;
    void bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    // Hashes the raw memory of the value, so T must hold no pointers and no padding bytes, whose
    // content could differ between equal values.
    template <class T>
    void add(const T& v) {
        bytes(&v, sizeof v);
    }
};
}  // namespace

uint64_t SceneGraph::drawnState() const {
    Fingerprint f;
    f.add(nodes_.size());
    // The count is enough, since meshes are only added and never altered.
    f.add(meshes_.size());
    for (const Node& n : nodes_) {
        f.add(n.parent);
        f.add(n.position);
        f.add(n.scale);
        for (const RotationStep& r : n.rotation) {
            f.add(r.axis);
            f.add(r.degrees);
        }
        // The length goes in as well, so that lists of different lengths cannot run together into
        // the same bytes; the text below is treated the same way.
        f.add(n.rotation.size());
        f.add(n.visible);
        f.add(n.mesh);
        f.add(n.material.color);
        f.add(n.material.lit);
        f.bytes(n.text.data(), n.text.size());
        f.add(n.text.size());
    }
    f.add(light.direction);
    f.add(light.color);
    f.add(light.ambient);
    f.add(background);
    return f.h;
}

bool SceneGraph::inView(int index, const Mat4& viewProjection) const {
    const Node& n = nodes_.at(index);
    // Stays a single point at the node's origin when there is no mesh or the mesh is empty.
    Vec3 lo{0, 0, 0}, hi{0, 0, 0};
    if (n.mesh >= 0 && !meshes_.at(n.mesh)->vertices.empty()) {
        const auto& vs = meshes_.at(n.mesh)->vertices;
        // Starts at a real vertex, as starting from zero would stretch the box to the origin.
        lo = hi = {vs.front().px, vs.front().py, vs.front().pz};
        for (const Vertex& v : vs) {
            lo = {std::min(lo.x, v.px), std::min(lo.y, v.py), std::min(lo.z, v.pz)};
            hi = {std::max(hi.x, v.px), std::max(hi.y, v.py), std::max(hi.z, v.pz)};
        }
    }
    const Mat4 m = viewProjection * world(index);
    // Count, for each of the six clip planes, the corners beyond it.
    std::array<int, 6> beyond{};
    for (int c = 0; c < 8; ++c) {
        // The three bits of c pick the corner: c = 5 takes hi.x, lo.y and hi.z.
        const float x = (c & 1) ? hi.x : lo.x, y = (c & 2) ? hi.y : lo.y, z = (c & 4) ? hi.z : lo.z;
        float clip[4];
        for (int r = 0; r < 4; ++r) clip[r] = m(r, 0) * x + m(r, 1) * y + m(r, 2) * z + m(r, 3);
        const float w = clip[3];
        // Compared with w rather than divided by it, so corners behind the camera, where w is
        // negative, need no special case.
        beyond[0] += clip[0] < -w;
        beyond[1] += clip[0] > w;
        beyond[2] += clip[1] < -w;
        beyond[3] += clip[1] > w;
        beyond[4] += clip[2] < -w;
        beyond[5] += clip[2] > w;
    }
    // All 8 corners beyond the same plane put the whole box outside. A box outside but not wholly
    // beyond one plane still counts as in view, so the test errs towards drawing.
    for (int b : beyond)
        if (b == 8) return false;
    return true;
}

bool SceneGraph::animationInView(const Mat4& viewProjection) const {
    for (const auto& a : animations)
        if (a.node >= 0 && a.node < nodeCount() && shown(a.node) && inView(a.node, viewProjection)) return true;
    return false;
}

namespace {
// Adds the step when the list is empty, so the returned reference always has something to write
// to. The axis matters only then; an existing first step keeps its own.
float& firstAngle(SceneGraph& g, int node, Axis axis) {
    auto& steps = g.node(node).rotation;
    if (steps.empty()) steps.push_back({axis, 0});
    return steps.front().degrees;
}
// The reading form leaves the scene untouched and reports 0 for a pivot without steps.
float firstAngle(const SceneGraph& g, int node) {
    const auto& steps = g.node(node).rotation;
    return steps.empty() ? 0.0f : steps.front().degrees;
}
}  // namespace

float CameraRig::yaw(const SceneGraph& g) const { return firstAngle(g, zPivot); }
float CameraRig::tilt(const SceneGraph& g) const { return firstAngle(g, xPivot); }
void CameraRig::setYaw(SceneGraph& g, float degrees) const { firstAngle(g, zPivot, Axis::Z) = degrees; }

// Angles add up without wrapping or limits.
void CameraRig::orbit(SceneGraph& g, float dx, float dy) const {
    firstAngle(g, zPivot, Axis::Z) += dx;
    firstAngle(g, xPivot, Axis::X) += dy;
}

void CameraRig::zoom(SceneGraph& g, int wheelDelta) const {
    g.node(camera).position = g.node(camera).position + Vec3{0, 1, 0} * (float(wheelDelta) / 30.0f * 0.1f);
}

Vec3 CameraRig::eye(const SceneGraph& g) const { return g.world(camera).point({0, 0, 0}); }
Vec3 CameraRig::target(const SceneGraph& g) const { return g.world(aim >= 0 ? aim : zPivot).point({0, 0, 0}); }

// Only the position of the camera node counts; its own rotation steps have no effect on the view.
Mat4 CameraRig::view(const SceneGraph& g) const {
    // Up is the tilt pivot's own Z, so tilting past the vertical never flips the picture.
    const Vec3 up = g.world(xPivot).direction({0, 0, 1});
    return Mat4::lookAt(eye(g), target(g), up);
}

}  // namespace zyr::scene
