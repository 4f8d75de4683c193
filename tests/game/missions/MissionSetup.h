#pragma once
// Missions built in code: a mission list under one MissionSO, a MyGameManager, a
// SpawnManager that knows the two destination markers, and helpers to add missions.
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "game/missions/DestinationPoint.h"
#include "game/missions/Mission.h"
#include "game/missions/MissionSO.h"
#include "game/missions/MyGameManager.h"
#include "game/world/SpawnManager.h"

struct MissionSetup {
    explicit MissionSetup(eng::World& w) : world(w) {
        manager = world.CreateObject("MyGameManager")->AddComponent<MyGameManager>();
        auto* spawner = world.CreateObject("SpawnManager")->AddComponent<SpawnManager>();
        spawner->spawnPrefabs = {world.CreatePrototype("mapTarget"), world.CreatePrototype("DPMarker")};
        list = world.CreateObject("Missions");
        list->AddComponent<MissionSO>();
    }

    // An inactive mission object at `start` with `rotation`, its destination `ahead` in the
    // mission object's own frame.
    Mission* Add(MissionType type, const eng::Vec3& start, const eng::Vec3& ahead, const eng::Vec3& rotation = eng::Vec3(0)) {
        eng::Object* m = world.CreateObject("Mission" + std::to_string(list->children().size()), list);
        m->SetActive(false);
        m->transform().SetLocalPosition(start);
        m->transform().SetLocalEulerAngles(rotation);
        auto* mission = m->AddComponent<Mission>();
        mission->missionType = type;
        eng::Object* dest = world.CreateObject("Destination", m);
        dest->transform().SetLocalPosition(ahead);
        auto* box = dest->AddComponent<eng::BoxCollider>();
        box->SetTrigger(true);
        dest->AddComponent<DestinationPoint>();
        return mission;
    }

    // Switches a mission on (it becomes the current one) and sets it up.
    Mission* SetUp(Mission* m) {
        m->object()->SetActive(true);
        m->SetMission();
        return m;
    }

    eng::World& world;
    MyGameManager* manager = nullptr;
    eng::Object* list = nullptr;
};
