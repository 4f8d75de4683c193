/*
 * A box given by its full edge lengths; SetSize() asks for a rebuild, and ShapeFields() exposes
 * the size so an unchanged shape can be kept.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace eng {

class BoxCollider : public Collider {
public:
    Vec3 size() const { return size_; }
    void SetSize(const Vec3& s);

protected:
    std::shared_ptr<btCollisionShape> BuildShape(const Vec3& scale) override;
    float Volume(const Vec3& scale) const override;
    std::optional<glm::vec4> ShapeFields() const override { return glm::vec4(size_, 0); }

private:
    friend void RegisterPhysicsTypes();
    Vec3 size_{1};
};

}  // namespace eng
