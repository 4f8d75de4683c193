#pragma once
// The world's tunables and its start: picks the mission from the saved index, sets it
// up and places the chosen truck at its start.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/missions/MissionType.h"

#include <cstdint>
#include <vector>

class MyGameManager : public eng::Component {
public:
    static constexpr float kTruckDropHeight = 1;  // the truck is created this far above the start

    static inline eng::Ref<MyGameManager> myGameManager;
    // The scene's tunables, or the defaults where the scene has no MyGameManager.
    static const MyGameManager& Current();

    float missionMoneyKMTime = 3;
    float missionMoneyKMDamage = 3;
    float missionMoneyKMTimeDamage = 5;
    float missionMoneyKMBomb = 5;
    float missionMoneyKMBombTime = 7;
    float missionTimeKM = 1;
    int32_t missionCargoHealth = 100;
    eng::Ref<eng::Object> garageSettings;  // template
    eng::Ref<eng::Object> PlayerMap;       // template
    eng::Ref<eng::Object> playerMapObj;    // the created map object
    std::vector<eng::Ref<eng::Object>> playerCarList;
    std::vector<eng::Ref<eng::Object>> cargoTPrefabList;
    std::vector<eng::Ref<eng::Object>> cargoDPrefabList;
    std::vector<eng::Ref<eng::Object>> cargoTDPrefabList;
    eng::AudioClip winSound;
    eng::AudioClip fSound;
    float cargoVelocityYReduce = 0;
    float carAISpeed = 7;
    float carAIMass = 100;
    float carAIHitMinTime = 10;
    float carAIHitMaxTime = 20;
    float carAIHornVolume = 0.5f;
    std::vector<eng::AudioClip> carAIHornList;
    float spawnDistance = 50;
    float despawnDistance = 65;
    int32_t cInterval = 4;
    std::vector<eng::Ref<eng::Object>> carAIPrefabs;
    // Traffic copies of each template made at the start. A route keeps up to seven cars out
    // at once, drawn at random from six templates; four of each spares the drive any copy
    // made on the way.
    static constexpr size_t kCarAIPooledEach = 4;

    // Money per unit of distance for a type; 0 outside the enumeration.
    float MoneyRate(MissionType t) const;
    // The cargo template list of a cargo kind (0, 1, 2); null for any other kind.
    const std::vector<eng::Ref<eng::Object>>* CargoList(int32_t kind) const;
    // The load of that kind for the current mission index (the list repeats); null if none.
    const eng::Object* CargoLoad(int32_t kind) const;

    void OnCreate() override;
    // World start, once every object of the scene exists.
    void OnStart() override;
};
