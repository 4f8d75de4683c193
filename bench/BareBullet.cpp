/*
 * Keeps a second Bullet world in step with the game's, so that Bullet's work can be run without
 * the engine around it. Mirror brings the set of copies up to date, Follow gives them the
 * originals' poses, velocities and sleep states and works out the wheel rays, and Step casts those
 * rays and advances the world. The map from original to copy ties these together. Follow reads the
 * originals through its keys, so Mirror has to run after a body is removed and before the next
 * Follow.
 */
#include "bench/BareBullet.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/vehicle/VehicleController.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <unordered_set>

namespace bench {

namespace {

btVector3 ToBt(const eng::Vec3& v) { return {v.x, v.y, v.z}; }

// Turns Bullet's inverse inertia back into inertia. A zero means the axis cannot turn and stays
// zero, which Bullet reads the same way: (0.5, 0, 0.25) gives (2, 0, 4).
btVector3 Invert(const btVector3& v) {
    return {v.x() != 0 ? 1 / v.x() : 0, v.y() != 0 ? 1 / v.y() : 0, v.z() != 0 ? 1 / v.z() : 0};
}

// The game's own materials callback reads its components from the user pointers.
constexpr int kForeignFlags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;

// Gathers a mesh's triangles as Bullet hands them out, scaled.
class TriangleCopier final : public btInternalTriangleIndexCallback {
public:
    explicit TriangleCopier(btTriangleMesh& out) : out_(out) {}
    // addTriangle stores the corner positions, so the copy does not depend on the game's mesh
    // data.
    void internalProcessTriangleIndex(btVector3* t, int, int) override { out_.addTriangle(t[0], t[1], t[2]); }

private:
    btTriangleMesh& out_;
};

// A copy of `s` (children included) that the copies own; null for a kind of shape the game
// does not build.
btCollisionShape* CopyShape(const btCollisionShape& s, std::vector<std::unique_ptr<btCollisionShape>>& shapes,
                            std::vector<std::unique_ptr<btTriangleMesh>>& meshes) {
    std::unique_ptr<btCollisionShape> c;
    switch (s.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const auto& box = static_cast<const btBoxShape&>(s);
            // The extents read here include the scaling, while the constructor wants them without
            // it. A half extent of 1 scaled by 2 reads as 2, is divided back to 1, and becomes 2
            // again when the scaling is set below.
            auto b = std::make_unique<btBoxShape>(box.getHalfExtentsWithMargin() / box.getLocalScaling());
            b->setMargin(box.getMargin());
            b->setLocalScaling(box.getLocalScaling());
            c = std::move(b);
            break;
        }
        case SPHERE_SHAPE_PROXYTYPE: c = std::make_unique<btSphereShape>(static_cast<const btSphereShape&>(s).getRadius()); break;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& cap = static_cast<const btCapsuleShape&>(s);
            // The constructors take the full length of the cylinder part, without the caps, so a
            // half height of 0.5 is passed on as 1.
            const btScalar r = cap.getRadius(), h = 2 * cap.getHalfHeight();
            if (cap.getUpAxis() == 0)
                c = std::make_unique<btCapsuleShapeX>(r, h);
            else if (cap.getUpAxis() == 2)
                c = std::make_unique<btCapsuleShapeZ>(r, h);
            else
                c = std::make_unique<btCapsuleShape>(r, h);
            break;
        }
        case EMPTY_SHAPE_PROXYTYPE: c = std::make_unique<btEmptyShape>(); break;
        case COMPOUND_SHAPE_PROXYTYPE: {
            const auto& compound = static_cast<const btCompoundShape&>(s);
            auto out = std::make_unique<btCompoundShape>(compound.getDynamicAabbTree() != nullptr, compound.getNumChildShapes());
            for (int i = 0; i < compound.getNumChildShapes(); ++i) {
                btCollisionShape* child = CopyShape(*compound.getChildShape(i), shapes, meshes);
                // One child that cannot be copied gives up the whole compound, since a partial one
                // would collide differently. Children copied so far stay owned by `shapes` and go
                // with it.
                if (!child) return nullptr;
                out->addChildShape(compound.getChildTransform(i), child);
            }
            c = std::move(out);
            break;
        }
        case TRIANGLE_MESH_SHAPE_PROXYTYPE: {
            const auto& mesh = static_cast<const btBvhTriangleMeshShape&>(s);
            auto triangles = std::make_unique<btTriangleMesh>();
            TriangleCopier copier(*triangles);
            // Bounds as wide as Bullet's floats go, so no triangle is left out.
            const btVector3 far(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
            mesh.getMeshInterface()->InternalProcessAllTriangles(&copier, -far, far);
            // A mesh without triangles becomes an empty shape: there is nothing to build a tree
            // over, yet the object still gets a copy.
            if (triangles->getNumTriangles() == 0) {
                c = std::make_unique<btEmptyShape>();
                break;
            }
            // The shape keeps a bare pointer to the triangles, so they have to stay alive in
            // `meshes` as long as it does.
            c = std::make_unique<btBvhTriangleMeshShape>(triangles.get(), mesh.usesQuantizedAabbCompression(), true);
            meshes.push_back(std::move(triangles));
            break;
        }
        default: return nullptr;
    }
    btCollisionShape* raw = c.get();
    shapes.push_back(std::move(c));
    return raw;
}

// Measured at the identity transform, so moving the object does not change the result and
// SameShape can compare the numbers exactly.
void Bounds(const btCollisionShape& s, btVector3& lo, btVector3& hi) {
    btTransform identity;
    identity.setIdentity();
    s.getAabb(identity, lo, hi);
}

}  // namespace

