#pragma once
// The abstract base of a mission component; the current mission is a Mission.
#include "engine/core/Component.h"
#include "game/missions/MissionType.h"

class MissionBase : public eng::Component {
public:
    bool activeM = false;  // true while the mission runs
    MissionType missionType = MissionType::Time;

    // Ends the mission without a verdict.
    virtual void PreDoneMission() {}
    // One damage amount that reached the cargo, already truncated to an integer.
    virtual void SetCargoDamage(int32_t /*h*/) {}
};
