#pragma once
#include "engine/physics/Collider.h"

#include <utility>

namespace eng {

enum class Axis { X, Y, Z };

template <class E>
struct EnumNames;
template <>
struct EnumNames<Axis> {
    static constexpr std::pair<const char*, Axis> values[] = {{"X", Axis::X}, {"Y", Axis::Y}, {"Z", Axis::Z}};
};

// A capsule along one local axis; `height` is the whole length, caps included, and a
// height below the diameter gives a sphere.
class CapsuleCollider : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float r);
    float height() const { return height_; }
    void SetHeight(float h);
    Axis direction() const { return direction_; }
    void SetDirection(Axis a);

protected:
    std::shared_ptr<btCollisionShape> BuildShape(const Vec3& scale) override;
    float Volume(const Vec3& scale) const override;
    std::optional<glm::vec4> ShapeFields() const override {
        return glm::vec4(radius_, height_, static_cast<float>(direction_), 0);
    }

private:
    friend void RegisterPhysicsTypes();
    // Radius and full height after scaling.
    void Scaled(const Vec3& scale, float& radius, float& height) const;
    float radius_ = 0.5f;
    float height_ = 2;
    Axis direction_ = Axis::Y;
};

}  // namespace eng
