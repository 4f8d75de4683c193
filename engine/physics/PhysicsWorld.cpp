#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/BulletHeap.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <unordered_map>
#include <utility>

namespace eng {

using bt::ToBt;
using bt::ToQuat;
using bt::ToVec3;

namespace {

// What a Bullet object's user pointer points at.
constexpr int kBodyTag = 0x5b0d1e5;
constexpr int kColliderTag = 0x5c011de;
// A pair starts touching at this separation; it then stays touching for as long as Bullet
// keeps a contact point for it (up to its breaking distance), so resting contacts that
// hover around zero do not report again and again.
constexpr float kTouchDistance = 0.01f;
// Casts without a length limit stop here.
constexpr float kFarRay = 1e5f;
// What each collider of a moving body may touch at once, and each object of a body made
// ahead overlap, that room is kept for: a traffic car on a street overlaps the road, a kerb
// or wall and a car or two (2.7 on average in mission 0's drive); a load of cargo in a truck
// bed touches about one thing per collider.
constexpr int kContactsPerPart = 4;

// The solver's working arrays sized for a busy street from the start, so that a crowd of
// bodies and contacts bigger than any before does not grow them in the middle of a drive.
class ReservedSolver : public btSequentialImpulseConstraintSolver {
public:
    static constexpr int kBodies = 256;
    static constexpr int kContacts = 1024;
    ReservedSolver() {
        m_tmpSolverBodyPool.reserve(kBodies);
        m_tmpSolverContactConstraintPool.reserve(kContacts);
        m_tmpSolverContactFrictionConstraintPool.reserve(2 * kContacts);
        m_orderTmpConstraintPool.reserve(kContacts);
        m_orderFrictionConstraintPool.reserve(2 * kContacts);
    }
};

std::unordered_map<const World*, PhysicsWorld*>& Worlds() {
    static std::unordered_map<const World*, PhysicsWorld*> worlds;
    return worlds;
}

btTransform ColliderFrame(const Collider& c, const Vec3& builtScale) {
    const Transform& t = c.transform();
    const Quat r = t.rotation();
    return ToBt(t.position() + r * (builtScale * c.center()), r);
}

}  // namespace

// stepSimulation without its time accumulator: exactly `substeps` equal substeps, with our
// own work between them.
class PhysicsWorld::StepWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    void ReserveMovingBodies(int more) { m_nonStaticRigidBodies.reserve(m_nonStaticRigidBodies.size() + more); }

    template <class Before, class After>
    void StepExactly(btScalar dt, int substeps, Before before, After after) {
        const btScalar h = dt / btScalar(substeps);
        saveKinematicState(dt);  // kinematic velocities from the move over the whole step
        applyGravity();
        for (int i = 0; i < substeps; ++i) {
            before();
            internalSingleStepSimulation(h);
            synchronizeMotionStates();
            after();
        }
        clearForces();
    }
};

class PhysicsWorld::Dispatcher final : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    void ReserveManifolds(int more) { m_manifoldsPtr.reserve(m_manifoldsPtr.size() + more); }
};

class PhysicsWorld::PairFilter final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        const bool ours = (a->getUserIndex() == kBodyTag || a->getUserIndex() == kColliderTag) &&
                          (b->getUserIndex() == kBodyTag || b->getUserIndex() == kColliderTag);
        if (ours) return ShouldPair(a, b);
        return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) && (p1->m_collisionFilterGroup & p0->m_collisionFilterMask);
    }
};

