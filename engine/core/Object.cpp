/*
 * Implements the object tree and the transforms that follow it. A transform's local pose is the
 * source of truth; its world pose is a cache, marked dirty by the setters down the tree and
 * rebuilt by the getters when next read. Parent links live in Object, and Transform reaches its
 * own parent through its owner. Activation, attaching components and reparenting go through World.
 */
#include "engine/core/Object.h"

#include "engine/core/World.h"

#include <algorithm>

namespace eng {

// ---- Transform

Transform* Transform::parent() const {
    Object* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

void Transform::MarkDirty() {
    ++version_;
    // A clean child implies a clean parent (refreshing reads the parent first), so a
    // dirty transform already has dirty descendants.
    if (dirty_) return;
    dirty_ = true;
    for (Object* c : owner_->children()) c->transform().MarkDirty();
}

// Adds up the counters of the whole parent chain, because MarkDirty stops at a dirty transform and
// leaves the counters below it alone. With counters 3, 5 and 1 from here to the root the result is
// 9, and a change to any of the three raises it.
uint64_t Transform::version() const {
    uint64_t v = version_;
    for (const Transform* p = parent(); p; p = p->parent()) v += p->version_;
    return v;
}

void Transform::Refresh() const {
    if (!dirty_) return;
    if (const Transform* p = parent()) {
        // These getters refresh the parent first, and so on up to the root, which keeps the rule
        // MarkDirty relies on.
        const Vec3 ps = p->lossyScale();
        const Quat pr = p->rotation();
        worldPos_ = p->position() + pr * (ps * localPos_);
        worldRot_ = glm::normalize(pr * localRot_);
        worldScale_ = ps * localScale_;
    } else {
        worldPos_ = localPos_;
        worldRot_ = localRot_;
        worldScale_ = localScale_;
    }
    dirty_ = false;
}

void Transform::SetLocalPosition(const Vec3& p) {
    localPos_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const Quat& q) {
    localRot_ = glm::normalize(q);
    MarkDirty();
}
void Transform::SetLocalScale(const Vec3& s) {
    localScale_ = s;
    MarkDirty();
}

Vec3 Transform::position() const {
    Refresh();
    return worldPos_;
}
Quat Transform::rotation() const {
    Refresh();
    return worldRot_;
}
Vec3 Transform::lossyScale() const {
    Refresh();
    return worldScale_;
}

// Divides per axis and gives 0 where the divisor is almost 0, so a parent flattened on one axis
// yields no infinities.
static Vec3 SafeDiv(const Vec3& a, const Vec3& b) {
    auto d = [](float x, float y) { return std::abs(y) < 1e-12f ? 0.0f : x / y; };
    return {d(a.x, b.x), d(a.y, b.y), d(a.z, b.z)};
}

// Undoes the parent's pose in reverse order: offset, rotation, then scale. Under an unrotated
// parent at x = 10 with scale 2, a world x of 14 is stored as (14 - 10) / 2 = 2.
void Transform::SetPosition(const Vec3& p) {
    if (const Transform* par = parent())
        localPos_ = SafeDiv(glm::inverse(par->rotation()) * (p - par->position()), par->lossyScale());
    else
        localPos_ = p;
    MarkDirty();
}

void Transform::SetRotation(const Quat& q) {
    if (const Transform* par = parent())
        localRot_ = glm::normalize(glm::inverse(par->rotation()) * q);
    else
        localRot_ = glm::normalize(q);
    MarkDirty();
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    SetPosition(p);
    SetRotation(q);
}

// Asking for the current parent, or for the object itself or one of its descendants, changes
// nothing.
void Transform::SetParent(Transform* newParent, bool keepWorldPose) {
    Object* np = newParent ? newParent->object() : nullptr;
    if (np == owner_->parent()) return;
    for (Object* a = np; a; a = a->parent())
        if (a == owner_) return;  // would make a cycle
    // The world pose must be read before Reparent, since afterwards the getters may work from the
    // new parent.
    const Vec3 wp = position();
    const Quat wr = rotation();
    const Vec3 ws = lossyScale();
    owner_->world().Reparent(owner_, np);
    if (keepWorldPose) {
        SetPosition(wp);
        SetRotation(wr);
        localScale_ = newParent ? SafeDiv(ws, newParent->lossyScale()) : ws;
    }
    // Needed even after the setters above, as the scale is written directly; without keepWorldPose
    // the same local pose now gives a different world pose.
    MarkDirty();
}

void Transform::LookAt(const Vec3& target, const Vec3& up) {
    const Vec3 d = target - position();
    // Too short a vector gives no usable direction, so the rotation is kept.
    if (glm::length(d) < 1e-6f) return;
    SetRotation(math::LookRotation(d, up));
}

Vec3 Transform::TransformPoint(const Vec3& local) const { return position() + rotation() * (lossyScale() * local); }

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    return SafeDiv(glm::inverse(rotation()) * (world - position()), lossyScale());
}

Mat4 Transform::localToWorld() const {
    // Scale applies first, then rotation, then translation, in step with TransformPoint.
    Mat4 m = glm::translate(Mat4(1.0f), position()) * glm::mat4_cast(rotation());
    return glm::scale(m, lossyScale());
}

// ---- Object

Object::Object(World* w, std::string name, bool prototype)
    : world_(w), name_(std::move(name)), prototype_(prototype), transform_(this) {}

Object::~Object() = default;

void Object::SetActive(bool active) { world_->SetObjectActive(this, active); }

Object* Object::root() {
    Object* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

std::string Object::Path() const {
    std::string p = name_;
    for (const Object* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
    return p;
}

// Walks a path such as "arm/hand" one name per level. The first live child with a matching name is
// taken and never reconsidered, so a "hand" under a second "arm" is not found. An empty path gives
// null.
Object* Object::FindChild(std::string_view path) const {
    const Object* cur = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Object* next = nullptr;
        for (Object* c : cur->children_)
            if (c->name_ == part && !c->destroyPending_) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return cur == this ? nullptr : const_cast<Object*>(cur);
}

// Searches depth first: a match deep under the first child wins over a direct second child.
Object* Object::FindDescendant(std::string_view name) const {
    for (Object* c : children_) {
        if (c->name_ == name && !c->destroyPending_) return c;
        if (Object* d = c->FindDescendant(name)) return d;
    }
    return nullptr;
}

Component* Object::Attach(std::unique_ptr<Component> c) { return world_->AttachComponent(this, std::move(c)); }

// Changes the links only, keeping the order of the remaining siblings and adding this object last
// under its new parent. The cached world pose is not touched here; Transform::SetParent marks it
// dirty.
void Object::SetParentInternal(Object* p) {
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = p;
    if (p) p->children_.push_back(this);
}

}  // namespace eng
