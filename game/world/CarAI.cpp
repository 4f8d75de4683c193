/*
 * Drives a traffic car along a waypoint loop without physics forces. Start1 must find a loop and
 * set myTransform and target before OnUpdate moves anything. CheckF and StopAI steer only through
 * moveSpeed, the wanted speed, which OnUpdate eases _speed towards. While startStopAI is set,
 * StopAI owns moveSpeed, and CheckF and new collisions leave it alone. OnDisable cancels the
 * timers, OnEnable restarts CheckF, and FixRotation returns with the next Start1.
 */
#include "game/world/CarAI.h"

#include "engine/core/World.h"
#include "engine/paths/WaypointCircuit.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/tween/TweenSystem.h"
#include "game/missions/MyGameManager.h"
#include "game/world/DayNightCycle.h"
#include "game/world/HitTag.h"
#include "game/world/TrafficCarActivator.h"

#include <cmath>

namespace {

// Tests the hit object together with its body, so a ray that meets an untagged part can still
// count through the body's tag.
bool IsBlocking(const eng::RaycastHit& hit) {
    return CarriesAnyTag(hit.object(), hit.rigidBody(), {"CarAI", "Player", "PlayerTruck", "TruckBody", "Pricep"});
}

}  // namespace

void CarAI::OnCreate() {
    rigid_ = GetComponent<eng::RigidBody>();
    wheelRest_.clear();
    // An empty wheel still gets an entry, which keeps wheelRest_ and cWheels matched by index.
    for (const auto& w : cWheels) wheelRest_.push_back(w ? w->transform().localRotation() : eng::math::Identity());
}

void CarAI::OnPrepare() {
    wheelRest_.reserve(cWheels.size());
    ReserveTimers(3);  // "CheckF", "FixRotation" and "Horn"
}

void CarAI::OnEnable() {
    if (!aSource) aSource = GetComponent<eng::AudioSource>();
    // Cancelled first so that a repeated enable does not leave two checks running.
    CancelInvoke("CheckF");
    InvokeRepeating("CheckF", 0, kCheckPeriod, [this] { CheckF(); });
    if (garageAi) {
        if (auto* activator = GetComponentInChildren<TrafficCarActivator>(true)) activator->SetEnabled(false);
        Start1();
    }
    SetLights();
}

void CarAI::OnDisable() {
    // Timers would run on in the pool; the next hand-out starts them again.
    CancelInvoke();
}

eng::Object* CarAI::Waypoint(int32_t i) const {
    const eng::WaypointCircuit* path = waypointCircuit.get();
    eng::Transform* t = path ? path->WaypointTransform(i) : nullptr;
    return t ? t->object() : nullptr;
}

void CarAI::Start1() {
    myTransform = &transform();
    eng::WaypointCircuit* path = wp ? wp->GetComponent<eng::WaypointCircuit>() : nullptr;
    if (!wp) {
        path = world().FindObjectOfType<eng::WaypointCircuit>();
        wp = path ? path->object() : nullptr;
        // The old index belonged to no known loop, so a loop found by search is entered at its
        // first waypoint.
        cWP = 0;
    }
    if (!path || path->count() == 0) return;  // nowhere to drive
    wpCount = path->count();
    waypointCircuit = path;
    // Wraps any index into the loop, negative ones included: with 8 waypoints, -1 gives (-1 + 8) %
    // 8 = 7 and 9 gives 1. The return above keeps wpCount from being zero here.
    cWP = ((cWP % wpCount) + wpCount) % wpCount;
    StopAllRoutines();
    target = Waypoint(cWP);
    const MyGameManager& gm = MyGameManager::Current();
    if (garageAi) {
        if (target) myTransform->SetPosition(target->transform().position());
    } else {
        moveSpeed = gm.carAISpeed;
        if (rigid_) rigid_->SetMass(gm.carAIMass);
    }
    // StopAllRoutines may have cut StopAI off during its wait, before it could clear the flag;
    // left set, it would keep CheckF from running.
    startStopAI = false;
    if (const eng::Object* next = Waypoint(cWP + 1 < wpCount ? cWP + 1 : 0))
        myTransform->LookAt(next->transform().position());
    CancelInvoke("FixRotation");
    InvokeRepeating("FixRotation", kFixPeriod, kFixPeriod, [this] { FixRotation(); });
}

void CarAI::Park() {
    StopAllRoutines();
    // Without a target OnUpdate returns at once, so the car stays put even though CheckF may still
    // raise moveSpeed.
    target = nullptr;
    carSpawnerScript = nullptr;
    startStopAI = false;
    moveSpeed = 0;
    _speed = 0;
    CancelInvoke("FixRotation");
}