class PhysicsWorld::RayCallback final : public btCollisionWorld::ClosestRayResultCallback {
public:
    RayCallback(const btVector3& from, const btVector3& to, const QueryFilter& filter)
        : ClosestRayResultCallback(from, to), filter_(filter) {
        // Bullet's default caster for convex shapes misses the surface of a box 100 m wide
        // by a centimetre, of one 500 m wide by decimetres; the GJK caster stays exact.
        m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces | btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return RayMayHit(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter_);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a compound body the shape info names the child collider.
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = ColliderOf(r.m_collisionObject, child);
        if (!c || !RayMayHit(c, filter_)) return m_closestHitFraction;
        collider = c;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    Collider* collider = nullptr;

private:
    const QueryFilter& filter_;
};

class PhysicsWorld::SweepCallback final : public btCollisionWorld::ClosestConvexResultCallback {
public:
    SweepCallback(const btVector3& from, const btVector3& to, const QueryFilter& filter)
        : ClosestConvexResultCallback(from, to), filter_(filter) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return RayMayHit(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter_);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = ColliderOf(r.m_hitCollisionObject, child);
        if (!c || !RayMayHit(c, filter_)) return m_closestHitFraction;
        collider = c;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    Collider* collider = nullptr;

private:
    const QueryFilter& filter_;
};

// ---------------------------------------------------------------- lifetime

PhysicsWorld::PhysicsWorld(World& world) : world_(world) {
    if (Worlds().count(&world)) throw std::logic_error("PhysicsWorld: this world already has a physics world");
    [[maybe_unused]] const bool pooledHeap = bullet_heap::Installed();  // set up before main
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<Dispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<ReservedSolver>();
    dynamics_ = std::make_unique<StepWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    dynamics_->setGravity(ToBt(gravity_));
    // Push overlapping bodies apart by position only: Bullet's default turns shallow
    // overlaps into velocity, which makes a landing box hop off the ground again.
    dynamics_->getSolverInfo().m_splitImpulsePenetrationThreshold = 0;
    // Two cached friction directions per contact: with Bullet's single one, a box resting
    // across two others creeps under a steady push (loads crept out of a truck bed under
    // throttle, whatever the friction).
    dynamics_->getSolverInfo().m_solverMode |= SOLVER_USE_2_FRICTION_DIRECTIONS | SOLVER_ENABLE_FRICTION_DIRECTION_CACHING;
    // Static colliders are many and still; their bounds are refreshed when they move.
    dynamics_->setForceUpdateAllAabbs(false);
    pairFilter_ = std::make_unique<PairFilter>();
    dynamics_->getPairCache()->setOverlapFilterCallback(pairFilter_.get());
    gContactAddedCallback = &CombineMaterials;
    Worlds()[&world] = this;
    world.AddSystem(this);
    for (RigidBody* b : world.FindObjectsOfType<RigidBody>())
        if (b->isActiveAndEnabled()) Register(b);
    for (Collider* c : world.FindObjectsOfType<Collider>())
        if (c->isActiveAndEnabled()) Register(c);
}

PhysicsWorld::~PhysicsWorld() {
    world_.RemoveSystem(this);
    Worlds().erase(&world_);
    // Components outlive us when the world is destroyed later; they drop out of the simulation.
    while (!colliders_.empty()) Unregister(colliders_.back());
    while (!bodies_.empty()) Unregister(bodies_.back());
    if (Worlds().empty()) {
        if (gContactAddedCallback == &CombineMaterials) gContactAddedCallback = nullptr;
        MeshCollider::ReleaseUnusedShapes();
    }
}

PhysicsWorld* PhysicsWorld::Of(const World& world) {
    auto it = Worlds().find(&world);
    return it == Worlds().end() ? nullptr : it->second;
}

btDiscreteDynamicsWorld* PhysicsWorld::dynamicsWorld() const { return dynamics_.get(); }

void PhysicsWorld::SetGravity(const Vec3& g) {
    gravity_ = g;
    dynamics_->setGravity(ToBt(g));
    for (RigidBody* b : bodies_) {
        b->ApplyGravityFlag();
        b->Wake();
    }
}

void PhysicsWorld::SetSubsteps(int n) {
    if (n < 1 || n > 16) {
        LogError("PhysicsWorld::SetSubsteps: " + std::to_string(n) + " is outside 1..16");
        return;
    }
    substeps_ = n;
}

void PhysicsWorld::AddAction(btActionInterface* action) { dynamics_->addAction(action); }
void PhysicsWorld::RemoveAction(btActionInterface* action) { dynamics_->removeAction(action); }

// ---------------------------------------------------------------- identification

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* o, int childIndex) {
    if (o->getUserIndex() == kColliderTag) return static_cast<Collider*>(o->getUserPointer());
    if (o->getUserIndex() != kBodyTag) return nullptr;
    const auto* b = static_cast<const RigidBody*>(o->getUserPointer());
    if (b->solids_.empty()) return nullptr;
    if (b->usesCompound_ && childIndex >= 0 && childIndex < static_cast<int>(b->solids_.size())) return b->solids_[childIndex];
    return b->solids_.front();
}

bool PhysicsWorld::ShouldPair(const btCollisionObject* a, const btCollisionObject* b) {
    struct Side {
        const RigidBody* body = nullptr;
        bool trigger = false;
        bool dynamic = false;
        bool castOnly = false;
    };
    auto side = [](const btCollisionObject* o) {
        Side s;
        if (o->getUserIndex() == kBodyTag) {
            s.body = static_cast<const RigidBody*>(o->getUserPointer());
            s.dynamic = !s.body->isKinematic_;
        } else {
            const auto* c = static_cast<const Collider*>(o->getUserPointer());
            s.body = c->body_;
            s.trigger = c->isTrigger_;
            s.castOnly = c->layer_ == kCastOnlyLayer;
        }
        return s;
    };
    const Side sa = side(a), sb = side(b);
    if (sa.castOnly || sb.castOnly) return false;
    if (sa.body && sa.body == sb.body) return false;                   // a body's trigger and its own parts
    if (sa.trigger || sb.trigger) return sa.body != nullptr || sb.body != nullptr;  // something must move
    return sa.dynamic || sb.dynamic;                                   // kinematic and static never collide
}

