/*
 * Sizes a Bullet sphere and its volume from the same scaled radius, so the two agree.
 */
#include "engine/physics/SphereCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
float ScaledRadius(float r, const Vec3& scale) {
    const Vec3 s = glm::abs(scale);
    // Mirrored axes count by size, and the floor prevents a zero sphere: radius 0.5 at scale (1,
    // -3, 2) gives 1.5.
    return std::max(std::abs(r) * std::max({s.x, s.y, s.z}), 1e-3f);
}
}  // namespace

void SphereCollider::SetRadius(float r) {
    radius_ = r;
    ShapeChanged();
}

std::shared_ptr<btCollisionShape> SphereCollider::BuildShape(const Vec3& scale) {
    return std::make_unique<btSphereShape>(ScaledRadius(radius_, scale));
}

float SphereCollider::Volume(const Vec3& scale) const {
    const float r = ScaledRadius(radius_, scale);
    return 4.0f / 3.0f * math::kPi * r * r * r;
}

}  // namespace eng
