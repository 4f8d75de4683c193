/*
 * Scene node with its pose, its place in the hierarchy and its components. An Object owns its
 * components and embeds one Transform, while parent and children are plain pointers. Transform
 * stores local values and caches the world pose, which Refresh() can rebuild from const code. The
 * component searches walk components_ and the parent or child links, passing over components
 * already marked for destruction; the Component templates at the end forward to them.
 */
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Component;
class Object;
class World;

// Position, rotation and scale relative to the parent object. World values are cached
// and recomputed lazily when the transform or one of its parents changed.
class Transform {
public:
    explicit Transform(Object* owner) : owner_(owner) {}

    Object* object() const { return owner_; }
    Transform* parent() const;

    Vec3 localPosition() const { return localPos_; }
    Quat localRotation() const { return localRot_; }
    Vec3 localScale() const { return localScale_; }
    void SetLocalPosition(const Vec3& p);
    void SetLocalRotation(const Quat& q);
    void SetLocalScale(const Vec3& s);
    // Worked out from the quaternion, which is all that is stored, so angles passed to
    // SetLocalEulerAngles can come back as another triple for the same rotation.
    Vec3 localEulerAngles() const { return math::ToEuler(localRot_); }
    void SetLocalEulerAngles(const Vec3& e) { SetLocalRotation(math::Euler(e)); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& q);
    void SetPositionAndRotation(const Vec3& p, const Quat& q);
    Vec3 eulerAngles() const { return math::ToEuler(rotation()); }
    void SetEulerAngles(const Vec3& e) { SetRotation(math::Euler(e)); }

    Vec3 forward() const { return rotation() * math::kForward; }
    Vec3 right() const { return rotation() * math::kRight; }
    Vec3 up() const { return rotation() * math::kUp; }

    // Re-parents; with keepWorldPose the world position, rotation and (approximately)
    // scale stay as they were, otherwise the local values stay.
    void SetParent(Transform* parent, bool keepWorldPose = true);
    void LookAt(const Vec3& target, const Vec3& up = math::kUp);
    // Moves along the world axes, whatever the object's own rotation. Rotate below turns about the
    // object's own axes, because its delta is multiplied on the right.
    void Translate(const Vec3& worldDelta) { SetPosition(position() + worldDelta); }
    void Rotate(const Vec3& localEulerDelta) { SetLocalRotation(localRot_ * math::Euler(localEulerDelta)); }

    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    // Rotation only: position and scale play no part, so a unit quaternion keeps the length.
    // Positions need TransformPoint.
    Vec3 TransformDirection(const Vec3& local) const { return rotation() * local; }
    Vec3 InverseTransformDirection(const Vec3& world) const { return glm::inverse(rotation()) * world; }
    Mat4 localToWorld() const;

    // Bumped on every change of this transform or a parent; lets followers skip work.
    uint64_t version() const;

private:
    friend class Object;
    friend class World;
    void MarkDirty();
    void Refresh() const;

    Object* owner_;
    Vec3 localPos_{0};
    Quat localRot_{1, 0, 0, 0};
    Vec3 localScale_{1};
    // The cache is mutable so that const code can fill it, which makes even a read a possible
    // write when threads share a transform. Starting dirty keeps the initial identity values below
    // from passing for a computed pose.
    mutable bool dirty_ = true;
    mutable Vec3 worldPos_{0};
    mutable Quat worldRot_{1, 0, 0, 0};
    mutable Vec3 worldScale_{1};
    uint64_t version_ = 0;
};

class Object : public Handled {
public:
    ~Object() override;

    World& world() const { return *world_; }
    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    // True for template prototypes: they never run and are not part of any scene.
    bool isPrototype() const { return prototype_; }
    bool destroyPending() const { return destroyPending_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Object* parent() const { return parent_; }
    const std::vector<Object*>& children() const { return children_; }
    Object* root();
    std::string Path() const;  // names from the root, joined by '/'

    // Direct child by name, or a '/'-separated path of child names.
    Object* FindChild(std::string_view pathOrName) const;
    // Depth-first search of all descendants (not this object) by name.
    Object* FindDescendant(std::string_view name) const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = MakeComponent<T>(std::forward<Args>(args)...);
        // Taken before the move, which leaves c empty. The object owns the component, so callers
        // must not delete the pointer.
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    // For a component whose type is known only at run time: with no template argument written, T
    // above cannot be deduced and this overload is chosen.
    Component* AddComponent(std::unique_ptr<Component> c) { return Attach(std::move(c)); }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Returns the first match in components_ order. dynamic_cast lets T be a base class, and a
    // component marked for destruction is skipped in favour of a later match.
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPendingFlag()) return t;
        return nullptr;
    }
    // Appends without clearing out, which CollectInChildren relies on to gather a whole subtree in
    // one vector.
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPendingFlag()) out.push_back(t);
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        // An inactive object skips only its own components; the loop below still descends, and
        // each child is judged by its own flag.
        if (includeInactive || activeInHierarchy_)
            if (T* t = GetComponent<T>()) return t;
        for (Object* ch : children_)
            if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // Starts at this object itself and, unlike the child searches, takes no account of activity.
    template <class T>
    T* GetComponentInParent() const {
        for (const Object* o = this; o; o = o->parent_)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

private:
    friend class World;
    friend class Transform;
    Object(World* w, std::string name, bool prototype);
    Component* Attach(std::unique_ptr<Component> c);
    void SetParentInternal(Object* p);
    void UpdateActiveInHierarchy(bool parentActive);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (includeInactive || activeInHierarchy_) GetComponents<T>(out);
        for (Object* ch : children_) ch->CollectInChildren<T>(out, includeInactive);
    }

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool prototype_ = false;
    bool persistent_ = false;  // survives scene loads (roots only)
    bool destroyPending_ = false;
    Object* parent_ = nullptr;
    std::vector<Object*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    // Points back to its Object through owner_, so an Object has to stay at one address for life.
    Transform transform_;
};

// Defined here because the bodies need the complete Object. object_ is dereferenced unchecked, so
// the component must already be attached.
template <class T>
T* Component::GetComponent() const { return object_->GetComponent<T>(); }
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const { return object_->GetComponentInChildren<T>(includeInactive); }
template <class T>
T* Component::GetComponentInParent() const { return object_->GetComponentInParent<T>(); }

}  // namespace eng