bool PhysicsWorld::RayMayHit(const btCollisionObject* o, const QueryFilter& f) {
    if (o->getUserIndex() == kBodyTag)
        return !f.staticOnly && (f.ignoreBody == nullptr || static_cast<const RigidBody*>(o->getUserPointer()) != f.ignoreBody);
    if (o->getUserIndex() == kColliderTag) return RayMayHit(static_cast<const Collider*>(o->getUserPointer()), f);
    return true;
}

bool PhysicsWorld::RayMayHit(const Collider* c, const QueryFilter& f) {
    if (f.ignoreTriggers && c->isTrigger_) return false;
    if (f.ignoreBody && c->body_ == f.ignoreBody) return false;
    if (f.staticOnly && c->body_) return false;
    return (f.layerMask >> (static_cast<uint32_t>(c->layer_) & 31u)) & 1u;  // content may hold any int
}

uint64_t PhysicsWorld::PairKey(const Collider* a, const Collider* b) {
    uint32_t x = a->serial_, y = b->serial_;
    if (x > y) std::swap(x, y);
    return (static_cast<uint64_t>(x) << 32) | y;
}

Vec3 PhysicsWorld::PreStepVelocityAt(const Collider* c, const Vec3& point) {
    const RigidBody* b = c->body_;
    if (!b || !b->inWorld_) return Vec3(0);
    const Vec3 com = ToVec3(b->body_->getCenterOfMassPosition());
    return b->preStepVelocity_ + glm::cross(b->preStepAngularVelocity_, point - com);
}

bool PhysicsWorld::Live(const Ref<Collider>& c, const PhysicsWorld* owner) {
    const Collider* p = c.get();
    return p && p->physics_ == owner;
}

// Two touching colliders use the mean of their materials; Bullet would multiply them.
bool PhysicsWorld::CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                                    const btCollisionObjectWrapper* w1, int, int index1) {
    const Collider* a = ColliderOf(w0->getCollisionObject(), index0);
    const Collider* b = ColliderOf(w1->getCollisionObject(), index1);
    if (a && b) {
        cp.m_combinedFriction = 0.5f * (a->friction_ + b->friction_);
        cp.m_combinedRestitution = 0.5f * (a->bounciness_ + b->bounciness_);
    }
    return false;
}

// ---------------------------------------------------------------- registration

void PhysicsWorld::ReserveBody(RigidBody* b, std::span<Collider* const> colliders) {
    if (b->reserved_) return;
    int triggers = 0;
    for (const Collider* c : colliders) triggers += c->isTrigger();
    b->reserved_ = true;
    b->reservedTriggers_ = triggers;
    b->reservedSolids_ = static_cast<int>(colliders.size()) - triggers;
    CountWaiting(*b, +1);
    reserveDue_ = structureDirty_ = dirty_ = true;
}

// Adds (+1) or takes out (-1) what a body made ahead brings.
void PhysicsWorld::CountWaiting(const RigidBody& b, int sign) {
    waiting_.bodies += sign;
    waiting_.colliders += sign * (b.reservedSolids_ + b.reservedTriggers_);
    waiting_.objects += sign * (1 + b.reservedTriggers_);
    waiting_.triggers += sign * b.reservedTriggers_;
    const int solids = b.reservedSolids_;
    if (solids <= 0) return;
    auto& compounds = waiting_.compounds;
    auto it = std::find_if(compounds.begin(), compounds.end(), [solids](const auto& e) { return e.first == solids; });
    if (it == compounds.end()) {
        if (sign > 0) compounds.emplace_back(solids, sign);
    } else if ((it->second += sign) <= 0) {
        compounds.erase(it);
    }
}

void PhysicsWorld::Register(RigidBody* b) {
    if (b->reserved_) {  // made ahead, joining now: its room is in use
        b->reserved_ = false;
        CountWaiting(*b, -1);
    }
    b->physics_ = this;
    b->serial_ = ++nextSerial_;
    b->slot_ = static_cast<int32_t>(bodies_.size());
    bodies_.push_back(b);
    b->inWorld_ = false;
    b->body_->setUserPointer(b);
    b->body_->setUserIndex(kBodyTag);
    b->ApplyMass();
    b->ApplyDamping();
    b->ApplyLocks();
    b->ApplyGravityFlag();
    MarkOwnersDirty(b->object());
    structureDirty_ = dirty_ = true;
}

void PhysicsWorld::Unregister(RigidBody* b) {
    TakeOutOfWorld(b);
    for (Collider* c : b->attached_) {
        if (c->standalone_) {
            if (c->inWorld_) dynamics_->removeCollisionObject(c->standalone_.get());
            c->standalone_.reset();
            c->inWorld_ = false;
        }
        c->body_ = nullptr;
        c->ownerDirty_ = true;  // static now, or part of a body further up
    }
    b->attached_.clear();
    std::erase(writeOrder_, b);
    RigidBody* last = bodies_.back();
    bodies_[b->slot_] = last;
    last->slot_ = b->slot_;
    bodies_.pop_back();
    b->slot_ = -1;
    b->physics_ = nullptr;
    b->body_->setUserPointer(nullptr);
    b->body_->setUserIndex(-1);
    structureDirty_ = dirty_ = true;
}

