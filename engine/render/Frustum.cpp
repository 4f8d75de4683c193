#include "engine/render/Frustum.h"

namespace eng::render {

Frustum::Frustum(const Mat4& m) {
    // Rows of the matrix (it is stored by columns); each plane is row 3 plus or minus row i.
    auto row = [&m](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    const Vec4 r3 = row(3);
    for (int i = 0; i < 3; ++i) {
        planes_[2 * i] = r3 + row(i);
        planes_[2 * i + 1] = r3 - row(i);
    }
    for (Vec4& p : planes_) p /= glm::length(Vec3(p));
}

bool Frustum::Intersects(const Aabb& box) const {
    if (box.empty()) return false;
    const Vec3 c = box.center(), e = box.extents();
    for (const Vec4& p : planes_) {
        const Vec3 n(p);
        if (glm::dot(n, c) + p.w + glm::dot(glm::abs(n), e) < 0) return false;
    }
    return true;
}

}  // namespace eng::render
