#pragma once
// The current mission: reward and time limit from the distance to its destination, the
// countdown, cargo health and bomb rules, cargo losses, and the two endings. It reports
// to the world interface (UIWorld) and ends for good: the next step is a scene load.
#include "engine/core/Object.h"
#include "game/missions/MissionBase.h"

#include <cstdint>

// Why a mission failed, for the failed panel.
enum class FailReason : int32_t { None = 0, TimeOut = 1, CargoDestroyed = 2, BombWentOff = 3, CargoLost = 4 };

template <>
struct eng::EnumNames<FailReason> {
    static constexpr std::pair<const char*, FailReason> values[] = {
        {"None", FailReason::None},
        {"TimeOut", FailReason::TimeOut},
        {"CargoDestroyed", FailReason::CargoDestroyed},
        {"BombWentOff", FailReason::BombWentOff},
        {"CargoLost", FailReason::CargoLost},
    };
};

class Mission : public MissionBase {
public:
    static constexpr int32_t kBombLimit = 7;  // a single hit above this sets the cargo off

    static inline eng::Ref<Mission> cMission;    // the current mission, set when switched on
    static inline int32_t cMissionMoney = 0;     // the reward credited for the last delivery

    int32_t missionTime = 0;   // seconds left; 0 in the scene: derived from the distance
    int32_t missionMoney = 0;  // reward; 0 in the scene: derived from the distance
    int32_t cargoHealth = 0;
    int32_t cargoType = 0;     // cargo kind 0, 1 or 2
    bool doneMission = false;  // delivered or failed
    eng::Ref<eng::Object> destinationPoint;
    int32_t startCargoItemCount = 0;  // items loaded at the start (set by the cargo load)
    int32_t cargoItemCount = 0;       // items still on the truck
    bool attachCargo = false;         // the cargo boost fixes the load to the truck
    FailReason failReason = FailReason::None;

    void OnCreate() override;

    // World start: destination, reward, time limit, cargo health; opens the briefing.
    void SetMission();
    // The player left the boosts panel: destination armed, gauges, countdown, cargo.
    void StartMission();
    // One countdown tick; re-arms itself 1 s of game time later while the mission runs.
    void StartTimer();
    // Loads the cargo with the truck's body held still on every axis.
    void SetCargo();
    void SetCargoDamage(int32_t h) override;
    // One cargo item was lost.
    void SetCargoC();
    void PreDoneMission() override;
    // Delivered: pays the reward scaled by the cargo left and advances the mission index.
    void DoneMission();
    // Failed: nothing is stored, so the same mission comes again.
    void FMission(FailReason why = FailReason::None);
};