void PhysicsWorld::Register(Collider* c) {
    c->physics_ = this;
    c->serial_ = ++nextSerial_;
    c->slot_ = static_cast<int32_t>(colliders_.size());
    colliders_.push_back(c);
    if (!c->shape_) c->shapeDirty_ = true;
    if (const auto fields = c->ShapeFields(); !fields || *fields != c->builtFields_) c->shapeDirty_ = true;
    if (c->transform().lossyScale() != c->builtScale_) c->shapeDirty_ = true;
    c->ownerDirty_ = true;
    structureDirty_ = dirty_ = true;
}

void PhysicsWorld::Unregister(Collider* c) {
    Detach(c);
    ForgetTouches(c->serial_);
    if (!c->ShapeFields()) {
        c->shape_.reset();
        c->shapeDirty_ = true;
    }
    Collider* last = colliders_.back();
    colliders_[c->slot_] = last;
    last->slot_ = c->slot_;
    colliders_.pop_back();
    c->slot_ = -1;
    c->physics_ = nullptr;
}

void PhysicsWorld::ColliderShapeChanged(Collider* c) {
    c->shapeDirty_ = true;
    dirty_ = true;
}

void PhysicsWorld::ColliderKindChanged(Collider* c) {
    Detach(c);
    c->ownerDirty_ = true;
    structureDirty_ = dirty_ = true;
}

void PhysicsWorld::BodyChanged(RigidBody* b) { TakeOutOfWorld(b); }

// ---------------------------------------------------------------- building the Bullet world

void PhysicsWorld::Detach(Collider* c) {
    if (c->standalone_) {
        if (c->inWorld_) dynamics_->removeCollisionObject(c->standalone_.get());
        c->standalone_.reset();
        c->inWorld_ = false;
    }
    if (RigidBody* b = c->body_) {
        std::erase(b->attached_, c);
        // Its shape may sit in the body's compound.
        if (std::find(b->solids_.begin(), b->solids_.end(), c) != b->solids_.end()) TakeOutOfWorld(b);
        c->body_ = nullptr;
    }
}

void PhysicsWorld::TakeOutOfWorld(RigidBody* b) {
    if (b->inWorld_) dynamics_->removeRigidBody(b->body_.get());
    b->inWorld_ = false;
    b->body_->setCollisionShape(b->empty_.get());
    b->compound_.reset();
    b->solids_.clear();
    b->usesCompound_ = false;
    dirty_ = true;
}

void PhysicsWorld::ForgetTouches(uint32_t serial) {
    std::erase_if(touchPrev_, [serial](const Touch& t) {
        return static_cast<uint32_t>(t.key >> 32) == serial || static_cast<uint32_t>(t.key) == serial;
    });
}

RigidBody* PhysicsWorld::FindOwner(const Collider* c) const {
    for (const Object* o = c->object(); o; o = o->parent())
        for (const auto& comp : o->components())
            if (auto* b = dynamic_cast<RigidBody*>(comp.get()); b && b->physics_ == this) return b;
    return nullptr;
}

void PhysicsWorld::MarkOwnersDirty(const Object* o) {
    for (const auto& comp : o->components())
        if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->physics_ == this) c->ownerDirty_ = true;
    for (const Object* ch : o->children()) MarkOwnersDirty(ch);
}

void PhysicsWorld::ResolveOwners() {
    for (Collider* c : colliders_) {
        if (!c->ownerDirty_) continue;
        c->ownerDirty_ = false;
        RigidBody* owner = FindOwner(c);
        if (owner == c->body_) continue;
        Detach(c);
        c->body_ = owner;
        if (owner) {
            owner->attached_.push_back(c);
            if (!c->isTrigger_) TakeOutOfWorld(owner);
        }
    }
    // Poses are written parents first, so that a child body's world pose is final.
    writeOrder_.assign(bodies_.begin(), bodies_.end());
    for (RigidBody* b : writeOrder_) {
        b->depth_ = 0;
        for (const Object* o = b->object()->parent(); o; o = o->parent()) ++b->depth_;
    }
    std::sort(writeOrder_.begin(), writeOrder_.end(), [](const RigidBody* x, const RigidBody* y) {
        return x->depth_ != y->depth_ ? x->depth_ < y->depth_ : x->serial_ < y->serial_;
    });
    // Touches involve a moving collider: room for those of the moving parts here and those
    // still to join, so that a crowd of contacts bigger than any before grows nothing.
    size_t moving = static_cast<size_t>(waiting_.colliders);
    for (const RigidBody* b : bodies_) moving += b->attached_.size();
    const size_t touches = kContactsPerPart * moving;
    touchNow_.reserve(touches);
    touchPrev_.reserve(touches);
    reports_.reserve(touches);
}

