/*
 * Finds the scene's mission list through one cached reference and tells which child is current. A
 * mission's index is its position among the children, the same number the save store keeps as
 * CLevel.
 */
#include "game/missions/MissionSO.h"

#include "engine/core/World.h"
#include "game/missions/GunnerAI.h"
#include "game/state/GameSaver.h"

MissionSO* MissionSO::Instance() {
    if (!missionSO) {
        eng::World* world = eng::World::Current();
        if (world) missionSO = world->FindObjectOfType<MissionSO>(true);
    }
    return missionSO.get();
}

std::vector<eng::Object*> MissionSO::GetMissions() {
    MissionSO* so = Instance();
    if (!so) return {};
    return so->object()->children();
}

int32_t MissionSO::GetActivaMission() {
    const auto missions = GetMissions();
    // With several active missions the lowest index wins.
    for (size_t i = 0; i < missions.size(); ++i)
        if (missions[i]->activeInHierarchy()) return static_cast<int32_t>(i);
    return GameSaver::CLevel();
}

void MissionSO::SetBp() {
    eng::World* world = eng::World::Current();
    if (!world) return;
    for (GunnerAI* g : world->FindObjectsOfType<GunnerAI>()) g->Init();
}
