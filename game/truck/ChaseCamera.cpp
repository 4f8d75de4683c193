/*
 * Follows the truck through a pivot object parented to it. OnUpdate turns the pivot by touch input
 * and smooths tilt and field of view; OnLateUpdate then reads the pivot to work out yaw and
 * height, passes the result through the clearance and aims the camera. SetUp creates the pivot and
 * is retried from OnUpdate until the truck exists.
 */
#include "game/truck/ChaseCamera.h"

#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/ui/TouchPad.h"
#include "game/truck/PlayerCar.h"

#include <algorithm>

namespace {

eng::TouchPad* FindTouchPad(const eng::World& w) {
    for (eng::TouchPad* pad : w.FindObjectsOfType<eng::TouchPad>(true))
        if (pad->object()->name() == "MyTouchPad") return pad;
    return nullptr;
}

// Normalised lerp along the shorter arc, as a rotation blend per frame.
eng::Quat LerpRotation(const eng::Quat& from, eng::Quat to, float t) {
    // A quaternion and its negative are the same rotation; flipping the sign makes the blend take
    // the shorter way.
    if (glm::dot(from, to) < 0) to = -to;
    const float k = eng::math::Clamp01(t);
    return glm::normalize(from * (1 - k) + to * k);
}

}  // namespace

void ChaseCamera::OnCreate() {
    instance = this;
    goTransform = object();
}

void ChaseCamera::OnStart() { SetUp(); }

void ChaseCamera::SetUp() {
    eng::Object* truck = PlayerCar::playerCarGo.get();
    // An existing pivot ends the call, so retries cannot add a second pivot or a second pair of
    // touch handlers.
    if (cameraTarget || !truck) return;
    cameraTarget = world().CreateObject("CameraTarget", truck);
    if (eng::TouchPad* pad = FindTouchPad(world())) {
        touchPad_ = pad;
        // The handlers go through a checked reference instead of a bare pointer, so they do
        // nothing once the camera is gone.
        eng::Ref<ChaseCamera> self = this;
        touchStartToken_ = pad->onTouchStart.Add([self] {
            if (ChaseCamera* c = self.get()) c->startRotate = true;
        });
        touchEndToken_ = pad->onTouchEnd.Add([self] {
            if (ChaseCamera* c = self.get()) {
                c->cRotation = 0;
                c->startRotate = false;
            }
        });
    }
    playerRigid = truck->GetComponent<eng::RigidBody>();
    cam = GetComponent<eng::Camera>();
    // Start settled behind the truck rather than swinging in from the scene's camera spot,
    // which the paused briefing would otherwise show for its whole length.
    const eng::Transform& t = truck->transform();
    eng::Transform& me = transform();
    me.SetRotation(eng::math::Euler(0, t.eulerAngles().y, 0));
    // This is the height the follow rule settles at for a standing truck, height - 1 above it.
    // OnLateUpdate works out x and z from the yaw set just before.
    me.SetPosition(eng::Vec3(me.position().x, t.position().y + height - 1, me.position().z));
}

void ChaseCamera::OnDisable() { CameraClearance::SeeThrough(cam.get(), {}, false); }

void ChaseCamera::OnDestroy() {
    // Both handlers are taken off again, provided the pad still exists.
    if (eng::TouchPad* pad = touchPad_.get()) {
        pad->onTouchStart.Remove(touchStartToken_);
        pad->onTouchEnd.Remove(touchEndToken_);
    }
}

float ChaseCamera::Speed() const {
    const eng::RigidBody* body = playerRigid.get();
    return body ? glm::length(body->velocity()) * kSpeedFactor : 0;
}