void PhysicsWorld::Sync() {
    if (!dirty_ || stepping_ || delivering_) return;
    const bool joined = structureDirty_;  // bodies or colliders came or went
    if (structureDirty_) {
        structureDirty_ = false;
        ResolveOwners();
    }
    // New meshes (a scene's city) are built together, on several threads.
    meshesToBuild_.clear();
    for (Collider* c : colliders_)
        if (auto* m = c->shapeDirty_ ? dynamic_cast<MeshCollider*>(c) : nullptr) meshesToBuild_.push_back(m);
    if (meshesToBuild_.size() > 1) MeshCollider::PrebuildShapes(meshesToBuild_);
    for (Collider* c : colliders_) {
        if (c->shapeDirty_) {
            // The old shape may be in use by the body or the standalone object.
            if (c->body_ && !c->isTrigger_) TakeOutOfWorld(c->body_);
            if (c->standalone_) {
                if (c->inWorld_) dynamics_->removeCollisionObject(c->standalone_.get());
                c->standalone_.reset();
                c->inWorld_ = false;
            }
            c->builtScale_ = c->transform().lossyScale();
            c->shape_ = c->BuildShape(c->builtScale_);
            if (const auto fields = c->ShapeFields()) c->builtFields_ = *fields;
            c->shapeDirty_ = false;
        }
        if ((!c->body_ || c->isTrigger_) && !c->inWorld_) AddStandalone(c);
    }
    for (RigidBody* b : bodies_)
        if (!b->inWorld_) RebuildBody(b);
    if (reserveDue_ || (joined && waiting_.bodies > 0)) ReserveForWaiting();
    dirty_ = false;
    if (sceneChanged_) {
        sceneChanged_ = false;
        MeshCollider::ReleaseUnusedShapes();
    }
}

void PhysicsWorld::SceneUnloading() {
    sceneChanged_ = true;
    // Copies made ahead end with their scene; those of the next one reserve again.
    waiting_ = {};
}

// Room for the bodies made ahead beside what the world holds now, so that their joining (a
// street full of pooled cars) grows nothing in the middle of a drive. Made again whenever
// bodies come or go, since others (cargo, markers) take room too; the pair table and the
// manifold list, which follow contacts rather than bodies, only when bodies are made ahead.
void PhysicsWorld::ReserveForWaiting() {
    const bool fresh = std::exchange(reserveDue_, false);
    const Waiting& w = waiting_;
    const int objects = dynamics_->getNumCollisionObjects() + w.objects;
    dynamics_->getCollisionObjectArray().reserve(objects);
    dynamics_->getSimulationIslandManager()->getUnionFind().allocate(objects);  // each step sets its size again
    dynamics_->ReserveMovingBodies(w.bodies);
    bodies_.reserve(bodies_.size() + w.bodies);
    writeOrder_.reserve(bodies_.capacity());
    colliders_.reserve(colliders_.size() + w.colliders);
    if (fresh) {
        const int pairs = w.objects * kContactsPerPart;
        GrowPairTable(dynamics_->getPairCache()->getNumOverlappingPairs() + pairs);
        dispatcher_->ReserveManifolds(pairs);
    }

    // The blocks they take from Bullet's heap: a broadphase proxy with its tree leaf and
    // branch for each object, a compound shape and its child list for each body, and for
    // each pair of a compound the lists of its child algorithms and their contact manifolds;
    // a pair with a compound that has a tree of its children (the truck) takes a stack of
    // 64 tree nodes.
    constexpr size_t kTreeStack = 64 * sizeof(btDbvtNode*);
    const auto objectCount = static_cast<size_t>(w.objects);
    std::vector<bullet_heap::Need>& needs = heapNeeds_;
    needs.assign({{sizeof(btDbvtProxy), objectCount},
                  {sizeof(btDbvtNode), 2 * objectCount},
                  {sizeof(btCollisionObject), static_cast<size_t>(w.triggers)},
                  {kTreeStack, objectCount}});
    for (const auto& [solids, n] : w.compounds) {
        const auto bodies = static_cast<size_t>(n);
        const auto children = static_cast<size_t>(solids);
        needs.push_back({sizeof(btCompoundShape), bodies});
        needs.push_back({sizeof(btCompoundShapeChild) * children, bodies});
        needs.push_back({sizeof(btCollisionAlgorithm*) * children, 2 * bodies * kContactsPerPart});
    }
    bullet_heap::Reserve(needs);
}

// Bullet's pair table grows only as pairs are added: stand-in pairs are added up to the size
// wanted and taken out again, last first, which leaves the real pairs as they were.
void PhysicsWorld::GrowPairTable(int pairs) {
    btOverlappingPairCache* cache = dynamics_->getPairCache();
    const int extra = pairs - cache->getNumOverlappingPairs();
    if (extra <= 0 || cache->getOverlappingPairArray().capacity() >= pairs) return;
    btCollisionObject standIn;  // not ours: the pair filter lets it pair with anything
    std::vector<btBroadphaseProxy> proxies(static_cast<size_t>(extra) + 1);
    for (size_t i = 0; i < proxies.size(); ++i) {
        btBroadphaseProxy& p = proxies[i];
        p.m_clientObject = &standIn;
        p.m_collisionFilterGroup = p.m_collisionFilterMask = -1;
        p.m_uniqueId = -1 - static_cast<int>(i);  // Bullet numbers its own proxies from 1
    }
    for (size_t i = 1; i < proxies.size(); ++i) cache->addOverlappingPair(&proxies[0], &proxies[i]);
    for (size_t i = proxies.size() - 1; i >= 1; --i) cache->removeOverlappingPair(&proxies[0], &proxies[i], dispatcher_.get());
}