void CarAI::OnUpdate() {
    const eng::Object* goal = target.get();
    if (!goal || !myTransform) return;
    const float dt = world().time().deltaTime;
    const eng::Vec3 pos = myTransform->position();
    const eng::Vec3 to = goal->transform().position();
    if (moveSpeed > 0) {
        const eng::Vec3 dir = to - pos;
        // A direction of almost no length has no usable rotation, so the turn is skipped.
        if (glm::dot(dir, dir) > 1e-8f) {
            const eng::Quat want = eng::math::LookRotation(dir);
            myTransform->SetRotation(glm::slerp(myTransform->rotation(), want, eng::math::Clamp01(rotationSpeed * dt)));
        }
    }
    // Covers a share of the gap each frame: from 7 towards 0 with dt 0.02 the factor is 0.2 and
    // the next speed 5.6. The clamp stops a long frame from overshooting.
    _speed += (moveSpeed - _speed) * eng::math::Clamp01(10 * dt);
    if (glm::distance(pos, to) > maxDistance) {
        myTransform->SetPosition(pos + myTransform->forward() * (_speed * dt));
    } else {
        if (moveForwardAI)
            cWP = cWP + 1 == wpCount ? 0 : cWP + 1;
        else
            cWP = cWP == 0 ? wpCount - 1 : cWP - 1;
        target = Waypoint(cWP);
    }
    r += moveSpeed * wheelRotationSpeed * dt;
    // Keeps only the fraction of a turn, so the angle does not lose precision as the car drives
    // on.
    r -= std::floor(r);
    const eng::Quat spin = eng::math::AngleAxis(r * 360, eng::math::kRight);
    for (size_t i = 0; i < cWheels.size() && i < wheelRest_.size(); ++i)
        if (eng::Object* w = cWheels[i].get()) w->transform().SetLocalRotation(wheelRest_[i] * spin);
}

void CarAI::CheckF() {
    if (startStopAI || !myTransform) return;
    eng::QueryFilter filter;
    filter.ignoreTriggers = true;  // a trigger stands nowhere
    // Without this the ray could hit the car's own body.
    filter.ignoreBody = rigid_;
    const eng::Vec3 origin = myTransform->position() + eng::math::kUp * kRayHeight;
    if (!eng::Physics::Raycast(origin, myTransform->forward(), kRayLength, ad, filter)) {
        moveSpeed = kClearSpeed;
        return;
    }
    // Any other hit leaves moveSpeed as it was; only a clear ray restores kClearSpeed.
    if (IsBlocking(ad)) moveSpeed = 0;
    if (const eng::Object* o = ad.object()) {
        const std::string& n = o->name();
        // The name search is case-sensitive and matches anywhere in the name.
        const bool obstacle = n.find("cargo") != std::string::npos || n.find("Tr") != std::string::npos;
        if (obstacle && !startStopAI && object()->activeInHierarchy()) StartRoutine("StopAI", StopAI());
    }
}

void CarAI::OnCollisionEnter(const eng::Collision& c) {
    if (garageAi || startStopAI) return;
    if (!CarriesAnyTag(c.object, c.rigidBody, {"Player", "PlayerTruck", "TruckBody"})) return;
    // The horn is scheduled only if the stop really started.
    if (!StartRoutine("StopAI", StopAI())) return;
    auto honk = [this] {
        if (object()->activeInHierarchy()) Horn();
    };
    if (eng::TweenSystem* tweens = eng::TweenSystem::Find(world()))
        tweens->DelayedCall(object(), kHornDelay, honk);
    else
        Invoke("Horn", kHornDelay, honk);  // the same game-time wait
}

eng::Routine CarAI::StopAI() {
    // If CheckF has just set the speed to 0, 0 is what gets restored, and the car waits for a
    // clear ray to move again.
    const float keep = moveSpeed;
    startStopAI = true;
    moveSpeed = 0;
    const MyGameManager& gm = MyGameManager::Current();
    co_await eng::WaitSeconds(world().random().Range(gm.carAIHitMinTime, gm.carAIHitMaxTime));
    const eng::Vec3 e = transform().eulerAngles();
    transform().SetEulerAngles(eng::Vec3(0, e.y, 0));
    startStopAI = false;
    moveSpeed = keep;
}

void CarAI::Horn() {
    if (horn) return;
    const MyGameManager& gm = MyGameManager::Current();
    // Returns before the flag is set, so an empty list does not use up the one honk.
    if (gm.carAIHornList.empty()) return;
    const int n = static_cast<int>(gm.carAIHornList.size());
    const eng::AudioClip& clip = gm.carAIHornList[static_cast<size_t>(world().random().Range(0, n))];
    if (eng::AudioSource* s = aSource.get()) s->PlayOneShot(clip, gm.carAIHornVolume);
    horn = true;
}

void CarAI::FixRotation() {
    if (!object()->activeInHierarchy()) {
        CancelInvoke("FixRotation");
        return;
    }
    const eng::Vec3 e = transform().eulerAngles();
    // Angles are taken as 0 to 360, so a small negative roll reads as nearly 360: 357 is kept,
    // while 10 and 350 are levelled.
    if (e.z > kRollLimit && e.z < 360 - kRollLimit) transform().SetEulerAngles(eng::Vec3(e.x, e.y, 0));
}

void CarAI::SetLights() {
    if (garageAi) return;
    if (eng::Object* l = lightsGo.get()) l->SetActive(DayNightCycle::lights);
}

void CarAI::SetAllLights(eng::World& world) {
    for (CarAI* car : world.FindObjectsOfType<CarAI>()) car->SetLights();
}
