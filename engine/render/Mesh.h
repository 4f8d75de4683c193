#pragma once
// Triangle meshes on the CPU. The render system uploads them to the GPU the first time
// they are drawn; nothing here touches the graphics API.
//
// Winding: seen from outside, a triangle (a, b, c) has cross(b - a, c - a) pointing the
// way its surface faces (the render system culls the other side).
#include "engine/math/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace eng::render {

struct Aabb {
    Vec3 min{0};
    Vec3 max{0};

    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 extents() const { return (max - min) * 0.5f; }
    // The box around this one after `m` (rotation, scale and translation).
    Aabb Transformed(const Mat4& m) const;
    void Encapsulate(const Vec3& p);
    void Encapsulate(const Aabb& b);
    // A box that any Encapsulate replaces.
    static Aabb Empty();
    bool empty() const { return min.x > max.x; }
};

struct Mesh {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;  // one per position, or empty to compute smooth ones
    std::vector<Vec2> uvs;      // one per position, or empty (all 0)
    // One per position, or empty (white). One mesh can carry a whole block or vehicle of
    // differently coloured things in one draw. Alpha says how far the renderer's colour
    // tints the vertex: 1 multiplies it (paint), 0 leaves it as it is (trim, lamps, tyres).
    // Transparency is the renderer's alone.
    std::vector<Color> colors;
    std::vector<uint32_t> indices;
    Aabb bounds;

    size_t vertexCount() const { return positions.size(); }
    size_t triangleCount() const { return indices.size() / 3; }
    // Empty when the arrays fit together, otherwise what is wrong with them.
    std::string Validate() const;
    // Fills in normals left empty, drops spare capacity and recomputes the bounds.
    void Finish();
    // Adds `part` placed by `model`, every vertex in `color` (the part's own colours are
    // ignored). `part` needs its normals. Mirroring matrices keep the triangles facing out.
    void Append(const Mesh& part, const Mat4& model, const Color& color);
    // Smooth normals: each vertex gets the area-weighted mean of its triangles' normals.
    void RecalculateNormals();
    void RecalculateBounds();
};

}  // namespace eng::render