void PhysicsWorld::AddStandalone(Collider* c) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(c->shape_.get());
    o->setWorldTransform(ColliderFrame(*c, c->builtScale_));
    o->setUserPointer(c);
    o->setUserIndex(kColliderTag);
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (c->isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // A trigger riding on a body moves every step; static things sleep so that bodies at
    // rest on them cost nothing.
    flags |= c->body_ ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    o->setCollisionFlags(flags);
    dynamics_->addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter);
    o->forceActivationState(c->body_ ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    c->standalone_ = std::move(o);
    c->inWorld_ = true;
    c->syncedVersion_ = c->transform().version();
}

void PhysicsWorld::RebuildBody(RigidBody* b) {
    using Part = BodyPart;
    const Transform& t = b->transform();
    const Vec3 pos = t.position();
    const Quat rot = t.rotation();
    const Quat toBody = glm::inverse(rot);
    std::vector<Part>& parts = parts_;
    parts.clear();
    b->solids_.clear();
    for (Collider* c : b->attached_) {
        if (c->isTrigger_ || !c->shape_) continue;
        if (c->concave() && !b->isKinematic_) {
            LogWarning("mesh collider on \"" + c->object()->Path() + "\" is left out of its dynamic body: meshes collide only as static or kinematic parts");
            continue;
        }
        const Transform& ct = c->transform();
        const Vec3 cpos = ct.position() + ct.rotation() * (c->builtScale_ * c->center_);
        parts.push_back({c, toBody * (cpos - pos), glm::normalize(toBody * ct.rotation()), std::max(c->Volume(c->builtScale_), 1e-9f)});
        b->solids_.push_back(c);
    }

    float total = 0;
    for (const Part& p : parts) total += p.volume;
    Vec3 com(0);
    if (!b->autoCenterOfMass_) {
        com = t.lossyScale() * b->centerOfMass_;
    } else if (!parts.empty()) {
        for (const Part& p : parts) com += p.pos * (p.volume / total);
    }
    b->comOffset_ = com;

    // Inertia per kilogram about the centre of mass: each part's own, turned into the body
    // frame, plus the parallel-axis term; Bullet keeps the diagonal only.
    Vec3 inertia(0.1f);  // a body without colliders spins like a ball of one metre
    if (!parts.empty()) {
        glm::mat3 sum(0);
        for (const Part& p : parts) {
            const float share = p.volume / total;
            btVector3 local(0, 0, 0);
            if (!p.c->concave()) p.c->shape_->calculateLocalInertia(share, local);
            const glm::mat3 r = glm::mat3_cast(p.rot);
            const glm::mat3 own = r * glm::mat3(local.x(), 0, 0, 0, local.y(), 0, 0, 0, local.z()) * glm::transpose(r);
            const Vec3 d = p.pos - com;
            sum += own + share * (glm::dot(d, d) * glm::mat3(1) - glm::outerProduct(d, d));
        }
        inertia = {sum[0][0], sum[1][1], sum[2][2]};
    }
    b->unitInertia_ = inertia;

    btRigidBody* rb = b->body_.get();
    btCollisionShape* shape = b->empty_.get();
    b->usesCompound_ = false;
    if (parts.size() == 1 && glm::length(parts[0].pos - com) < 1e-6f && std::abs(parts[0].rot.w) > 1 - 1e-7f) {
        shape = parts[0].c->shape_.get();  // one collider at the centre of mass needs no compound
    } else if (!parts.empty()) {
        b->compound_ = std::make_unique<btCompoundShape>(parts.size() > 8, static_cast<int>(parts.size()));
        for (const Part& p : parts) b->compound_->addChildShape(ToBt(p.pos - com, p.rot), p.c->shape_.get());
        shape = b->compound_.get();
        b->usesCompound_ = true;
    }
    rb->setCollisionShape(shape);
    b->ApplyMass();
    int flags = rb->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (b->isKinematic_) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rb->setCollisionFlags(flags);
    rb->setCenterOfMassTransform(ToBt(pos + rot * com, rot));
    if (b->isKinematic_) {
        rb->setLinearVelocity(btVector3(0, 0, 0));
        rb->setAngularVelocity(btVector3(0, 0, 0));
    }
    b->ApplyDamping();
    b->ApplyLocks();
    rb->setSleepingThresholds(b->sleepThreshold_, b->sleepThreshold_);
    dynamics_->addRigidBody(rb);
    b->ApplyGravityFlag();  // after adding: the world sets its own gravity on the body
    rb->forceActivationState(b->isKinematic_ ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    rb->setDeactivationTime(0);
    b->inWorld_ = true;
    b->syncedVersion_ = t.version();
}

// ---------------------------------------------------------------- stepping

void PhysicsWorld::FixedStep(float dt) {
    if (!(dt > 0)) return;
    const float h = dt / static_cast<float>(substeps_);
    if (h != substepLength_) {
        substepLength_ = h;
        for (RigidBody* b : bodies_) b->ApplyDamping();
    }
    Sync();
    PullTransforms();
    stepping_ = true;
    dynamics_->StepExactly(dt, substeps_, [this] { BeforeSubstep(); }, [this] { AfterSubstep(); });
    stepping_ = false;
    WriteBack();
    Deliver();
}

void PhysicsWorld::PullTransforms() {
    for (RigidBody* b : bodies_) {
        if (!b->inWorld_) continue;
        const Transform& t = b->transform();
        const uint64_t v = t.version();
        if (v == b->syncedVersion_) continue;
        b->syncedVersion_ = v;
        const Quat r = t.rotation();
        const btTransform x = ToBt(t.position() + r * b->comOffset_, r);
        btRigidBody* rb = b->body_.get();
        if (b->isKinematic_) {
            rb->setWorldTransform(x);  // Bullet derives the body's velocity from the move
        } else {
            rb->setCenterOfMassTransform(x);  // moved by code: a teleport
            rb->activate(true);
        }
    }
    for (Collider* c : colliders_) {
        if (!c->inWorld_) continue;
        const uint64_t v = c->transform().version();
        if (v == c->syncedVersion_) continue;
        c->syncedVersion_ = v;
        c->standalone_->setWorldTransform(ColliderFrame(*c, c->builtScale_));
        dynamics_->updateSingleAabb(c->standalone_.get());
    }
}

void PhysicsWorld::BeforeSubstep() {
    for (RigidBody* b : bodies_) {
        if (!b->inWorld_) continue;
        b->preStepVelocity_ = ToVec3(b->body_->getLinearVelocity());
        b->preStepAngularVelocity_ = ToVec3(b->body_->getAngularVelocity());
    }
}

bool PhysicsWorld::WasTouching(uint64_t key) const {
    auto it = std::lower_bound(touchPrev_.begin(), touchPrev_.end(), key, [](const Touch& t, uint64_t k) { return t.key < k; });
    return it != touchPrev_.end() && it->key == key;
}

void PhysicsWorld::AfterSubstep() {
    // Rotation through the inertia tensor can leak into a locked axis; take it out.
    for (RigidBody* b : bodies_)
        if (b->inWorld_ && !b->isKinematic_ && b->hasLocks()) b->MaskVelocities();

    touchNow_.clear();
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        uint64_t lastKey = 0;  // serials start at 1, so no pair has key 0
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            Collider* a = ColliderOf(m->getBody0(), p.m_index0);
            Collider* b = ColliderOf(m->getBody1(), p.m_index1);
            if (!a || !b || a == b) continue;
            const uint64_t key = PairKey(a, b);
            if (key == lastKey) continue;
            if (p.getDistance() > kTouchDistance && !WasTouching(key)) continue;
            touchNow_.push_back({key, i, a, b});
            lastKey = key;
        }
    }
    std::sort(touchNow_.begin(), touchNow_.end(), [](const Touch& x, const Touch& y) {
        return x.key != y.key ? x.key < y.key : x.manifold < y.manifold;
    });
    touchNow_.erase(std::unique(touchNow_.begin(), touchNow_.end(), [](const Touch& x, const Touch& y) { return x.key == y.key; }),
                    touchNow_.end());
    size_t j = 0;
    for (const Touch& t : touchNow_) {
        while (j < touchPrev_.size() && touchPrev_[j].key < t.key) ++j;
        if (j == touchPrev_.size() || touchPrev_[j].key != t.key) NoteNewTouch(t);
    }
    std::swap(touchNow_, touchPrev_);
}

