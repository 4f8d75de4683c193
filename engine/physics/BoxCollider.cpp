/*
 * Turns the box's full size and the object's scale into a Bullet box shape, and into the volume
 * that weighs its share of a body's mass.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/physics/BulletConvert.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace eng {

void BoxCollider::SetSize(const Vec3& s) {
    size_ = s;
    ShapeChanged();
}

std::shared_ptr<btCollisionShape> BoxCollider::BuildShape(const Vec3& scale) {
    // Bullet takes half extents; abs accepts mirrored scales, and the floor keeps a flat side from
    // reaching zero.
    const Vec3 half = glm::max(glm::abs(size_ * scale) * 0.5f, Vec3(1e-3f));
    auto box = std::make_unique<btBoxShape>(bt::ToBt(half));
    // Bullet's margin lies inside the box; thin boxes need a thinner one.
    box->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
    return box;
}

float BoxCollider::Volume(const Vec3& scale) const {
    const Vec3 s = glm::abs(size_ * scale);
    return s.x * s.y * s.z;
}

}  // namespace eng
