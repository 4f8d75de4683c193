#pragma once
// The follow camera behind the player truck. Its yaw and height trail the truck at rates
// that grow with speed, its field of view widens with speed, and a sideways slide rolls
// it a little. A finger on the touch pad "MyTouchPad" turns the pivot it follows, so the
// player can look around; lifting the finger lets the view swing back. It never ends up
// inside a building, a tree or the ground: it comes in front of them (CameraClearance).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/truck/CameraClearance.h"

namespace eng {
class Camera;
class RigidBody;
class TouchPad;
}  // namespace eng

class ChaseCamera : public eng::Component {
public:
    static constexpr float kLookAroundRate = 25;    // degrees per axis unit and second
    static constexpr float kPivotTurnRate = 3;      // pivot rotation lerp factor per second
    static constexpr float kTiltLimit = 35;         // roll target bound, degrees
    static constexpr float kTiltRate = 2;           // roll target smoothing per second
    static constexpr float kRollLimit = 10;         // roll actually applied, degrees
    static constexpr float kSpeedForMaxFov = 150;
    static constexpr float kSpeedForFullHeight = 20;
    static constexpr float kSpeedFactor = 3;        // speed = |velocity| (m/s) x this

    static inline eng::Ref<ChaseCamera> instance;

    eng::Ref<eng::Object> goTransform;
    eng::Ref<eng::Object> cameraTarget;  // pivot, a child of the truck
    eng::Ref<eng::RigidBody> playerRigid;
    eng::Ref<eng::Camera> cam;
    bool f = true;  // always from behind, even when reversing
    float distance = 8.17f;
    float height = 4.14f;
    float heightOffset = 0.75f;
    float heightDamping = 2;
    float rotationDamping = 2.117465f;
    float minimumFOV = 50;
    float maximumFOV = 70;
    float tiltAngle = 0;
    bool startRotate = false;
    float cRotation = 0;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnLateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Creates the pivot and hooks up the touch pad once the truck exists.
    void SetUp();
    float Speed() const;

    eng::Ref<eng::TouchPad> touchPad_;
    CameraClearance clearance_;
    // Where the follow rules put the camera, before the clearance pulled it in; taken from
    // the transform again whenever something else moved the camera.
    eng::Vec3 rig_{0};
    eng::Vec3 placed_{0};
    bool placedValid_ = false;
    int touchStartToken_ = 0;
    int touchEndToken_ = 0;
};