void PhysicsWorld::NoteNewTouch(const Touch& t) {
    for (const Report& r : reports_)
        if (r.key == t.key) return;  // one report per pair and step, however many substeps
    Report r;
    r.key = t.key;
    r.trigger = t.a->isTrigger_ || t.b->isTrigger_;
    r.a = t.a;
    r.b = t.b;
    r.contactCount = 0;
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(t.manifold);
    for (int j = 0; j < m->getNumContacts() && r.contactCount < Collision::kMaxContacts; ++j) {
        const btManifoldPoint& p = m->getContactPoint(j);
        if (ColliderOf(m->getBody0(), p.m_index0) != t.a || ColliderOf(m->getBody1(), p.m_index1) != t.b) continue;
        ContactPoint& cp = r.contacts[r.contactCount++];
        cp.point = ToVec3((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * btScalar(0.5));
        cp.normal = ToVec3(p.m_normalWorldOnB);  // Bullet's normal points from b towards a
        cp.separation = p.getDistance();
    }
    const Vec3 at = r.contactCount ? r.contacts[0].point : Vec3(0);
    r.relativeVelocity = PreStepVelocityAt(t.b, at) - PreStepVelocityAt(t.a, at);
    reports_.push_back(r);
}

void PhysicsWorld::WriteBack() {
    for (RigidBody* b : writeOrder_) {
        if (!b->inWorld_ || b->isKinematic_) continue;
        Transform& t = b->transform();
        // A sleeping body still follows when a parent body moved its object.
        if (!b->body_->isActive() && t.version() == b->syncedVersion_) continue;
        const btTransform& x = b->body_->getWorldTransform();
        const Quat q = ToQuat(x.getRotation());
        t.SetPositionAndRotation(ToVec3(x.getOrigin()) - q * b->comOffset_, q);
        b->syncedVersion_ = t.version();
    }
}

// ---------------------------------------------------------------- reports

namespace {

// Every enabled component on the collider's object, then on its body's object.
template <class Fn>
void SendToSide(Collider& c, Fn&& fn) {
    Ref<RigidBody> body = c.attachedRigidBody();
    Object* own = c.object();
    auto send = [&fn](Object* o) {
        const auto& comps = o->components();
        const size_t n = comps.size();  // components added by a report wait for the next one
        for (size_t i = 0; i < n && i < comps.size(); ++i)
            if (Component* x = comps[i].get(); x->isActiveAndEnabled()) fn(*x);
    };
    send(own);
    if (RigidBody* b = body.get(); b && b->object() != own) send(b->object());
}

}  // namespace

void PhysicsWorld::Deliver() {
    if (reports_.empty()) return;
    delivering_ = true;
    for (const Report& r : reports_) {
        if (r.trigger) {
            if (Live(r.a, this) && Live(r.b, this)) SendToSide(*r.a, [&r](Component& x) { x.OnTriggerEnter(*r.b); });
            if (Live(r.a, this) && Live(r.b, this)) SendToSide(*r.b, [&r](Component& x) { x.OnTriggerEnter(*r.a); });
            continue;
        }
        Collision c;
        c.contactCount = r.contactCount;
        for (int side = 0; side < 2; ++side) {
            if (!Live(r.a, this) || !Live(r.b, this)) break;
            Collider* own = side == 0 ? r.a.get() : r.b.get();
            Collider* other = side == 0 ? r.b.get() : r.a.get();
            const float sign = side == 0 ? 1.0f : -1.0f;
            c.collider = other;
            c.object = other->object();
            c.rigidBody = other->attachedRigidBody();
            c.ownCollider = own;
            c.relativeVelocity = sign * r.relativeVelocity;
            for (int i = 0; i < r.contactCount; ++i) {
                c.contactBuffer[i] = r.contacts[i];
                c.contactBuffer[i].normal *= sign;
            }
            SendToSide(*own, [&c](Component& x) { x.OnCollisionEnter(c); });
        }
    }
    reports_.clear();
    delivering_ = false;
}

// ---------------------------------------------------------------- casts

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit, const QueryFilter& filter) {
    const float len = glm::length(direction);
    if (!(len > 1e-12f) || !(maxDistance > 0)) return false;
    Sync();
    const float dist = std::min(maxDistance, kFarRay);
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + direction * (dist / len));
    RayCallback cb(from, to, filter);
    dynamics_->rayTest(from, to, cb);
    if (!cb.hasHit() || !cb.collider) return false;
    hit.collider = cb.collider;
    hit.point = ToVec3(cb.m_hitPointWorld);
    hit.normal = glm::normalize(ToVec3(cb.m_hitNormalWorld));
    hit.distance = cb.m_closestHitFraction * dist;
    return true;
}

bool PhysicsWorld::Linecast(const Vec3& from, const Vec3& to, RaycastHit& hit, const QueryFilter& filter) {
    return Raycast(from, to - from, glm::length(to - from), hit, filter);
}

bool PhysicsWorld::SphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                              RaycastHit& hit, const QueryFilter& filter) {
    const float len = glm::length(direction);
    if (!(len > 1e-12f) || !(maxDistance > 0) || !(radius > 0)) return false;
    Sync();
    const float dist = std::min(maxDistance, kFarRay);
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + direction * (dist / len));
    btSphereShape sphere(radius);
    btTransform a, b;
    a.setIdentity();
    b.setIdentity();
    a.setOrigin(from);
    b.setOrigin(to);
    SweepCallback cb(from, to, filter);
    dynamics_->convexSweepTest(&sphere, a, b, cb);
    if (!cb.hasHit() || !cb.collider) return false;
    hit.collider = cb.collider;
    hit.point = ToVec3(cb.m_hitPointWorld);
    hit.normal = glm::normalize(ToVec3(cb.m_hitNormalWorld));
    hit.distance = cb.m_closestHitFraction * dist;
    return true;
}

}  // namespace eng
