/*
 * Takes one delivery from briefing to verdict. SetMission works out the reward, time limit and
 * cargo health, and StartMission later starts the drive with them. From then on the countdown,
 * cargo damage, lost items or the destination can end it. Both endings go through PreDoneMission,
 * whose doneMission flag keeps later ticks, damage and losses from failing a mission already
 * decided. Saved money and the mission index are written here only on delivery.
 */
#include "game/missions/Mission.h"

#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "engine/tween/TweenSystem.h"
#include "game/missions/DestinationPoint.h"
#include "game/missions/MissionSO.h"
#include "game/missions/MyGameManager.h"
#include "game/state/AnalyticsManager.h"
#include "game/state/GameSaver.h"
#include "game/truck/PlayerCar.h"
#include "game/ui/MiniMapMarker.h"
#include "game/ui/UIWorld.h"

#include <cmath>

namespace {

UIWorld* Ui() { return UIWorld::uiWorld.get(); }

PlayerCar* Truck() { return PlayerCar::playerCar.get(); }

void PlayOnce(const eng::AudioClip& clip) {
    if (eng::World* w = eng::World::Current()) eng::TweenSystem::Of(*w).PlayClip(clip);
}

}  // namespace

void Mission::OnCreate() { cMission = this; }

void Mission::SetMission() {
    DestinationPoint* dp = GetComponentInChildren<DestinationPoint>(true);
    destinationPoint = dp ? dp->object() : nullptr;

    MyGameManager* gm = MyGameManager::myGameManager.get();
    const float rate = gm ? gm->MoneyRate(missionType) : 0;
    cargoType = mission_rules::CargoKind(missionType);
    // A type without a cargo kind falls back to kind 0, because ShowCargo is later given this
    // number.
    if (cargoType < 0) cargoType = 0;

    const float d = dp ? glm::distance(transform().position(), dp->transform().position()) : 0;
    if (missionMoney == 0) {
        // At rate 2 a distance of 500 gives 1000; a PlayerCCar of 3 then adds 3 * 100, making
        // 1300. The tenth is an integer division, so a base below 10 gains nothing.
        const int32_t base = static_cast<int32_t>(std::floor(rate * d));
        missionMoney = base + GameSaver::PlayerCCar() * (base / 10);
    }
    if (missionTime == 0) missionTime = static_cast<int32_t>(std::floor(d * (gm ? gm->missionTimeKM : 1)));
    cargoHealth = gm ? gm->missionCargoHealth : 100;

    if (UIWorld* ui = Ui()) ui->SetAMissionGUI(static_cast<int32_t>(missionType), missionMoney);
}

void Mission::StartMission() {
    activeM = true;
    // Must come before the timer and cargo calls below, which give up at once on a finished
    // mission.
    doneMission = false;
    if (DestinationPoint* dp = destinationPoint ? destinationPoint->GetComponent<DestinationPoint>() : nullptr) dp->MyStart();
    UIWorld* ui = Ui();
    if (ui) {
        ui->SetCargo(true);
        ui->SetCargo(1.0f);
    }
    if (mission_rules::HasCountdown(missionType)) {
        if (ui) ui->SetTimer(true);
        StartTimer();
    }
    if (mission_rules::CountsCargoHealth(missionType) && ui) {
        ui->SetCargoHealth(true);
        ui->SetCargoHealth(cargoHealth);
    }
    SetCargo();
    // Zero damage takes nothing away; where health counts, it sends the current value to the gauge
    // again.
    SetCargoDamage(0);
    if (MiniMapMarker* marker = MiniMapMarker::miniMapMarker.get()) marker->ShowMarker();
    MissionSO::SetBp();  // the mission's gunners wake as the drive begins
    AnalyticsManager::StartLevel(GameSaver::CLevel());
}

