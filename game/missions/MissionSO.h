#pragma once
// The object whose children are the missions, in mission-index order.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

class MissionSO : public eng::Component {
public:
    // Looked up in the scene again whenever it is empty or gone.
    static inline eng::Ref<MissionSO> missionSO;

    static MissionSO* Instance();
    // The mission objects, in order (a new list each call); empty without a mission list.
    static std::vector<eng::Object*> GetMissions();
    // The index of the first mission active in the hierarchy, else the saved CLevel.
    static int32_t GetActivaMission();
    // Initializes every active gunner of the scene (the current mission's); run when the
    // mission starts.
    static void SetBp();

    void OnCreate() override { missionSO = this; }
};
