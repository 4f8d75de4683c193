/*
 * Starts the world from the saved mission index and truck, and maps mission types and cargo kinds
 * to rates and templates. OnCreate publishes the component for Current; OnStart then settles
 * CLevel, makes sure a mission is active, sets it up and places the truck at its transform.
 * Without missions or a Mission component the start logs an error and stops there, while a missing
 * truck template is only logged and the map is still created.
 */
#include "game/missions/MyGameManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/missions/Mission.h"
#include "game/missions/MissionSO.h"
#include "game/state/GameSaver.h"
#include "game/world/SpawnManager.h"
#include "game/truck/PlayerCar.h"

float MyGameManager::MoneyRate(MissionType t) const {
    switch (t) {
        case MissionType::Time: return missionMoneyKMTime;
        case MissionType::Damage: return missionMoneyKMDamage;
        case MissionType::TimeDamage: return missionMoneyKMTimeDamage;
        case MissionType::Bomb: return missionMoneyKMBomb;
        case MissionType::BombTime: return missionMoneyKMBombTime;
    }
    return 0;
}

const std::vector<eng::Ref<eng::Object>>* MyGameManager::CargoList(int32_t kind) const {
    switch (kind) {
        case 0: return &cargoTPrefabList;
        case 1: return &cargoDPrefabList;
        case 2: return &cargoTDPrefabList;
        default: return nullptr;
    }
}

const eng::Object* MyGameManager::CargoLoad(int32_t kind) const {
    const auto* templates = CargoList(kind);
    if (!templates || templates->empty()) return nullptr;
    const int32_t n = static_cast<int32_t>(templates->size());
    // The second remainder keeps a negative index in range: with n = 4, CLevel 6 gives 2, and -1
    // gives (-1 + 4) % 4 = 3.
    const int32_t pick = ((GameSaver::CLevel() % n) + n) % n;
    return (*templates)[static_cast<size_t>(pick)].get();
}

const MyGameManager& MyGameManager::Current() {
    if (const MyGameManager* gm = myGameManager.get()) return *gm;
    static const MyGameManager* const defaults = new MyGameManager();  // never freed: outlives every scene
    return *defaults;
}

void MyGameManager::OnCreate() { myGameManager = this; }

void MyGameManager::OnStart() {
    eng::World& w = world();
    if (garageSettings) w.Instantiate(garageSettings.get());
    for (const auto& car : carAIPrefabs) SpawnManager::Prewarm(car.get(), kCarAIPooledEach);

    const auto missions = MissionSO::GetMissions();
    if (missions.empty()) {
        eng::LogError("MyGameManager: the world has no mission list with missions");
        return;
    }
    const int32_t count = static_cast<int32_t>(missions.size());
    // With 10 missions, a saved 10 or -1 goes back to 0. The indexing below relies on this check.
    if (GameSaver::CLevel() >= count || GameSaver::CLevel() < 0) GameSaver::CLevel(0);

    if (w.FindObjectOfType<Mission>()) {
        // A mission already in the scene wins over the saved index. The save follows it, because
        // CargoLoad picks the load by CLevel.
        GameSaver::CLevel(MissionSO::GetActivaMission());
    } else {
        missions[static_cast<size_t>(GameSaver::CLevel())]->SetActive(true);
    }
    Mission* mission = Mission::cMission.get();
    if (!mission) {
        eng::LogError("MyGameManager: mission " + std::to_string(GameSaver::CLevel()) + " has no Mission component");
        return;
    }
    mission->SetMission();

    if (!w.FindObjectOfType<PlayerCar>()) {
        const int32_t truck = GameSaver::PlayerCCar();
        if (truck < 0 || truck >= static_cast<int32_t>(playerCarList.size()) || !playerCarList[static_cast<size_t>(truck)]) {
            eng::LogError("MyGameManager: no truck template for truck " + std::to_string(truck));
        } else {
            const eng::Transform& start = mission->transform();
            const eng::Vec3 pos = start.position() + eng::Vec3(0, kTruckDropHeight, 0);
            // Only the yaw is taken over, so the truck is created level even where the start is
            // tilted.
            const eng::Quat heading = eng::math::Euler(eng::Vec3(0, start.eulerAngles().y, 0));
            w.Instantiate(playerCarList[static_cast<size_t>(truck)].get(), pos, heading);
        }
    }
    if (PlayerMap) playerMapObj = w.Instantiate(PlayerMap.get());
}