void Mission::StartTimer() {
    // The direct call from StartMission already takes a second: a limit of 60 shows 59 at once and
    // reaches 0 after 59 s.
    --missionTime;
    if (UIWorld* ui = Ui()) ui->SetTimer(missionTime);
    if (doneMission || missionTime <= 0) {
        CancelInvoke("StartTimer");
        if (!doneMission) FMission(FailReason::TimeOut);
        return;
    }
    // One timer, re-armed every second while the mission runs.
    if (!IsInvoking("StartTimer")) InvokeRepeating("StartTimer", 1, 1, [this] { StartTimer(); });
}

void Mission::SetCargo() {
    PlayerCar* truck = Truck();
    if (!truck) return;
    eng::RigidBody* body = truck->GetComponent<eng::RigidBody>();
    // Held still while the load appears in the bed, so it cannot be knocked loose.
    if (body) body->SetConstraints(eng::RigidbodyConstraints::FreezeAll);
    truck->ShowCargo(cargoType);
    if (body) body->SetConstraints(eng::RigidbodyConstraints::None);
}

void Mission::SetCargoDamage(int32_t h) {
    if (missionType == MissionType::Time) return;
    if (cargoHealth <= 0 || doneMission) return;
    if (mission_rules::CountsCargoHealth(missionType)) {
        // Health may pass below zero: 100 less hits of 60 and 50 leaves -10, which fails the
        // mission.
        cargoHealth -= h;
        if (UIWorld* ui = Ui()) ui->SetCargoHealth(cargoHealth);
        if (cargoHealth <= 0) FMission(FailReason::CargoDestroyed);
    } else if (mission_rules::IsBomb(missionType) && h > kBombLimit) {
        // Hits do not add up for a bomb: any number of 7s leaves it whole, while a single 8 ends
        // the mission.
        FMission(FailReason::BombWentOff);
    }
}

void Mission::SetCargoC() {
    --cargoItemCount;
    // The casts keep the fraction: 3 of 4 items give 0.75, where integer division would give 0.
    const float left = startCargoItemCount > 0
                           ? static_cast<float>(cargoItemCount) / static_cast<float>(startCargoItemCount)
                           : 0.0f;
    if (UIWorld* ui = Ui()) ui->SetCargo(left);
    if (cargoItemCount <= 0 && !doneMission) FMission(FailReason::CargoLost);
}

void Mission::PreDoneMission() {
    doneMission = true;
    activeM = false;
    if (PlayerCar* truck = Truck()) truck->StopCar();
}

void Mission::FMission(FailReason why) {
    // Stored before the interface is told, so the reason is already in place when the failed panel
    // opens.
    failReason = why;
    PreDoneMission();
    if (MyGameManager* gm = MyGameManager::myGameManager.get()) PlayOnce(gm->fSound);
    if (UIWorld* ui = Ui()) ui->SetFMission();
}

void Mission::DoneMission() {
    PreDoneMission();
    // Has to run before CLevel is advanced below, or the next mission's index would be reported.
    AnalyticsManager::DoneLevel(GameSaver::CLevel());
    // A load that was never counted gives 1 here, not 0 as in SetCargoC, so the full reward is
    // paid.
    const float left = startCargoItemCount > 0
                           ? static_cast<float>(cargoItemCount) / static_cast<float>(startCargoItemCount)
                           : 1.0f;
    // With 3 of 4 items left, 1300 becomes 975; the cast drops any fraction.
    missionMoney = static_cast<int32_t>(left * static_cast<float>(missionMoney));
    cMissionMoney = missionMoney;
    if (PlayerCar* truck = Truck()) truck->SaveCar();
    GameSaver::PlayerMoney(GameSaver::PlayerMoney() + static_cast<float>(missionMoney));
    GameSaver::CLevel(GameSaver::CLevel() + 1);
    if (MyGameManager* gm = MyGameManager::myGameManager.get()) PlayOnce(gm->winSound);
    if (UIWorld* ui = Ui()) {
        ui->SetPlayerMoney();
        ui->SetDoneMission(missionMoney);
    }
}
