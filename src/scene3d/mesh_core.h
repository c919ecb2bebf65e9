// Triangle and line meshes of simple primitives, as interleaved vertex arrays ready for a
// vertex buffer. All primitives are centred on the origin; round ones have their axis on Z.
#pragma once

#include <vector>

namespace zyr::scene {

enum class Axis { X, Y, Z };

struct Vec3 {
    float x = 0, y = 0, z = 0;

    Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(float k) const { return {x * k, y * k, z * k}; }
    bool operator==(const Vec3&) const = default;
};
float dot(const Vec3& a, const Vec3& b);
Vec3 cross(const Vec3& a, const Vec3& b);
float length(const Vec3& v);
Vec3 normalized(const Vec3& v);

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
};

// Position, normal and texture coordinate. A vertex with u < 0 is not textured.
struct Vertex {
    float px, py, pz;
    float nx, ny, nz;
    float u, v;
};

struct Mesh {
    enum class Kind { Triangles, Lines };
    Kind kind = Kind::Triangles;
    std::vector<Vertex> vertices;
};

Mesh makeBox(float sizeX, float sizeY, float sizeZ);
Mesh makeCylinder(float radius, float height, int segments = 24);
Mesh makeCone(float radius, float height, int segments = 24);
Mesh makeSphere(float radius, int slices = 16, int stacks = 12);
// Lines in the XY plane: sizeX x sizeY, one line every `step` units.
Mesh makeGrid(float sizeX, float sizeY, float step = 1.0f);
// A slab sizeX x sizeY x sizeZ whose two large faces (normal +Z and -Z) carry the whole
// texture, for text painted onto a texture.
Mesh makeTextSlab(float sizeX, float sizeY, float sizeZ);

}  // namespace zyr::scene
