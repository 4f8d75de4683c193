/*
 * Links one load item to the truck and the current mission. Enabling looks up the truck's check
 * point, the body and the speed limit, then starts the repeating distance check; the physics step
 * damps the item meanwhile, until a check finds it lost.
 */
#include "game/missions/Cargo.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/missions/Mission.h"
#include "game/missions/MyGameManager.h"
#include "game/truck/PlayerCar.h"

void Cargo::OnEnable() {
    goTransform = &transform();
    rigid = GetComponent<eng::RigidBody>();
    if (const PlayerCar* truck = PlayerCar::playerCar.get()) cpTransform = truck->cargoCP;
    eng::RigidBody* body = rigid.get();
    if (body) body->SetCenterOfMass(eng::Vec3(0));
    if (const Mission* m = Mission::cMission.get(); m && m->attachCargo) {
        // Fixed to the truck: it moves with its parent and touches nothing.
        if (body) body->SetKinematic(true);
        if (auto* collider = GetComponent<eng::Collider>()) collider->SetEnabled(false);
    }
    if (const MyGameManager* gm = MyGameManager::myGameManager.get()) velocityYReduce = gm->cargoVelocityYReduce;
    CancelInvoke("CheckCargo");  // switched on again: still one check, so still counted once
    InvokeRepeating("CheckCargo", kFirstCheck, kCheckPeriod, [this] { CheckCargo(); });
}

void Cargo::OnFixedUpdate() {
    eng::RigidBody* body = rigid.get();
    if (!body) return;
    eng::Vec3 v = body->velocity();
    // With a limit of 2, a rise of 6 becomes 2 and is then left alone, as the comparison is
    // strict.
    if (v.y > velocityYReduce) {
        v.y /= 3;
        body->SetVelocity(v);
    }
}

void Cargo::CheckCargo() {
    const eng::Object* cp = cpTransform.get();
    if (!cp || !goTransform || glm::distance(goTransform->position(), cp->transform().position()) <= kLostDistance)
        return;
    eng::LogInfo("cargo!!!");
    goTransform->SetParent(nullptr, true);
    if (Mission* m = Mission::cMission.get()) m->SetCargoC();
    // Without this the next check, 3 s later, would find the item still too far away and count it
    // lost again.
    CancelInvoke();
}