BareBullet::Copy BareBullet::Make(const btCollisionObject& o) {
    Copy copy;
    btCollisionShape* shape = CopyShape(*o.getCollisionShape(), copy.shapes, copy.meshes);
    // A copy with a null object tells Mirror to leave this one out. It never enters the map, so
    // the next Mirror tries it again.
    if (!shape) return copy;
    copy.source = o.getCollisionShape();
    Bounds(*copy.source, copy.boundsMin, copy.boundsMax);
    std::unique_ptr<btCollisionObject> c;
    if (const btRigidBody* rb = btRigidBody::upcast(&o)) {
        // Bullet stores the inverse mass: 0.001 becomes 1000, and 0, which stands for a body that
        // forces cannot move, stays 0.
        const btScalar inv = rb->getInvMass();
        btRigidBody::btRigidBodyConstructionInfo info(inv > 0 ? 1 / inv : 0, nullptr, shape, Invert(rb->getInvInertiaDiagLocal()));
        auto body = std::make_unique<btRigidBody>(info);
        body->setDamping(rb->getLinearDamping(), rb->getAngularDamping());
        body->setSleepingThresholds(rb->getLinearSleepingThreshold(), rb->getAngularSleepingThreshold());
        body->setLinearFactor(rb->getLinearFactor());
        body->setAngularFactor(rb->getAngularFactor());
        body->setFlags(rb->getFlags());
        c = std::move(body);
    } else {
        c = std::make_unique<btCollisionObject>();
        c->setCollisionShape(shape);
    }
    // Set after construction, so the original's static and kinematic flags replace those Bullet
    // derived from the mass. The material flag is removed because the copies are given no user
    // pointers for that callback to read.
    c->setCollisionFlags(o.getCollisionFlags() & ~kForeignFlags);
    c->setFriction(o.getFriction());
    c->setRestitution(o.getRestitution());
    c->setWorldTransform(o.getWorldTransform());
    c->setInterpolationWorldTransform(o.getWorldTransform());
    copy.object = std::move(c);
    return copy;
}

bool BareBullet::SameShape(const Copy& c, const btCollisionObject& o) {
    // The game rebuilds a body's shape in place of the old one, which may come back at the
    // same address: the bounds tell a reshaped one apart.
    if (o.getCollisionShape() != c.source) return false;
    btVector3 lo, hi;
    Bounds(*o.getCollisionShape(), lo, hi);
    return lo == c.boundsMin && hi == c.boundsMax;
}

// The world holds bare pointers, so this has to come before the Copy is erased or destroyed.
void BareBullet::Remove(Copy& c) {
    if (auto* rb = btRigidBody::upcast(c.object.get()))
        world_.removeRigidBody(rb);
    else
        world_.removeCollisionObject(c.object.get());
}

namespace {

class SkipOne final : public btCollisionWorld::ClosestRayResultCallback {
public:
    SkipOne(const btVector3& from, const btVector3& to, const btCollisionObject* skip)
        : ClosestRayResultCallback(from, to), skip_(skip) {
        m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces | btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    // The skipped object is turned away at the broadphase, before its shape is tested. With a null
    // skip just the usual group and mask test applies.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return proxy->m_clientObject != skip_ && ClosestRayResultCallback::needsCollision(proxy);
    }

private:
    const btCollisionObject* skip_;
};

}  // namespace

BareBullet::BareBullet(eng::PhysicsWorld& game) : game_(game) {
    const btDiscreteDynamicsWorld& g = *game.dynamicsWorld();
    // World gravity and solver settings are taken once here; neither Mirror nor Follow picks up
    // later changes to them.
    world_.setGravity(g.getGravity());
    world_.getSolverInfo() = const_cast<btDiscreteDynamicsWorld&>(g).getSolverInfo();
    world_.setForceUpdateAllAabbs(g.getForceUpdateAllAabbs());
    Mirror();
}

