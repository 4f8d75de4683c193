#pragma once
// A bare Bullet world that holds copies of the bodies of a game world's physics: the same
// shapes (copied, so the game may let go of its own at any time), masses, inertia,
// damping, flags, sleep settings, gravity and solver settings, and for each vehicle the
// same wheel rays. Stepped next to the game world, it shows what the engine and the game
// add to Bullet's own work.
//
// Mirror() copies whatever collision objects the game world holds now (call it again after
// spawning, removing or reshaping bodies: traffic, cargo); a copy whose original left or
// changed its shape is dropped or made again. Follow() puts every copy where its original
// is, moving and sleeping alike, so both worlds step the same scene.
#include "engine/core/Handle.h"

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <unordered_map>
#include <vector>

namespace eng {
class PhysicsWorld;
class VehicleController;
}  // namespace eng

namespace bench {

class BareBullet {
public:
    explicit BareBullet(eng::PhysicsWorld& game);
    ~BareBullet();
    BareBullet(const BareBullet&) = delete;
    BareBullet& operator=(const BareBullet&) = delete;

    // Adds copies of the game's collision objects not mirrored yet, drops those it no
    // longer holds, makes again those whose shape changed, and takes the vehicles' wheel rays.
    void Mirror();
    void Follow();
    // One step of `dt`: the wheel rays, then Bullet's step.
    void Step(float dt);

    size_t bodyCount() const { return copies_.size(); }
    size_t rayCount() const { return rays_.size(); }
    // The copy of one of the game's collision objects, or null.
    const btCollisionObject* CopyOf(const btCollisionObject* original) const;

private:
    struct Ray {
        btVector3 from, to;
        const btCollisionObject* skip;  // the vehicle's own body
    };
    // One mirrored object with the shapes it owns. `source` and `bounds` tell whether the
    // original still has the shape it was copied with.
    struct Copy {
        std::vector<std::unique_ptr<btTriangleMesh>> meshes;
        std::vector<std::unique_ptr<btCollisionShape>> shapes;  // read `meshes`
        std::unique_ptr<btCollisionObject> object;               // reads `shapes`
        const btCollisionShape* source = nullptr;
        btVector3 boundsMin, boundsMax;
    };

    static bool SameShape(const Copy& c, const btCollisionObject& original);
    static Copy Make(const btCollisionObject& original);
    void Remove(Copy& c);

    eng::PhysicsWorld& game_;
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
    std::unordered_map<const btCollisionObject*, Copy> copies_;
    std::vector<Ray> rays_;
    std::vector<eng::Ref<eng::VehicleController>> vehicles_;
};

}  // namespace bench
