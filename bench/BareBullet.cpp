#include "bench/BareBullet.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/vehicle/VehicleController.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

namespace bench {

namespace {

btVector3 ToBt(const eng::Vec3& v) { return {v.x, v.y, v.z}; }

btVector3 Invert(const btVector3& v) {
    return {v.x() != 0 ? 1 / v.x() : 0, v.y() != 0 ? 1 / v.y() : 0, v.z() != 0 ? 1 / v.z() : 0};
}

// The game's own materials callback reads its components from the user pointers.
constexpr int kForeignFlags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;

std::unique_ptr<btCollisionObject> Copy(const btCollisionObject& o) {
    std::unique_ptr<btCollisionObject> c;
    if (const btRigidBody* rb = btRigidBody::upcast(&o)) {
        const btScalar inv = rb->getInvMass();
        btRigidBody::btRigidBodyConstructionInfo info(inv > 0 ? 1 / inv : 0, nullptr,
                                                      const_cast<btCollisionShape*>(rb->getCollisionShape()),
                                                      Invert(rb->getInvInertiaDiagLocal()));
        auto body = std::make_unique<btRigidBody>(info);
        body->setDamping(rb->getLinearDamping(), rb->getAngularDamping());
        body->setSleepingThresholds(rb->getLinearSleepingThreshold(), rb->getAngularSleepingThreshold());
        body->setLinearFactor(rb->getLinearFactor());
        body->setAngularFactor(rb->getAngularFactor());
        body->setFlags(rb->getFlags());
        c = std::move(body);
    } else {
        c = std::make_unique<btCollisionObject>();
        c->setCollisionShape(const_cast<btCollisionShape*>(o.getCollisionShape()));
    }
    c->setCollisionFlags(o.getCollisionFlags() & ~kForeignFlags);
    c->setFriction(o.getFriction());
    c->setRestitution(o.getRestitution());
    c->setWorldTransform(o.getWorldTransform());
    c->setInterpolationWorldTransform(o.getWorldTransform());
    return c;
}

class SkipOne final : public btCollisionWorld::ClosestRayResultCallback {
public:
    SkipOne(const btVector3& from, const btVector3& to, const btCollisionObject* skip)
        : ClosestRayResultCallback(from, to), skip_(skip) {
        m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces | btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return proxy->m_clientObject != skip_ && ClosestRayResultCallback::needsCollision(proxy);
    }

private:
    const btCollisionObject* skip_;
};

}  // namespace

BareBullet::BareBullet(eng::PhysicsWorld& game) : game_(game) {
    const btDiscreteDynamicsWorld& g = *game.dynamicsWorld();
    world_.setGravity(g.getGravity());
    world_.getSolverInfo() = const_cast<btDiscreteDynamicsWorld&>(g).getSolverInfo();
    world_.setForceUpdateAllAabbs(g.getForceUpdateAllAabbs());
    Mirror();
}

BareBullet::~BareBullet() {
    for (auto& [original, copy] : copies_) {
        if (auto* rb = btRigidBody::upcast(copy.get()))
            world_.removeRigidBody(rb);
        else
            world_.removeCollisionObject(copy.get());
    }
}

void BareBullet::Mirror() {
    const btCollisionObjectArray& all = game_.dynamicsWorld()->getCollisionObjectArray();
    std::unordered_map<const btCollisionObject*, bool> present;
    for (int i = 0; i < all.size(); ++i) {
        const btCollisionObject* o = all[i];
        present[o] = true;
        if (copies_.count(o)) continue;
        auto c = Copy(*o);
        const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
        const int group = proxy ? proxy->m_collisionFilterGroup : btBroadphaseProxy::DefaultFilter;
        const int mask = proxy ? proxy->m_collisionFilterMask : btBroadphaseProxy::AllFilter;
        if (auto* rb = btRigidBody::upcast(c.get())) {
            world_.addRigidBody(rb, group, mask);
            rb->setGravity(btRigidBody::upcast(o)->getGravity());  // the world set its own on adding
        } else {
            world_.addCollisionObject(c.get(), group, mask);
        }
        c->forceActivationState(o->getActivationState());
        copies_.emplace(o, std::move(c));
    }
    for (auto it = copies_.begin(); it != copies_.end();) {
        if (present.count(it->first)) {
            ++it;
            continue;
        }
        if (auto* rb = btRigidBody::upcast(it->second.get()))
            world_.removeRigidBody(rb);
        else
            world_.removeCollisionObject(it->second.get());
        it = copies_.erase(it);
    }
    vehicles_.clear();
    for (eng::VehicleController* v : game_.world().FindObjectsOfType<eng::VehicleController>())
        if (v->isActiveAndEnabled()) vehicles_.emplace_back(v);
}

void BareBullet::Follow() {
    for (auto& [original, copy] : copies_) {
        copy->setWorldTransform(original->getWorldTransform());
        copy->setInterpolationWorldTransform(original->getWorldTransform());
        if (const btRigidBody* o = btRigidBody::upcast(original)) {
            auto* c = btRigidBody::upcast(copy.get());
            c->setLinearVelocity(o->getLinearVelocity());
            c->setAngularVelocity(o->getAngularVelocity());
            c->setInterpolationLinearVelocity(o->getLinearVelocity());
            c->setInterpolationAngularVelocity(o->getAngularVelocity());
            c->setDeactivationTime(o->getDeactivationTime());
        }
        if (copy->getActivationState() != original->getActivationState()) copy->forceActivationState(original->getActivationState());
    }
    // The wheel rays, as each vehicle casts them at the start of a step.
    rays_.clear();
    for (auto& ref : vehicles_) {
        const eng::VehicleController* v = ref.get();
        if (!v) continue;
        const eng::RigidBody* body = v->Rigid();
        auto it = body ? copies_.find(body->btBody()) : copies_.end();
        const btCollisionObject* skip = it == copies_.end() ? nullptr : it->second.get();
        const eng::Transform& t = v->transform();
        const eng::Vec3 up = t.up();
        for (const eng::VehicleWheel& w : v->wheels) {
            const eng::Vec3 from = t.TransformPoint(w.position) + up * v->suspensionRestLength;
            rays_.push_back({ToBt(from), ToBt(from - up * (v->suspensionRestLength + w.radius)), skip});
        }
    }
}

void BareBullet::Step(float dt) {
    for (const Ray& r : rays_) {
        SkipOne cb(r.from, r.to, r.skip);
        world_.rayTest(r.from, r.to, cb);
    }
    world_.stepSimulation(dt, 1, dt);
}

}  // namespace bench