BareBullet::~BareBullet() {
    // copies_ is declared after world_ and so destroyed first; without this the world would be
    // left with pointers to dead objects while it cleans up.
    for (auto& [original, copy] : copies_) Remove(copy);
}

const btCollisionObject* BareBullet::CopyOf(const btCollisionObject* original) const {
    const auto it = copies_.find(original);
    return it == copies_.end() ? nullptr : it->second.object.get();
}

void BareBullet::Mirror() {
    const btCollisionObjectArray& all = game_.dynamicsWorld()->getCollisionObjectArray();
    // Gathers the originals seen in this pass, so that the loop below can drop the copies whose
    // original is not among them.
    std::unordered_set<const btCollisionObject*> present;
    for (int i = 0; i < all.size(); ++i) {
        const btCollisionObject* o = all[i];
        present.insert(o);
        auto it = copies_.find(o);
        if (it != copies_.end()) {
            if (SameShape(it->second, *o)) continue;
            Remove(it->second);
            copies_.erase(it);
        }
        Copy c = Make(*o);
        if (!c.object) continue;  // a kind of shape the game does not build
        // An object outside the broadphase has no proxy to read its filters from, so it gets
        // Bullet's defaults.
        const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
        const int group = proxy ? proxy->m_collisionFilterGroup : btBroadphaseProxy::DefaultFilter;
        const int mask = proxy ? proxy->m_collisionFilterMask : btBroadphaseProxy::AllFilter;
        if (auto* rb = btRigidBody::upcast(c.object.get())) {
            world_.addRigidBody(rb, group, mask);
            rb->setGravity(btRigidBody::upcast(o)->getGravity());  // the world set its own on adding
        } else {
            world_.addCollisionObject(c.object.get(), group, mask);
        }
        // Comes after adding, since Bullet puts static bodies to sleep at that point. The forced
        // form is needed because the plain setter does not override a state that disables
        // deactivation.
        c.object->forceActivationState(o->getActivationState());
        copies_.emplace(o, std::move(c));
    }
    for (auto it = copies_.begin(); it != copies_.end();) {
        // An original that has left may already be freed, so its key is only compared here, never
        // followed.
        if (present.count(it->first)) {
            ++it;
            continue;
        }
        Remove(it->second);
        it = copies_.erase(it);
    }
    vehicles_.clear();
    for (eng::VehicleController* v : game_.world().FindObjectsOfType<eng::VehicleController>())
        if (v->isActiveAndEnabled()) vehicles_.emplace_back(v);
}

void BareBullet::Follow() {
    for (auto& [original, c] : copies_) {
        btCollisionObject* copy = c.object.get();
        copy->setWorldTransform(original->getWorldTransform());
        copy->setInterpolationWorldTransform(original->getWorldTransform());
        if (const btRigidBody* o = btRigidBody::upcast(original)) {
            auto* b = btRigidBody::upcast(copy);
            b->setLinearVelocity(o->getLinearVelocity());
            b->setAngularVelocity(o->getAngularVelocity());
            // Bullet keeps separate interpolation values beside the real ones; both are set so
            // that none remain from the copy's own last step.
            b->setInterpolationLinearVelocity(o->getLinearVelocity());
            b->setInterpolationAngularVelocity(o->getAngularVelocity());
            // The time spent at rest is copied too, so a body near sleep is as near to it in both
            // worlds.
            b->setDeactivationTime(o->getDeactivationTime());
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
        // The rays run in the copied world, so the object to skip is the copy of the vehicle's
        // body, not the original. With no copy, nothing is skipped.
        const btCollisionObject* skip = it == copies_.end() ? nullptr : it->second.object.get();
        const eng::Transform& t = v->transform();
        const eng::Vec3 up = t.up();
        for (const eng::VehicleWheel& w : v->wheels) {
            // The ray starts one rest length above the wheel position and ends one radius below
            // it. For an upright vehicle with a wheel at height 1, rest length 0.3 and radius 0.4,
            // it runs from 1.3 down to 0.6.
            const eng::Vec3 from = t.TransformPoint(w.position) + up * v->suspensionRestLength;
            rays_.push_back({ToBt(from), ToBt(from - up * (v->suspensionRestLength + w.radius)), skip});
        }
    }
}

void BareBullet::Step(float dt) {
    for (const Ray& r : rays_) {
        // The hit is not used; the cast is made for its work alone. The rays are those of the last
        // Follow, so a second Step without one casts the same rays again.
        SkipOne cb(r.from, r.to, r.skip);
        world_.rayTest(r.from, r.to, cb);
    }
    // With the fixed step equal to dt and at most one substep, a call makes one full step and
    // leaves no remainder of time to interpolate.
    world_.stepSimulation(dt, 1, dt);
}

}  // namespace bench
