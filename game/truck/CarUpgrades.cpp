/*
 * Scales the vehicle controller in two stages. SetCarUpgrade works the saved levels into it once
 * and then captures torque and top speed; SetHPStats derives both from those captures, so repeated
 * health changes do not compound.
 */
#include "game/truck/CarUpgrades.h"

#include "engine/vehicle/VehicleController.h"
#include "game/state/GameSaver.h"

void CarUpgrades::OnCreate() {
    vehicleController = GetComponent<eng::VehicleController>();
    if (!vehicleController) return;
    SetCarUpgrade();
}

void CarUpgrades::SetCarUpgrade() {
    eng::VehicleController* v = vehicleController.get();
    if (!v) return;
    const auto level = [this](int32_t slot) { return static_cast<float>(GameSaver::GetCU(cCar, slot)); };
    const float l0 = level(0), l1 = level(1), l2 = level(2);
    // Linear in the level: each adds the same share of the authored value.
    v->engineTorque += v->engineTorque * kLevelShare * l0;
    // At level 3 this gives 1 + 3 / 20 = 1.15 times the authored value.
    v->maxEngineRPM += v->maxEngineRPM * kLevelShare * l1;
    v->lowSpeedSteerAngle += v->lowSpeedSteerAngle * kLevelShare * l2;
    v->highSpeedSteerAngle += v->highSpeedSteerAngle * kLevelShare * l2;
    startT = v->engineTorque;
    startS = v->maxSpeed;
}

void CarUpgrades::SetHPStats(float a) {
    eng::VehicleController* v = vehicleController.get();
    if (!v) return;
    // At a = 0.5 the truck keeps 0.3 + 0.7 x 0.5 = 0.65 of its torque.
    v->engineTorque = startT * kHealthFloor + startT * (1 - kHealthFloor) * a;
    v->maxSpeed = startS * kHealthFloor + startS * (1 - kHealthFloor) * a;
}
