/*
 * Runs the player's truck beyond its driving physics: health, fuel, lights, smoke, cargo and the
 * readouts. OnCreate publishes the truck and hands its camera mounts over, and OnStart loads the
 * saved state and starts the timers. Collisions arrive through the controller's listener into
 * SetCarDamage, which passes the new health on to the interface, the smoke and CarUpgrades. Most
 * partners are looked up when needed and skipped if absent.
 */
#include "game/truck/PlayerCar.h"

#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "engine/physics/RigidBody.h"
#include "engine/services/Services.h"
#include "engine/tween/TweenSystem.h"
#include "engine/vehicle/DriveValues.h"
#include "engine/vehicle/VehicleController.h"
#include "game/missions/Mission.h"
#include "game/missions/MyGameManager.h"
#include "game/state/GameSaver.h"
#include "game/state/MoreSettings.h"
#include "game/truck/CameraModeSwitch.h"
#include "game/truck/CarUpgrades.h"
#include "game/ui/CarHud.h"
#include "game/ui/HintBubbles.h"
#include "game/ui/UIWorld.h"

#include <algorithm>

namespace {

// value / maximum x 100, truncated toward zero, as every percentage the player reads.
int32_t Percent(float value, float maximum) { return maximum > 0 ? static_cast<int32_t>(value / maximum * 100) : 0; }

UIWorld* Ui() { return UIWorld::uiWorld.get(); }

}  // namespace

void PlayerCar::OnCreate() {
    playerCar = this;
    playerCarGo = object();
    vehicleController = GetComponent<eng::VehicleController>();
    goTransform = &transform();
    rigid = GetComponent<eng::RigidBody>();
    carUpgrades = GetComponent<CarUpgrades>();
    // The mounts belong to the truck, so the camera switch can only use its seat and bumper views
    // fully once they are handed over here.
    if (CameraModeSwitch* cameras = world().FindObjectOfType<CameraModeSwitch>(true)) {
        cameras->rulCameraTransform = rulCamPosition;
        cameras->bumperCameraTransform = bumperCamera;
    }
    // The controller has already left out cargo, weak hits and contacts without points.
    if (eng::VehicleController* v = vehicleController.get())
        v->SetCollisionListener([](float relativeSpeed, const eng::Collision&) {
            // The hit goes to the current playerCar, looked up at the time, so nothing happens if
            // that truck is gone.
            if (PlayerCar* car = playerCar.get()) car->SetCarDamage(relativeSpeed);
        });
}

void PlayerCar::OnStart() {
    const int32_t truck = GameSaver::PlayerCCar();
    if (CarHud* hud = CarHud::carUI.get()) hud->SetTarget(carUiTransform ? &carUiTransform->transform() : nullptr);
    // Written before the load further down, so the fuel level of an earlier run does not carry
    // over.
    GameSaver::SaveCFuel(truck, static_cast<int32_t>(kStartFuel));
    // Health is kept at 1 or more, so a saved 0 still gives a truck that drives.
    cCarHp = static_cast<float>(std::clamp(GameSaver::LoadCHP(truck), 1, 100));
    if (UIWorld* ui = Ui()) ui->SetHp(HpPercent());
    SetSmoke();
    // CarUpgrades captures its reference values in OnCreate, so they are ready to be scaled here.
    if (CarUpgrades* u = carUpgrades.get()) u->SetHPStats(cCarHp / carHp);
    const float fuel = static_cast<float>(GameSaver::LoadCFuel(truck));
    cCarFuel = fuel < kMinStartFuel ? kMinStartFuel : std::min(carFuel, fuel);
    if (UIWorld* ui = Ui()) ui->SetFuel(Percent(cCarFuel, carFuel));
    // Fuel is refreshed once a second and the speed readout every 0.15 seconds, rather than each
    // frame.
    InvokeRepeating("SetFuelR", 1, 1, [this] { SetFuelR(); });
    InvokeRepeating("SetSpeed", 0, 0.15f, [this] { SetSpeed(); });
}

int32_t PlayerCar::HpPercent() const { return Percent(cCarHp, carHp); }

