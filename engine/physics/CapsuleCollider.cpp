/*
 * Builds a Bullet capsule along the chosen local axis and computes its volume. Both take their
 * dimensions from Scaled(), so mass and collision shape agree. The setters store a value and ask
 * for a rebuild.
 */
#include "engine/physics/CapsuleCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace eng {

void CapsuleCollider::SetRadius(float r) {
    radius_ = r;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
    height_ = h;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(Axis a) {
    direction_ = a;
    ShapeChanged();
}

void CapsuleCollider::Scaled(const Vec3& scale, float& radius, float& height) const {
    const Vec3 s = glm::abs(scale);
    const int axis = static_cast<int>(direction_);
    const float along = s[axis];
    // The cross-section stays round, so the larger cross scale sets the radius. Radius 0.5, height
    // 2, axis Y and scale (2, 1, 3) give radius 1.5, and height rises from 2 to 3: a sphere.
    const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    radius = std::max(std::abs(radius_) * across, 1e-3f);
    height = std::max(std::abs(height_) * along, 2 * radius);
}

std::shared_ptr<btCollisionShape> CapsuleCollider::BuildShape(const Vec3& scale) {
    float r = 0, h = 0;
    Scaled(scale, r, h);
    const float cylinder = h - 2 * r;  // Bullet measures the straight part only
    switch (direction_) {
        case Axis::X: return std::make_unique<btCapsuleShapeX>(r, cylinder);
        case Axis::Z: return std::make_unique<btCapsuleShapeZ>(r, cylinder);
        case Axis::Y: break;
    }
    return std::make_unique<btCapsuleShape>(r, cylinder);
}

float CapsuleCollider::Volume(const Vec3& scale) const {
    float r = 0, h = 0;
    Scaled(scale, r, h);
    // The two caps together make one full sphere.
    return math::kPi * r * r * (h - 2 * r) + 4.0f / 3.0f * math::kPi * r * r * r;
}

}  // namespace eng
