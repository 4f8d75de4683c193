/*
 * Makes the mission components and their state reachable by name through the type registry. One
 * function registers each component with its fields as member pointers, then adds static
 * operations that take JSON arguments and return JSON. The operations that act on the current
 * mission share one wrapper, which looks up Mission.cMission at each call, so they can be
 * registered before any mission exists. The others go straight to static members of Mission and
 * MissionSO.
 */
#include "game/missions/MissionsTypes.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/TypeRegistry.h"
#include "game/missions/DestinationPoint.h"
#include "game/missions/GunnerAI.h"
#include "game/missions/GunnerAnimator.h"
#include "game/missions/Mission.h"
#include "game/missions/MissionSO.h"
#include "game/missions/MyGameManager.h"

#include <functional>
#include <string>

namespace {

using eng::Json;

// Turns a missing mission into an error that names the operation, where using the empty reference
// would dereference null. The result is fetched anew for each call and must not be kept, since the
// mission can go away with its scene.
Mission& Current(const std::string& op) {
    Mission* m = Mission::cMission.get();
    if (!m) throw eng::FieldError(op + ": there is no current mission in this scene");
    return *m;
}

// Registers fn under the prefixed name, so "SetCargoC" becomes "Mission.SetCargoC". The mission is
// resolved before fn runs, so a call without one throws before its arguments are looked at.
void AddMissionOperation(const std::string& name, std::function<void(Mission&, const Json&)> fn) {
    const std::string op = "Mission." + name;
    // op and fn are captured by value because the registered function outlives this call; captured
    // references would dangle.
    eng::TypeRegistry::Get().AddStaticOperation(op, [op, fn](const Json& args) {
        fn(Current(op), args);
        return Json();
    });
}

// Accepts the argument bare or in a list of one: 12 and [12] both give 12. An empty list or a list
// of two stays an array, fails the integer test and is quoted in the error. 12.5 fails as well and
// is not cut to 12.
int32_t IntArgument(const std::string& op, const Json& args) {
    const Json& v = args.is_array() && args.size() == 1 ? args[0] : args;
    if (!v.is_number_integer()) throw eng::FieldError(op + ": expected one int argument, got " + args.dump());
    return v.get<int32_t>();
}

}  // namespace

