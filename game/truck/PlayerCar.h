#pragma once
// The truck the player drives: health and the damage model, the fuel and speed readouts,
// headlights, reverse and brake lights, damage smoke, two physics assists, the stop
// routine at a mission's end, the pre-mission boosts, saving the truck's state, and the
// cargo load. One per world scene; it registers itself in the statics when created.
//
// Every frame it switches the reverse and brake lights; every physics step it halves a
// fast upward speed and, nose up on a climb at full throttle, pushes the truck up the
// slope. Two repeating timers on game time refresh the gauges: "SetFuelR" (after 1 s,
// every 1 s) and "SetSpeed" (at once, every 0.15 s).
//
// On the truck's object it comes before the VehicleController: its physics step must see
// the body as the last step left it. After the wheels' first push of the step, halving the
// upward speed would fight the springs and pin the truck to a slope.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <vector>

namespace eng {
class RigidBody;
class VehicleController;
}  // namespace eng

class CarUpgrades;

class PlayerCar : public eng::Component {
public:
    static constexpr float kHitProtectionSeconds = 0.25f;  // a second hit within this is ignored
    static constexpr float kStopSeconds = 1;               // real time the stop routine holds the truck
    static constexpr float kSpeedReadoutFactor = 1.5f;     // km/h to the readout
    static constexpr float kFullRumbleHit = 30;            // a hit this hard rumbles at full strength
    static constexpr float kSmokeBelow = 0.7f;             // health fraction that starts the smoke
    static constexpr float kClimbPushDivisor = 3.5f;       // degrees of pitch per m/s^2 of push
    static constexpr float kClimbThrottle = 0.75f;         // throttle the push needs
    static constexpr float kBoostFactor = 1.25f;
    static constexpr float kStartFuel = 100;               // stored at every start
    static constexpr float kMinStartFuel = 50;

    static inline eng::Ref<PlayerCar> playerCar;
    static inline eng::Ref<eng::Object> playerCarGo;
    static inline eng::Ref<eng::VehicleController> vehicleController;

    float carHp = 100;
    float cCarHp = 0;
    float damageFactor = 0.25f;
    float carFuel = 100;
    float cCarFuel = 350;
    float accelerationAngle = -7;
    float velocityYReduce = 0.7f;
    eng::Ref<eng::Object> rulCamPosition;
    eng::Ref<eng::Object> bumperCamera;
    eng::Ref<eng::Object> carUiTransform;
    eng::Ref<eng::Object> frontLights;
    eng::Ref<eng::Object> backLights;
    eng::Ref<eng::Object> stopLights;
    eng::Ref<eng::Object> smokeObject;
    eng::Ref<eng::Object> manModel;
    eng::Ref<eng::Object> bagageModel;
    std::vector<eng::Ref<eng::Object>> cargoList;
    eng::Ref<eng::Object> cargoSpawnPoint;
    eng::Ref<eng::Object> cargoCP;
    float cargoScale = 1;
    bool cargoDamage = false;
    bool getDamage = false;
    bool mDamade = false;
    bool showLights = false;
    bool setBackLights = false;
    bool setStopLights = false;
    bool setSmoke = false;
    eng::Ref<eng::RigidBody> rigid;
    eng::Ref<CarUpgrades> carUpgrades;
    eng::Transform* goTransform = nullptr;

    // One hit of damage amount `a` (the impact speed for collisions).
    void SetCarDamage(float a);
    void StopCar();
    void SaveCar();
    void AddSpeed();
    void RepairCar();
    void ShowLights();
    void SetSmoke();
    // Creates the load of cargo kind `a` (0 timed, 1 fragile, 2 mixed) in the bed.
    void ShowCargo(int32_t a);
    void HideCargo();
    // The timers' bodies.
    void SetFuelR();
    void SetSpeed();

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnFixedUpdate() override;

private:
    eng::Routine StopRoutine();
    // Health as the truck HUD shows it: truncated percent.
    int32_t HpPercent() const;
    void SwitchLight(const eng::Ref<eng::Object>& light, bool on, bool& state);
};
