#pragma once
#include "engine/physics/Collider.h"

namespace eng {

class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float r);

protected:
    // A non-uniform scale grows the sphere by its largest axis.
    std::shared_ptr<btCollisionShape> BuildShape(const Vec3& scale) override;
    float Volume(const Vec3& scale) const override;
    std::optional<glm::vec4> ShapeFields() const override { return glm::vec4(radius_, 0, 0, 0); }

private:
    friend void RegisterPhysicsTypes();
    float radius_ = 0.5f;
};

}  // namespace eng