void ChaseCamera::OnUpdate() {
    eng::Object* pivot = cameraTarget.get();
    if (!pivot) {
        SetUp();
        return;
    }
    const float dt = world().time().deltaTime;
    eng::Transform& p = pivot->transform();
    eng::Quat wanted = eng::math::Identity();
    if (startRotate) {
        cRotation = std::clamp(cRotation + eng::TouchPad::Axis(world(), "Mouse X") * kLookAroundRate * dt, -180.0f, 180.0f);
        wanted = eng::math::Euler(0, cRotation, 0);
    }
    // Without a finger down `wanted` is the identity, which brings the pivot back in line with the
    // truck.
    p.SetLocalRotation(LerpRotation(p.localRotation(), wanted, kPivotTurnRate * dt));

    if (const eng::RigidBody* body = playerRigid.get()) {
        // Measured in the pivot's frame, so looking around changes what counts as sideways. A
        // slide of 4 m/s to the right aims for a tilt of -4 degrees.
        const float sideways = p.InverseTransformDirection(body->velocity()).x;
        tiltAngle += (std::clamp(-sideways, -kTiltLimit, kTiltLimit) - tiltAngle) * eng::math::Clamp01(kTiltRate * dt);
    }
    if (eng::Camera* c = cam.get())
        c->fieldOfView = minimumFOV + (maximumFOV - minimumFOV) * std::min(Speed() / kSpeedForMaxFov, 1.0f);
}

void ChaseCamera::OnLateUpdate() {
    eng::Object* pivot = cameraTarget.get();
    const eng::RigidBody* body = playerRigid.get();
    if (!pivot || !body) return;
    const float dt = world().time().deltaTime;
    const float speed = Speed();
    const eng::Transform& p = pivot->transform();
    eng::Transform& me = transform();

    // On the first frame, or after another view has moved the camera, following resumes from where
    // the camera really stands and the old pull and lift are dropped.
    if (!placedValid_ || glm::distance(me.position(), placed_) > 1e-4f) {
        rig_ = me.position();
        clearance_.Reset();
    }
    // Signed speed along the truck's nose in m/s, unlike `speed`, which has no sign and is already
    // multiplied by kSpeedFactor.
    const float v = glm::dot(body->velocity(), body->transform().forward());
    float b = p.eulerAngles().y;
    const float c = p.position().y;
    const float d = me.eulerAngles().y;
    const float e = rig_.y;

    // At 2 m/s `speed` is 6, so damping is (0.4 + 0.1) x 3 = 1.5; it tops out at 3. With `f`
    // false, a truck that is nearly standing keeps the last damping.
    if (f || kSpeedFactor * v >= 1) {
        rotationDamping = std::min(speed / 15 + 0.1f, 1.0f) * 3;
    } else if (kSpeedFactor * v <= -1) {
        b += 180;  // swing round to look at the truck's front
        rotationDamping = std::min(speed / 40, 1.0f) * 3;
    }
    // Takes the short way round: from 350 to 10 degrees the difference wraps to 20, and from 10 to
    // 350 it wraps to 340 and becomes -20.
    float delta = eng::math::Repeat360(b - d);
    if (delta > 180) delta -= 360;
    const float yaw = d + delta * eng::math::Clamp01(rotationDamping * dt);

    eng::Vec3 pos = p.position() - eng::math::Euler(0, yaw, 0) * eng::math::kForward * distance;
    const float wantedHeight = c + height + std::min(speed / kSpeedForFullHeight, 1.0f) - 1;
    // The horizontal distance is exact each frame and only the height trails. It eases from the
    // rig's height, not the placed one, so a pull by the clearance does not feed back into it.
    pos.y = e + (wantedHeight - e) * eng::math::Clamp01(heightDamping * dt);
    rig_ = pos;
    const eng::Vec3 aim = p.position() + eng::math::kUp * heightOffset;
    placed_ = clearance_.Place(aim, pos, dt);
    placedValid_ = true;
    me.SetPosition(placed_);
    me.LookAt(aim);
    CameraClearance::SeeThrough(cam.get(), aim);
    // The roll must come after LookAt, which sets the whole rotation; pitch and yaw are kept as it
    // left them.
    const eng::Vec3 angles = me.eulerAngles();
    me.SetEulerAngles(eng::Vec3(angles.x, angles.y, std::clamp(tiltAngle, -kRollLimit, kRollLimit)));
}