void RegisterGameMissionsTypes() {
    using eng::TypeBuilder;
    eng::RegisterComponent<Mission>("Mission", [](TypeBuilder<Mission>& f) {
        f.Field<bool>("activeM", &Mission::activeM);  // inherited: named so the base member converts
        f.Field<MissionType>("missionType", &Mission::missionType);
        f.Field("missionTime", &Mission::missionTime);
        f.Field("missionMoney", &Mission::missionMoney);
        f.Field("cargoHealth", &Mission::cargoHealth);
        f.Field("cargoType", &Mission::cargoType);
        f.Field("doneMission", &Mission::doneMission);
        f.Field("destinationPoint", &Mission::destinationPoint);
        f.Field("startCargoItemCount", &Mission::startCargoItemCount);
        f.Field("cargoItemCount", &Mission::cargoItemCount);
        f.Field("attachCargo", &Mission::attachCargo);
        f.Field("failReason", &Mission::failReason);
    });
    eng::RegisterComponent<DestinationPoint>("DestinationPoint", [](TypeBuilder<DestinationPoint>& f) {
        f.Field("activeM", &DestinationPoint::activeM);
    });
    // The class's one data member is a static reference, which belongs to no single component, so
    // there are no fields to register.
    eng::RegisterComponent<MissionSO>("MissionSO");
    eng::RegisterComponent<GunnerAI>("GunnerAI", [](TypeBuilder<GunnerAI>& f) {
        f.Field("detectRange", &GunnerAI::detectRange);
        f.Field("shootTime", &GunnerAI::shootTime);
        f.Field("damage", &GunnerAI::damage);
        f.Field("attackTransform", &GunnerAI::attackTransform);
        f.Field("particleGO", &GunnerAI::particleGO);
        f.Field("hitParticlePrefab", &GunnerAI::hitParticlePrefab);
        f.Field("detectSoundList", &GunnerAI::detectSoundList);
        f.Field("playerTransform", &GunnerAI::playerTransform);
        f.Field("anim", &GunnerAI::anim);
        f.Field("aSource", &GunnerAI::aSource);
        f.Field("distance", &GunnerAI::distance);
        f.Field("startShoot", &GunnerAI::startShoot);
        f.Field("setDetect", &GunnerAI::setDetect);
        f.Field("detectSound", &GunnerAI::detectSound);
        f.Field("setAI", &GunnerAI::setAI);
        // A component operation is handed its instance, so it does not pass through Current and
        // needs no current mission.
        f.Operation("Init", [](GunnerAI& g, const Json&) {
            g.Init();
            return Json();
        });
        f.Operation("CheckDistance", [](GunnerAI& g, const Json&) {
            g.CheckDistance();
            return Json();
        });
    });
    eng::RegisterComponent<GunnerAnimator>("GunnerAnimator", [](TypeBuilder<GunnerAnimator>& f) {
        f.Field("arms", &GunnerAnimator::arms);
        f.Field("restPitch", &GunnerAnimator::restPitch);
        f.Field("aimPitch", &GunnerAnimator::aimPitch);
        f.Field("raiseSpeed", &GunnerAnimator::raiseSpeed);
        f.Field("kick", &GunnerAnimator::kick);
        f.Field("kickDecay", &GunnerAnimator::kickDecay);
    });
    eng::RegisterComponent<MyGameManager>("MyGameManager", [](TypeBuilder<MyGameManager>& f) {
        f.Field("missionMoneyKMTime", &MyGameManager::missionMoneyKMTime);
        f.Field("missionMoneyKMDamage", &MyGameManager::missionMoneyKMDamage);
        f.Field("missionMoneyKMTimeDamage", &MyGameManager::missionMoneyKMTimeDamage);
        f.Field("missionMoneyKMBomb", &MyGameManager::missionMoneyKMBomb);
        f.Field("missionMoneyKMBombTime", &MyGameManager::missionMoneyKMBombTime);
        f.Field("missionTimeKM", &MyGameManager::missionTimeKM);
        f.Field("missionCargoHealth", &MyGameManager::missionCargoHealth);
        f.Field("garageSettings", &MyGameManager::garageSettings);
        f.Field("PlayerMap", &MyGameManager::PlayerMap);
        // OnStart overwrites this when PlayerMap has a template, so a value loaded from a scene
        // lasts only until then.
        f.Field("playerMapObj", &MyGameManager::playerMapObj);
        // Indexed by the saved truck number: reordering the list gives existing saves a different
        // truck.
        f.Field("playerCarList", &MyGameManager::playerCarList);
        // CargoList numbers these three lists 0, 1 and 2, in step with CargoKind. CargoLoad wraps
        // the mission index round the list's length, so adding a template moves other missions'
        // loads: mission 4 takes entry 1 of three templates but entry 0 of four.
        f.Field("cargoTPrefabList", &MyGameManager::cargoTPrefabList);
        f.Field("cargoDPrefabList", &MyGameManager::cargoDPrefabList);
        f.Field("cargoTDPrefabList", &MyGameManager::cargoTDPrefabList);
        f.Field("winSound", &MyGameManager::winSound);
        f.Field("fSound", &MyGameManager::fSound);
        f.Field("cargoVelocityYReduce", &MyGameManager::cargoVelocityYReduce);
        f.Field("carAISpeed", &MyGameManager::carAISpeed);
        f.Field("carAIMass", &MyGameManager::carAIMass);
        f.Field("carAIHitMinTime", &MyGameManager::carAIHitMinTime);
        f.Field("carAIHitMaxTime", &MyGameManager::carAIHitMaxTime);
        f.Field("carAIHornVolume", &MyGameManager::carAIHornVolume);
        f.Field("carAIHornList", &MyGameManager::carAIHornList);
        f.Field("spawnDistance", &MyGameManager::spawnDistance);
        f.Field("despawnDistance", &MyGameManager::despawnDistance);
        f.Field("cInterval", &MyGameManager::cInterval);
        f.Field("carAIPrefabs", &MyGameManager::carAIPrefabs);
    });

    // The full name is repeated because the wrapper hands fn only the mission and the arguments.
    // Keep it equal to the registered name, or argument errors will name the wrong operation.
    AddMissionOperation("SetCargoDamage", [](Mission& m, const Json& a) { m.SetCargoDamage(IntArgument("Mission.SetCargoDamage", a)); });
    // This operation and the three after it ignore their arguments, so extra ones raise no error.
    AddMissionOperation("SetCargoC", [](Mission& m, const Json&) { m.SetCargoC(); });
    AddMissionOperation("StartMission", [](Mission& m, const Json&) { m.StartMission(); });
    AddMissionOperation("FMission", [](Mission& m, const Json&) { m.FMission(); });
    AddMissionOperation("DoneMission", [](Mission& m, const Json&) { m.DoneMission(); });
    auto& reg = eng::TypeRegistry::Get();
    // Reads a static member at each call, so it also answers without a current mission.
    reg.AddStaticOperation("Mission.cMissionMoney", [](const Json&) { return Json(Mission::cMissionMoney); });
    reg.AddStaticOperation("MissionSO.SetBp", [](const Json&) {
        MissionSO::SetBp();
        return Json();
    });
    // Falls back to the saved CLevel when no mission is active, so a result does not prove that a
    // mission is running.
    reg.AddStaticOperation("MissionSO.GetActivaMission", [](const Json&) { return Json(MissionSO::GetActivaMission()); });
    // Gives 0 both without a mission list and with a list that has no children.
    reg.AddStaticOperation("MissionSO.missionCount",
                           [](const Json&) { return Json(static_cast<int32_t>(MissionSO::GetMissions().size())); });
}
