/*
 * Generates the vertices of simple shapes from their dimensions. The solid shapes go through two
 * helpers that append whole triangles, wound counter-clockwise seen from outside, so corners
 * shared by neighbours are repeated and no index list is needed. Flat faces get one normal per
 * face, curved ones a normal per corner so that shading runs smoothly across the facets. The grid
 * instead appends pairs of line ends and marks its mesh as lines.
 */
#include "scene3d/mesh_core.h"

#include <cmath>

namespace zyr::scene {

namespace {

constexpr float kPi = 3.14159265358979f;

// The normals are passed apart from the positions because curved surfaces need ones that differ
// from the flat normal of the triangle. The -1 texture coordinates mark the corners as untextured.
void tri(Mesh& m, const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& na, const Vec3& nb, const Vec3& nc) {
    m.vertices.push_back({a.x, a.y, a.z, na.x, na.y, na.z, -1, -1});
    m.vertices.push_back({b.x, b.y, b.z, nb.x, nb.y, nb.z, -1, -1});
    m.vertices.push_back({c.x, c.y, c.z, nc.x, nc.y, nc.z, -1, -1});
}

// A quad a-b-c-d (counter-clockwise seen from the outside) with texture coordinates.
void quad(Mesh& m, const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, bool textured) {
    // Taken from three corners only, so all four must lie in one plane.
    const Vec3 n = normalized(cross(b - a, c - a));
    const float t0 = textured ? 0.0f : -1.0f, t1 = textured ? 1.0f : -1.0f;
    const Vertex va{a.x, a.y, a.z, n.x, n.y, n.z, t0, t0};
    const Vertex vb{b.x, b.y, b.z, n.x, n.y, n.z, t1, t0};
    const Vertex vc{c.x, c.y, c.z, n.x, n.y, n.z, t1, t1};
    const Vertex vd{d.x, d.y, d.z, n.x, n.y, n.z, t0, t1};
    // Split along the diagonal a-c; both halves keep the winding of the quad.
    m.vertices.insert(m.vertices.end(), {va, vb, vc, va, vc, vd});
}

Vec3 ring(float radius, float angle, float z) { return {radius * std::cos(angle), radius * std::sin(angle), z}; }

}  // namespace

float dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float length(const Vec3& v) { return std::sqrt(dot(v, v)); }
// A zero vector comes back unchanged, which avoids a division by zero.
Vec3 normalized(const Vec3& v) {
    const float l = length(v);
    return l > 0 ? v * (1.0f / l) : v;
}

Mesh makeBox(float sx, float sy, float sz) {
    Mesh m;
    const float x = sx / 2, y = sy / 2, z = sz / 2;
    quad(m, {-x, -y, z}, {x, -y, z}, {x, y, z}, {-x, y, z}, false);      // top
    quad(m, {-x, y, -z}, {x, y, -z}, {x, -y, -z}, {-x, -y, -z}, false);  // bottom
    quad(m, {-x, -y, -z}, {x, -y, -z}, {x, -y, z}, {-x, -y, z}, false);  // front (-Y)
    quad(m, {x, y, -z}, {-x, y, -z}, {-x, y, z}, {x, y, z}, false);      // back (+Y)
    quad(m, {x, -y, -z}, {x, y, -z}, {x, y, z}, {x, -y, z}, false);      // right (+X)
    quad(m, {-x, y, -z}, {-x, -y, -z}, {-x, -y, z}, {-x, y, z}, false);  // left (-X)
    return m;
}

// Only the two large faces are built, 12 vertices in all; the thin sides are left open. The lower
// face starts at +X, so its texture runs towards -X and reads unmirrored when seen from below.
Mesh makeTextSlab(float sx, float sy, float sz) {
    Mesh m;
    const float x = sx / 2, y = sy / 2, z = sz / 2;
    quad(m, {-x, -y, z}, {x, -y, z}, {x, y, z}, {-x, y, z}, true);
    quad(m, {x, -y, -z}, {-x, -y, -z}, {-x, y, -z}, {x, y, -z}, true);
    return m;
}

Mesh makeCylinder(float radius, float height, int segments) {
    Mesh m;
    const float h = height / 2;
    const Vec3 up{0, 0, 1}, down{0, 0, -1};
    for (int i = 0; i < segments; ++i) {
        // Both angles come from the index rather than a running sum, so rounding does not build up
        // around the circle and neighbouring segments meet exactly. With 24 segments each spans 15
        // degrees.
        const float a0 = 2 * kPi * float(i) / float(segments), a1 = 2 * kPi * float(i + 1) / float(segments);
        const Vec3 b0 = ring(radius, a0, -h), b1 = ring(radius, a1, -h);
        const Vec3 t0 = ring(radius, a0, h), t1 = ring(radius, a1, h);
        const Vec3 n0 = ring(1, a0, 0), n1 = ring(1, a1, 0);
        tri(m, b0, b1, t1, n0, n1, n1);
        tri(m, b0, t1, t0, n0, n1, n0);
        tri(m, {0, 0, h}, t0, t1, up, up, up);
        // b1 comes before b0 here so that the lower cap faces down.
        tri(m, {0, 0, -h}, b1, b0, down, down, down);
    }
    return m;
}

Mesh makeCone(float radius, float height, int segments) {
    Mesh m;
    const float h = height / 2;
    // The Z part of the side normal for a radial part of 1; height must not be 0. For radius 1 and
    // height 2 it is 0.5: the normal (1, 0, 0.5) is perpendicular to the side edge (-1, 0, 2),
    // since -1 + 1 = 0.
    const float slope = radius / height;
    const Vec3 apex{0, 0, h}, down{0, 0, -1};
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2 * kPi * float(i) / float(segments), a1 = 2 * kPi * float(i + 1) / float(segments);
        const Vec3 b0 = ring(radius, a0, -h), b1 = ring(radius, a1, -h);
        const Vec3 n0 = normalized(ring(1, a0, slope)), n1 = normalized(ring(1, a1, slope));
        // The tip has no single normal, so each segment uses the one at its middle angle.
        const Vec3 na = normalized(ring(1, (a0 + a1) / 2, slope));
        tri(m, b0, b1, apex, n0, n1, na);
        tri(m, {0, 0, -h}, b1, b0, down, down, down);
    }
    return m;
}

