#pragma once
// A bare Bullet world that holds copies of the bodies of a game world's physics: the same
// shapes (shared), masses, inertia, damping, flags, sleep settings, gravity and solver
// settings, and for each vehicle the same wheel rays. Stepped next to the game world, it
// shows what the engine and the game add to Bullet's own work.
//
// Mirror() copies whatever collision objects the game world holds now (call it again after
// spawning or removing bodies: traffic, cargo); Follow() puts every copy where its original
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
    // longer holds, and takes the vehicles' wheel rays.
    void Mirror();
    void Follow();
    // One step of `dt`: the wheel rays, then Bullet's step.
    void Step(float dt);

    size_t bodyCount() const { return copies_.size(); }
    size_t rayCount() const { return rays_.size(); }

private:
    struct Ray {
        btVector3 from, to;
        const btCollisionObject* skip;  // the vehicle's own body
    };

    eng::PhysicsWorld& game_;
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
    std::unordered_map<const btCollisionObject*, std::unique_ptr<btCollisionObject>> copies_;
    std::vector<Ray> rays_;
    std::vector<eng::Ref<eng::VehicleController>> vehicles_;
};

}  // namespace bench