void PlayerCar::SetFuelR() {
    // Fuel never runs down: the tank is topped up every tick.
    cCarFuel = carFuel;
    if (UIWorld* ui = Ui()) ui->SetFuel(Percent(cCarFuel, carFuel));
}

void PlayerCar::SetSpeed() {
    const eng::VehicleController* v = vehicleController.get();
    if (UIWorld* ui = Ui(); ui && v) ui->SetSpeed(static_cast<int32_t>(v->Speed() * kSpeedReadoutFactor));
}

// ---------------------------------------------------------------- every frame and step

void PlayerCar::SwitchLight(const eng::Ref<eng::Object>& light, bool on, bool& state) {
    // Acts only on a change, so the light object is not switched again every frame.
    if (on == state) return;
    state = on;
    if (light) light->SetActive(on);
}

void PlayerCar::OnUpdate() {
    const eng::VehicleController* v = vehicleController.get();
    const float speed = v ? v->Speed() : 0;
    SwitchLight(backLights, speed < 0, setBackLights);
    // Throttle below zero counts as braking only while rolling forward; in reverse it is the drive
    // itself. The handbrake lights them at any speed.
    SwitchLight(stopLights, (speed > 0 && eng::DriveValues::y < 0) || eng::DriveValues::h > 0, setStopLights);
}

void PlayerCar::OnFixedUpdate() {
    eng::RigidBody* body = rigid.get();
    if (!body) return;
    eng::Vec3 v = body->velocity();
    // Halves a fast upward velocity on each physics step until it is back under the limit, which
    // damps bounces; falling is left alone.
    if (v.y > velocityYReduce) {
        v.y *= 0.5f;
        body->SetVelocity(v);
    }
    // Pitch is nose-down positive, so a climb reads negative.
    float pitch = goTransform->eulerAngles().x;
    // Euler angles run from 0 to 360, so a climb of 10 degrees reads 350 and becomes -10 here.
    if (pitch > 180) pitch -= 360;
    // On a steep climb under throttle the truck gets a push along its nose that grows with the
    // slope: at -10 degrees it is 10 / kClimbPushDivisor. Acceleration mode makes it independent
    // of mass.
    if (pitch < accelerationAngle && eng::DriveValues::y > kClimbThrottle)
        body->AddForce(goTransform->forward() * (-pitch / kClimbPushDivisor), eng::ForceMode::Acceleration);
}

// ---------------------------------------------------------------- damage and repairs

void PlayerCar::SetCarDamage(float a) {
    // One crash can report several contacts; those that come within the protection time after a
    // counted hit are dropped whole, cargo damage included.
    if (getDamage) return;
    // Health stops at 1 and never reaches 0, so 1 is the value that means wrecked in the checks
    // below.
    cCarHp = std::clamp(cCarHp - damageFactor * a, 1.0f, carHp);
    if (UIWorld* ui = Ui()) ui->SetHp(HpPercent());
    if (CarUpgrades* u = carUpgrades.get()) u->SetHPStats(cCarHp / carHp);
    SetSmoke();
    if (cCarHp > 1) {
        HintBubbles::ShowHitBubble();
    } else if (!mDamade) {
        // mDamade keeps further hits at the lowest health from showing this bubble again.
        HintBubbles::ShowDamageBubble();
        mDamade = true;
    }
    if (cargoDamage)
        if (Mission* m = Mission::cMission.get()) m->SetCargoDamage(static_cast<int32_t>(a));
    // Strength follows the hit but stays between a quarter and full, so a light knock can still be
    // felt.
    if (MoreSettings::Vibration()) eng::Services::device().Vibrate(std::clamp(a / kFullRumbleHit, 0.25f, 1.0f), 0.25f);
    getDamage = true;
    auto clear = [this] { getDamage = false; };
    if (eng::TweenSystem* tweens = eng::TweenSystem::Find(world()))
        tweens->DelayedCall(object(), kHitProtectionSeconds, clear);
    else
        Invoke("ClearDamage", kHitProtectionSeconds, clear);  // the same game-time wait
}

