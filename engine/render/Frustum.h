#pragma once
// The six planes of a view-projection (graphics API clip space), for culling boxes.
#include "engine/math/Math.h"
#include "engine/render/Mesh.h"

#include <array>

namespace eng::render {

class Frustum {
public:
    explicit Frustum(const Mat4& viewProj);
    // False only when the box lies wholly outside one plane (so some boxes near corners
    // pass although they are outside: harmless for culling).
    bool Intersects(const Aabb& box) const;

private:
    std::array<Vec4, 6> planes_;  // xyz normal pointing inside, w offset
};

}  // namespace eng::render
