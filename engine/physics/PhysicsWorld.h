#pragma once
// The physics system of one World: create it next to the world (PhysicsWorld physics(world))
// and it steps with the world's fixed step; destroy it before the world. Components find it
// with PhysicsWorld::Of(world); those already enabled when it is created join it then.
//
// One fixed step:
//   1. bring the Bullet world up to date: bodies and colliders enabled, disabled or
//      reshaped since the last step join, leave or are rebuilt
//   2. read transforms: kinematic bodies follow their objects, dynamic bodies whose object
//      was moved by code are teleported, static colliders and triggers follow theirs
//   3. simulate in `substeps()` equal substeps; after each, pairs of colliders that began
//      to touch are noted once (with their contacts and impact velocity)
//   4. write dynamic bodies' poses back to their objects, parents before children
//   5. deliver the noted collision and trigger reports to both sides, in a fixed order
// Components enabled during the reports join at the next step (or the next cast);
// disabled ones leave at once and hear no further reports.
//
// Contact materials are combined through Bullet's contact-added callback, a process-wide
// hook that this module owns.
#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "engine/physics/BulletHeap.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RaycastHit.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class btActionInterface;
class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionObject;
class btCollisionObjectWrapper;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btManifoldPoint;
class btSequentialImpulseConstraintSolver;

namespace eng {

class Collider;
class MeshCollider;
class RigidBody;

class PhysicsWorld : public System {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The physics world of `world`, or null.
    static PhysicsWorld* Of(const World& world);
    World& world() const { return world_; }

    void FixedStep(float dt) override;
    void SceneUnloading() override;
    // Brings the Bullet world up to date now, as the next step or cast would.
    void Prepare() { Sync(); }

    Vec3 gravity() const { return gravity_; }
    void SetGravity(const Vec3& g);
    int substeps() const { return substeps_; }
    void SetSubsteps(int n);  // 1..16 per fixed step

    // First hit along the ray; `direction` need not be unit length.
    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                 const QueryFilter& filter = {});
    bool Linecast(const Vec3& from, const Vec3& to, RaycastHit& hit, const QueryFilter& filter = {});
    // First hit of a sphere of `radius` moved from `origin` along `direction`; `distance`
    // is how far its centre got. What the sphere overlaps where it starts is not hit.
    bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance, RaycastHit& hit,
                    const QueryFilter& filter = {});

    // Bullet actions are updated inside every substep (the vehicle controller is one).
    void AddAction(btActionInterface* action);
    void RemoveAction(btActionInterface* action);
    btDiscreteDynamicsWorld* dynamicsWorld() const;

private:
    friend class Collider;
    friend class RigidBody;
    class StepWorld;
    class Dispatcher;
    class PairFilter;
    class RayCallback;
    class SweepCallback;
    struct Touch {
        uint64_t key;
        int manifold;
        Collider* a;
        Collider* b;
    };
    struct Report {
        uint64_t key;
        bool trigger;
        Ref<Collider> a;
        Ref<Collider> b;
        Vec3 relativeVelocity;  // b relative to a
        int contactCount;
        std::array<ContactPoint, Collision::kMaxContacts> contacts;  // seen from a
    };

    // Bullet objects carry their component in the user pointer; these read it back.
    static Collider* ColliderOf(const btCollisionObject* o, int childIndex);
    static bool ShouldPair(const btCollisionObject* a, const btCollisionObject* b);
    static bool RayMayHit(const btCollisionObject* o, const QueryFilter& f);
    static bool RayMayHit(const Collider* c, const QueryFilter& f);
    static uint64_t PairKey(const Collider* a, const Collider* b);
    static Vec3 PreStepVelocityAt(const Collider* c, const Vec3& point);
    static bool Live(const Ref<Collider>& c, const PhysicsWorld* owner);
    static bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int part0, int index0,
                                 const btCollisionObjectWrapper* w1, int part1, int index1);

    // ---- for RigidBody and Collider
    // A body of a copy made ahead, with the colliders it carries: Bullet's lists, pair table
    // and small blocks, and ours, get room at the next step for it to join later.
    void ReserveBody(RigidBody* b, std::span<Collider* const> colliders);
    void CountWaiting(const RigidBody& b, int sign);
    void Register(RigidBody* b);
    void Unregister(RigidBody* b);
    void Register(Collider* c);
    void Unregister(Collider* c);
    void ColliderShapeChanged(Collider* c);
    void ColliderKindChanged(Collider* c);  // trigger flag
    void BodyChanged(RigidBody* b);          // needs a rebuild (kinematic flag, centre of mass)
    float substepLength() const { return substepLength_; }

    void Sync();
    void ReserveForWaiting();
    void GrowPairTable(int pairs);
    void ResolveOwners();
    RigidBody* FindOwner(const Collider* c) const;
    void MarkOwnersDirty(const Object* o);  // colliders at and below o may have a new body
    void Detach(Collider* c);
    void TakeOutOfWorld(RigidBody* b);
    void RebuildBody(RigidBody* b);
    void AddStandalone(Collider* c);
    void PullTransforms();
    void BeforeSubstep();
    void AfterSubstep();
    void NoteNewTouch(const Touch& t);
    void WriteBack();
    void Deliver();
    void ForgetTouches(uint32_t serial);
    bool WasTouching(uint64_t key) const;

    World& world_;
    Vec3 gravity_{0, -9.81f, 0};
    int substeps_ = 1;
    float substepLength_ = 0.02f;

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<Dispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<StepWorld> dynamics_;
    std::unique_ptr<PairFilter> pairFilter_;

    std::vector<RigidBody*> bodies_;
    std::vector<Collider*> colliders_;
    std::vector<RigidBody*> writeOrder_;  // dynamic and kinematic bodies, parents first
    uint32_t nextSerial_ = 0;
    bool dirty_ = false;           // something to bring into the Bullet world
    bool structureDirty_ = false;  // collider ownership may have changed
    bool stepping_ = false;
    bool delivering_ = false;
    bool sceneChanged_ = false;  // release the old scene's meshes once the new one is built

    // What the bodies of copies made ahead bring when they join (ReserveBody), less those
    // that have joined; room for it is made at the next Sync after a reservation.
    struct Waiting {
        int bodies = 0;
        int colliders = 0;
        int objects = 0;  // Bullet objects: each body and each trigger on it
        int triggers = 0;
        std::vector<std::pair<int, int>> compounds;  // (solid colliders, bodies)
    };
    Waiting waiting_;
    bool reserveDue_ = false;
    std::vector<bullet_heap::Need> heapNeeds_;  // ReserveForWaiting's scratch list

    std::vector<MeshCollider*> meshesToBuild_;
    std::vector<Touch> touchNow_;
    std::vector<Touch> touchPrev_;  // sorted by key
    std::vector<Report> reports_;

    struct BodyPart {
        Collider* c;
        Vec3 pos;  // in the body's rotated frame, from its object's origin
        Quat rot;
        float volume;
    };
    std::vector<BodyPart> parts_;  // RebuildBody's scratch list
};

}  // namespace eng
