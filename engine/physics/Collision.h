#pragma once
// What a component hears when one of its colliders starts touching another
// (Component::OnCollisionEnter). The pointers are valid during the call; keep weak handles
// (Ref<T>) to hold on to them.
#include "engine/math/Math.h"

#include <array>
#include <span>
#include <string>

namespace eng {

class Collider;
class Object;
class RigidBody;

struct ContactPoint {
    Vec3 point{0};
    Vec3 normal{0};  // from the other collider towards this side
    float separation = 0;  // negative while the two overlap
};

struct Collision {
    // A pair touches in at most a few points; Bullet keeps four per pair.
    static constexpr int kMaxContacts = 4;

    Collider* collider = nullptr;      // the other collider
    Object* object = nullptr;          // the other collider's object
    RigidBody* rigidBody = nullptr;    // the other collider's body; null when it is static
    Collider* ownCollider = nullptr;   // this side's collider
    // The other side's velocity relative to this side at the first contact point, taken
    // before the impact was resolved (so its length is the impact speed).
    Vec3 relativeVelocity{0};
    std::array<ContactPoint, kMaxContacts> contactBuffer{};
    int contactCount = 0;

    std::span<const ContactPoint> contacts() const { return {contactBuffer.data(), static_cast<size_t>(contactCount)}; }
    const std::string& tag() const;  // the other collider's object's tag
};

}  // namespace eng
