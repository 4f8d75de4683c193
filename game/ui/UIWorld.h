#pragma once
// The world scene's interface: button wiring, money and level labels, the truck HUD
// gauges, pausing, the hint bubble, and the mission panels (briefing, boosts hand-over,
// done, failed).
//
// Pausing mutes the world's sounds playing at that moment (not the interface's real-time
// ones) and, 0.15 s of game time later, sets the time scale to 0.0001 (not 0); interface
// tweens run on unscaled time and so go on. Resuming unmutes them, restores the time
// scale and cancels a freeze still pending.
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include "engine/tween/Tween.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class UIWorld : public eng::Component {
public:
    static constexpr float kFreezeDelay = 0.15f;
    static constexpr float kPausedTimeScale = 0.0001f;
    static constexpr float kMoneyCountSeconds = 1;
    static constexpr float kBubbleShowSeconds = 3.5f;
    static constexpr float kMoneyFlashSeconds = 0.75f;
    static constexpr float kSkipWaitSeconds = 0.5f;
    static constexpr int32_t kLevelLabelId = 159;
    static constexpr int32_t kBriefingFirstId = 121;
    static constexpr int32_t kRewardLabelId = 76;

    static inline eng::Ref<UIWorld> uiWorld;
    // Sources muted by the current pause; may hold sources of an earlier scene.
    static inline std::vector<eng::Ref<eng::AudioSource>> aus;

    // Buttons
    eng::Ref<eng::Button> btnCamera, btnLight;
    eng::Ref<eng::Button> btnPause, btnPResume, btnPRestart, btnPExit;
    eng::Ref<eng::Button> btnMap, btnMapX, btnZoom, btnUnzoom;
    eng::Ref<eng::Button> btnMStart, btnStoreContinue, btnMDContinue, btnMDAds, btnMFRestart, btnMFAds;
    // Panels
    eng::Ref<eng::Object> panelBg, panelPause, panelMap;
    eng::Ref<eng::Object> panelMission, panelStore, panelMissionDone, panelMissionF;
    // Labels and objects
    eng::Ref<eng::Text> labelCLevel;
    eng::Ref<eng::Text> labelPlayerMoney, carUIPlayerMoney;
    eng::Ref<eng::Text> labelMM;  // its object also carries a sound source
    eng::Ref<eng::Object> bubbleGo;
    eng::Ref<eng::Text> bubbleText;
    eng::Ref<eng::Text> labelMissionMoney, missionAStartText, labelMissionDoneMoney;
    std::vector<eng::Ref<eng::Object>> missionTypeGo;  // one per mission type, by value

    // "T$" and the amount rounded to a whole number with thousands groups (999.6 -> T$1,000).
    static std::string FormatMoney(double amount);
    // Minutes and two-digit seconds: 125 -> 2:05.
    static std::string FormatTimer(int32_t seconds);

    static void PauseGame(bool a);
    // Counts both money labels from the last shown value to the stored money over 1 s.
    void SetPlayerMoney();
    void SetSpeed(int32_t a);
    void SetFuel(int32_t a);
    void SetHp(int32_t a);
    // A new hint while one is on screen is dropped.
    void ShowBubble(const std::string& a);
    // Flashes a money change: "T$250", "-T$250".
    void SetMM(int32_t a);
    void BtnInit();

    // Mission panels and gauges, called by the current mission.
    void SetAMissionGUI(int32_t missionType, int32_t a);
    void SetTimer(bool a);
    void SetTimer(int32_t t);
    void SetCargo(bool a);
    void SetCargo(float a);
    void SetCargoHealth(bool a);
    void SetCargoHealth(int32_t h);
    void SetDoneMission(int32_t a);
    void SetFMission();

    // Read-only views of the private state, for tests and the scenario runner.
    float shownMoney() const { return cMoney_; }
    float briefingMoney() const { return missionMoney_; }
    bool doublingGranted() const { return mdSkipAd_; }
    static bool freezePending();

    // The reward actions of the done and failed panels, run once a rewarded video has
    // been watched: the reward credited a second time, or the failed mission skipped.
    void DoubleReward();
    void SkipFailedMission();

    void OnCreate() override;
    void OnStart() override;

private:
    void OnPress(const eng::Ref<eng::Button>& b, std::function<void()> fn);
    eng::Routine StartSetMM();

    float cMoney_ = 0;
    float missionMoney_ = 0;
    bool mdSkipAd_ = false;
    bool skipRequested_ = false;
    bool firstMission_ = true;
    bool missionStarted_ = false;  // one world load plays one mission
    eng::Tween moneyCount_;
};