Mesh makeSphere(float radius, int slices, int stacks) {
    Mesh m;
    auto at = [&](int slice, int stack) {
        const float theta = kPi * float(stack) / float(stacks) - kPi / 2;  // latitude
        const float phi = 2 * kPi * float(slice) / float(slices);
        // A point on the unit sphere, used both as the normal and, times the radius, as the
        // position.
        return Vec3{std::cos(theta) * std::cos(phi), std::cos(theta) * std::sin(phi), std::sin(theta)};
    };
    for (int st = 0; st < stacks; ++st) {
        for (int sl = 0; sl < slices; ++sl) {
            const Vec3 a = at(sl, st), b = at(sl + 1, st), c = at(sl + 1, st + 1), d = at(sl, st + 1);
            // At the poles one edge of the patch shrinks to a point: a and b coincide in the first
            // stack, c and d in the last. The triangle that would have no area is skipped there.
            if (st > 0) tri(m, a * radius, b * radius, c * radius, a, b, c);
            if (st < stacks - 1) tri(m, a * radius, c * radius, d * radius, a, c, d);
        }
    }
    return m;
}

Mesh makeGrid(float sx, float sy, float step) {
    Mesh m;
    m.kind = Mesh::Kind::Lines;
    const float x = sx / 2, y = sy / 2;
    auto line = [&m](const Vec3& a, const Vec3& b) {
        m.vertices.push_back({a.x, a.y, a.z, 0, 0, 1, -1, -1});
        m.vertices.push_back({b.x, b.y, b.z, 0, 0, 1, -1, -1});
    };
    // The small addition keeps a quotient just under a whole number from losing a line; step must
    // be above 0. Lines start at the negative edge: size 5 with step 2 gives lines at -2.5, -0.5
    // and 1.5, and none on the far edge.
    const int nx = static_cast<int>(std::floor(sx / step + 1e-4f));
    const int ny = static_cast<int>(std::floor(sy / step + 1e-4f));
    for (int i = 0; i <= nx; ++i) line({-x + float(i) * step, -y, 0}, {-x + float(i) * step, y, 0});
    for (int j = 0; j <= ny; ++j) line({-x, -y + float(j) * step, 0}, {x, -y + float(j) * step, 0});
    return m;
}

}  // namespace zyr::scene