void PlayerCar::SetSmoke() {
    const float ratio = cCarHp / carHp;
    eng::Object* smoke = smokeObject.get();
    // The smoke grows as health falls: at a ratio of 0.4 its scale is 0.6, and at full health it
    // is 0.
    if (smoke) smoke->transform().SetLocalScale(eng::Vec3(1 - ratio));
    const bool on = ratio < kSmokeBelow;
    // The scale above changes with each call, but the object is switched only when the threshold
    // is crossed.
    if (on == setSmoke) return;
    setSmoke = on;
    if (smoke) smoke->SetActive(on);
}

void PlayerCar::RepairCar() {
    const int32_t truck = GameSaver::PlayerCCar();
    // Saved first and then read back, so the live health and the stored one agree.
    GameSaver::SaveCHP(truck, 100);
    cCarHp = static_cast<float>(std::clamp(GameSaver::LoadCHP(truck), 1, 100));
    SetSmoke();
    if (UIWorld* ui = Ui()) ui->SetHp(HpPercent());
    if (CarUpgrades* u = carUpgrades.get()) u->SetHPStats(cCarHp / carHp);
}

void PlayerCar::AddSpeed() {
    eng::VehicleController* v = vehicleController.get();
    if (!v) return;
    // These are the controller's live values, so a second call multiplies by the factor again.
    v->maxSpeed *= kBoostFactor;
    v->finalDriveRatio *= kBoostFactor;
    v->engineTorque *= kBoostFactor;
}

void PlayerCar::SaveCar() {
    const int32_t truck = GameSaver::PlayerCCar();
    // Fractions are cut off: a health of 57.8 is saved as 57. The lower limit of 1 survives this.
    GameSaver::SaveCHP(truck, static_cast<int32_t>(cCarHp));
    GameSaver::SaveCFuel(truck, static_cast<int32_t>(cCarFuel));
}

void PlayerCar::ShowLights() {
    showLights = !showLights;
    if (frontLights) frontLights->SetActive(showLights);
}

// ---------------------------------------------------------------- stopping

void PlayerCar::StopCar() { StartRoutine("StopCar", StopRoutine()); }

eng::Routine PlayerCar::StopRoutine() {
    eng::VehicleController* v = vehicleController.get();
    // Kept as a reference and checked on each pass, since the body may go away while the routine
    // waits between frames.
    const eng::Ref<eng::RigidBody> body = v ? v->Rigid() : nullptr;
    // Real time, so a paused world does not stretch the hold.
    float t = 0;
    // The velocity is cleared on every frame of the hold, because gravity or the engine would set
    // the truck moving again after a single reset. The first pass always runs.
    do {
        if (eng::RigidBody* b = body.get()) b->SetVelocity(eng::Vec3(0));
        t += world().time().unscaledDeltaTime;
        co_await eng::NextFrame();
    } while (t < kStopSeconds);
}

// ---------------------------------------------------------------- cargo

void PlayerCar::ShowCargo(int32_t a) {
    // Emptied before the lookup, so a mission without a load leaves no items from the previous one
    // in the list.
    cargoList.clear();
    const MyGameManager* gm = MyGameManager::myGameManager.get();
    // The load follows the mission index and repeats after the list's length.
    const eng::Object* load = gm ? gm->CargoLoad(a) : nullptr;
    if (!load) return;
    // A truck without a spawn point gets the load at its own origin.
    const eng::Transform* spawn = cargoSpawnPoint ? &cargoSpawnPoint->transform() : &transform();
    eng::Object* copy = world().Instantiate(load, spawn->position(), spawn->rotation(), object());
    copy->transform().SetLocalScale(copy->transform().localScale() * cargoScale);
    // Only the direct children of the load count as cargo items; anything nested deeper belongs to
    // its item.
    for (eng::Object* item : copy->children()) cargoList.emplace_back(item);
    // Both counters start out equal, at the number of items just listed.
    if (Mission* m = Mission::cMission.get()) m->startCargoItemCount = m->cargoItemCount = static_cast<int32_t>(cargoList.size());
    if (bagageModel) bagageModel->SetActive(false);
    // From here on, hits that count against the truck are reported to the mission as well, until
    // HideCargo ends it.
    cargoDamage = true;
}

void PlayerCar::HideCargo() {
    // The items are switched off, not destroyed, and stay in the list.
    for (const auto& item : cargoList)
        if (item) item->SetActive(false);
    if (bagageModel) bagageModel->SetActive(true);
    cargoDamage = false;
}
