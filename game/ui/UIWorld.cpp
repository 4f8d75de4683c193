/*
 * Connects the world scene's buttons to the game and shows its money, gauges, hints and mission
 * panels. OnStart hides the mission gauges, wires the buttons and starts the money count; from
 * then on presses run the handlers added in BtnInit, and the setters write values passed in from
 * elsewhere. The briefing, done and failed panels pause through PauseGame, which is static and
 * shares the list of muted sounds and the pending freeze between calls. The reward actions run
 * from video callbacks, so each has a flag that stops a second run.
 */
#include "game/ui/UIWorld.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "game/Ads/AdsManager.h"
#include "game/MyLocalization/GameLocalization.h"
#include "game/missions/Mission.h"
#include "game/missions/MissionSO.h"
#include "game/state/AnalyticsManager.h"
#include "game/state/AutoGraphics.h"
#include "game/state/GameSaver.h"
#include "game/state/LevelLoader.h"
#include "game/truck/CameraModeSwitch.h"
#include "game/truck/MobileControlsBinder.h"
#include "game/truck/PlayerCar.h"
#include "game/ui/CarHud.h"
#include "game/ui/LevelMap.h"
#include "game/ui/MyUIHelper.h"
#include "game/ui/PanelFader.h"
#include "game/ui/UIClickSound.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Valid mission types are 0 to 4, and their briefing texts have consecutive ids, 121 to 125.
constexpr int32_t kMissionTypeCount = 5;
constexpr float kBubbleFade = 0.25f;
constexpr float kBubbleSmall = 0.5f;

// The freeze scheduled by the last pause, with the tween system that holds it (a handle
// is only good while that system lives).
struct PendingFreeze {
    eng::TweenSystem* tweens = nullptr;
    eng::Tween call;
};
PendingFreeze& Freeze() {
    static PendingFreeze f;
    return f;
}

void CancelFreeze(eng::World& w) {
    PendingFreeze& f = Freeze();
    // The stored system is only compared until it proves to be the current world's; after a scene
    // change it may point to one that is gone, so the handle is then just forgotten.
    if (f.tweens && f.tweens == eng::TweenSystem::Find(w)) f.tweens->Cancel(f.call);
    f = {};
}

// Number format "n0": rounded half away from zero, thousands grouped with commas.
std::string GroupThousands(double amount) {
    const long long v = std::llround(amount);
    std::string digits = std::to_string(std::llabs(v));
    // Commas go in from the right, so earlier positions stay valid: 1234567 becomes 1234,567 and
    // then 1,234,567. The sign is added afterwards, or it would count as a digit.
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<size_t>(i), ",");
    return v < 0 ? "-" + digits : digits;
}

void SetText(const eng::Ref<eng::Text>& t, const std::string& s) {
    if (eng::Text* text = t.get()) text->text = s;
}

void SetActive(const eng::Ref<eng::Object>& o, bool a) {
    if (eng::Object* obj = o.get()) obj->SetActive(a);
}

CarHud* Hud() { return CarHud::carUI.get(); }

void ShowSteeringWheel(bool show) {
    // The wheel is switched only when the stored control setting is 1; otherwise it keeps its
    // state.
    if (GameSaver::CControls() != 1) return;
    if (MobileControlsBinder* b = MobileControlsBinder::mobileButtons.get()) SetActive(b->steeringWheel, show);
}

}  // namespace

std::string UIWorld::FormatMoney(double amount) { return "T$" + GroupThousands(amount); }

std::string UIWorld::FormatTimer(int32_t seconds) {
    const int minutes = static_cast<int>(std::floor(seconds / 60.0));
    const int rest = static_cast<int>(std::floor(seconds - minutes * 60.0));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d:%02d", minutes, rest);
    return buf;
}

bool UIWorld::freezePending() {
    const PendingFreeze& f = Freeze();
    eng::World* w = eng::World::Current();
    // The system is compared before the handle is asked, because the handle may come from an
    // earlier world.
    return w && f.tweens && f.tweens == eng::TweenSystem::Find(*w) && f.call.active();
}

void UIWorld::OnCreate() {
    uiWorld = this;
    // Also here, so a pause during the world start counts from the stored money.
    cMoney_ = GameSaver::PlayerMoney();
}

void UIWorld::OnStart() {
    // The argument's type picks the overload: a bool shows or hides the gauge, a number writes its
    // text. Passing 0 instead of false would therefore change the text and leave the gauge
    // visible.
    SetTimer(false);
    SetCargoHealth(false);
    SetCargo(false);
    BtnInit();
    // With cMoney_ equal to the stored amount, the SetPlayerMoney call below counts from that
    // amount to itself, so the labels simply show the balance.
    cMoney_ = GameSaver::PlayerMoney();
    // Levels are stored from 0 and shown from 1, so stored level 4 reads as 5.
    SetText(labelCLevel, GameLocalization::GetCL(kLevelLabelId) + " " + std::to_string(GameSaver::CLevel() + 1) + "/" +
                             std::to_string(MissionSO::GetMissions().size()));
    SetPlayerMoney();
}

void UIWorld::OnPress(const eng::Ref<eng::Button>& b, std::function<void()> fn) {
    if (eng::Button* button = b.get()) button->onClick.Add(std::move(fn));
}

void UIWorld::BtnInit() {
    using PF = PanelFader;
    OnPress(btnCamera, [this] {
        UIClickSound::Click();
        if (auto* cameras = world().FindObjectOfType<CameraModeSwitch>()) cameras->ChangeState();
    });
    OnPress(btnPause, [this] {
        UIClickSound::Click();
        PF::ShowPanel(panelBg.get());
        PF::ShowPanel(panelPause.get());
        PauseGame(true);
    });
    OnPress(btnPResume, [this] {
        UIClickSound::Click();
        PF::HidePanel(panelBg.get());
        PF::HidePanel(panelPause.get());
        PauseGame(false);
    });
    OnPress(btnPRestart, [] {
        UIClickSound::Click();
        LevelLoader::LoadWorld();
    });
    OnPress(btnPExit, [] {
        UIClickSound::Click();
        LevelLoader::LoadGarage();
    });
    OnPress(btnMStart, [this] {
        UIClickSound::Click();
        // panelBg is left up here, since the store panel needs it too; btnStoreContinue hides it.
        PF::HidePanel(panelMission.get());
        PF::ShowPanel(panelStore.get());
    });
    OnPress(btnStoreContinue, [this] {
        // The panel still takes presses while it fades out; a second one must not start the
        // mission again.
        if (missionStarted_) return;
        missionStarted_ = true;
        UIClickSound::Click();
        // Ends the pause that SetAMissionGUI began for the briefing.
        PauseGame(false);
        if (Mission* m = Mission::cMission.get()) m->StartMission();
        AutoGraphics::StartAutoGraphics();
        PF::HidePanel(panelStore.get());
        PF::HidePanel(panelBg.get());
    });
    OnPress(btnMDContinue, [this] {
        UIClickSound::Click();
        mdSkipAd_ = false;
        LevelLoader::LoadWorld();
    });
    OnPress(btnMDAds, [this] {
        UIClickSound::Click();
        eng::Ref<UIWorld> self(this);
        AdsManager::ShowRewardedAd([self] {
            if (UIWorld* ui = self.get()) ui->DoubleReward();
        });
        eng::LogInfo("Rew Ads 2x");
    });
    OnPress(btnMFRestart, [] {
        UIClickSound::Click();
        LevelLoader::LoadWorld();
    });
    OnPress(btnMFAds, [this] {
        UIClickSound::Click();
        eng::Ref<UIWorld> self(this);
        AdsManager::ShowRewardedAd([self] {
            if (UIWorld* ui = self.get()) ui->SkipFailedMission();
        });
    });
    OnPress(btnMap, [this] {
        UIClickSound::Click();
        PF::ShowPanel(panelMap.get());
        if (LevelMap* map = LevelMap::mapScript.get()) map->Map();
        PauseGame(true);
    });
    OnPress(btnZoom, [] {
        UIClickSound::Click();
        if (LevelMap* map = LevelMap::mapScript.get()) map->ZoomMap(0.1f);
    });
    OnPress(btnUnzoom, [] {
        UIClickSound::Click();
        if (LevelMap* map = LevelMap::mapScript.get()) map->ZoomMap(-0.1f);
    });
    OnPress(btnMapX, [this] {
        UIClickSound::Click();
        PF::HidePanel(panelMap.get());
        if (LevelMap* map = LevelMap::mapScript.get()) map->MapX();
        PauseGame(false);
    });
    OnPress(btnLight, [] {
        if (PlayerCar* car = PlayerCar::playerCar.get()) car->ShowLights();
    });
}

void UIWorld::PauseGame(bool a) {
    eng::World* w = eng::World::Current();
    if (!w) return;
    if (UIWorld* ui = uiWorld.get()) ui->SetPlayerMoney();
    eng::AudioSystem* audio = eng::AudioSystem::Find(*w);
    // Done for both values of a, so at most one freeze is pending. A second pause 0.1 s after the
    // first starts the 0.15 s wait anew.
    CancelFreeze(*w);
    if (a) {
        aus.clear();
        // Sounds on real time (clicks, the win and fail jingles) are the interface's: they
        // are meant to be heard over the paused world, so they are left playing.
        if (audio)
            for (eng::AudioSource* s : audio->sources())
                if (s->isPlaying() && !s->ignoreTimeScale) {
                    // Kept as a reference, so a source destroyed during the pause is skipped on
                    // resume.
                    aus.emplace_back(s);
                    s->mute = true;
                }
        if (eng::TweenSystem* tweens = eng::TweenSystem::Find(*w)) {
            eng::Object* owner = uiWorld ? uiWorld->object() : nullptr;
            Freeze() = {tweens, tweens->DelayedCall(owner, kFreezeDelay, [w] { w->SetTimeScale(kPausedTimeScale); })};
        }
        ShowSteeringWheel(false);
    } else {
        ShowSteeringWheel(true);
        for (const auto& s : aus)
            if (eng::AudioSource* src = s.get()) src->mute = false;
        // A resume inside the 0.15 s has cancelled the freeze above, so the world runs on.
        w->SetTimeScale(1);
    }
}

void UIWorld::SetPlayerMoney() {
    const float to = GameSaver::PlayerMoney();
    auto& tweens = eng::TweenSystem::Of(world());
    // One count at a time writes the labels; the new one starts where the last was headed.
    tweens.Cancel(moneyCount_);
    // On unscaled time because PauseGame itself starts this count, which would otherwise almost
    // stop with the world.
    moneyCount_ = tweens
                      .Value(object(), cMoney_, to, kMoneyCountSeconds,
                             [this](float v) {
                                 const std::string s = FormatMoney(v);
                                 SetText(labelPlayerMoney, s);
                                 SetText(carUIPlayerMoney, s);
                             })
                      .SetUnscaled();
    // Set to the target at once, not when the count ends. If the money goes from 100 to 150 and
    // then to 170 within the second, the next count runs from 150 to 170.
    cMoney_ = to;
}

void UIWorld::SetSpeed(int32_t a) {
    if (CarHud* hud = Hud()) SetText(hud->textSpeed, std::to_string(a) + " km/h");
}

void UIWorld::SetFuel(int32_t a) {
    if (CarHud* hud = Hud()) SetText(hud->textfuel, std::to_string(a) + "%");
}

void UIWorld::SetHp(int32_t a) {
    if (CarHud* hud = Hud()) SetText(hud->textHp, std::to_string(a) + "%");
}

void UIWorld::ShowBubble(const std::string& a) {
    eng::Object* bubble = bubbleGo.get();
    if (!bubble || bubble->activeSelf()) return;
    SetText(bubbleText, a);
    bubble->SetActive(true);
    eng::CanvasGroup* group = MyUIHelper::Group(bubble);
    auto& tweens = eng::TweenSystem::Of(world());
    // Game time: a bubble on screen at a pause stays until the pause ends.
    tweens.Alpha(group, 1, kBubbleFade).SetFrom(0.0f).SetEase(eng::Ease::InSine);
    tweens.Scale(bubble, eng::Vec3(1), kBubbleFade).SetFrom(eng::Vec3(kBubbleSmall)).SetEase(eng::Ease::Spring);
    eng::Ref<eng::Object> ref(bubble);
    // The 3.5 s include the 0.25 s fade-in. With the 0.25 s fade-out the bubble stays active for
    // about 3.75 s of game time, and hints arriving in that time are dropped.
    tweens.DelayedCall(bubble, kBubbleShowSeconds, [ref] {
        eng::Object* b = ref.get();
        if (!b) return;
        auto& t = eng::TweenSystem::Of(b->world());
        t.Alpha(MyUIHelper::Group(b), 0, kBubbleFade).SetFrom(1.0f).SetEase(eng::Ease::InSine);
        // The object is deactivated only when the shrink ends, together with the equally long
        // fade. That is also what lets ShowBubble accept the next hint.
        t.Scale(b, eng::Vec3(kBubbleSmall), kBubbleFade).SetEase(eng::Ease::InSine).OnComplete([ref] {
            if (eng::Object* o = ref.get()) o->SetActive(false);
        });
    });
}

void UIWorld::SetMM(int32_t a) {
    // Widened to 64 bits before the sign is changed, because the lowest 32-bit value has no
    // positive counterpart.
    SetText(labelMM, a < 0 ? "-T$" + std::to_string(-static_cast<int64_t>(a)) : "T$" + std::to_string(a));
    // Stops the earlier flash so that its hide cannot cut this one short: a change 0.5 s after
    // another still shows for its full 0.75 s.
    StopRoutine("StartSetMM");
    StartRoutine("StartSetMM", StartSetMM());
}

eng::Routine UIWorld::StartSetMM() {
    eng::Text* label = labelMM.get();
    if (!label) co_return;
    PanelFader::ShowPanel(label->object());
    if (auto* sound = label->GetComponent<eng::AudioSource>(); sound && !sound->isPlaying()) sound->Play();
    // Real time, so the flash also ends over a paused world. The label is fetched again afterwards
    // because it may be gone by then.
    co_await eng::WaitRealSeconds(kMoneyFlashSeconds);
    if (eng::Text* still = labelMM.get()) PanelFader::HidePanel(still->object());
}

// Shows the object and text of one mission type: type 2 uses entry 2 and text 123. A type out of
// range hides all the objects and leaves the earlier text.
void UIWorld::SetAMissionGUI(int32_t missionType, int32_t a) {
    for (const auto& go : missionTypeGo) SetActive(go, false);
    if (missionType >= 0 && missionType < kMissionTypeCount) {
        if (static_cast<size_t>(missionType) < missionTypeGo.size()) SetActive(missionTypeGo[static_cast<size_t>(missionType)], true);
        SetText(missionAStartText, GameLocalization::GetCL(kBriefingFirstId + missionType));
    }
    missionMoney_ = static_cast<float>(a);
    SetText(labelMissionMoney, "T$" + std::to_string(a));
    PauseGame(true);
    if (firstMission_) {
        // The first thing the player sees in the scene: no fade.
        SetActive(panelBg, true);
        SetActive(panelMission, true);
        firstMission_ = false;
    } else {
        PanelFader::ShowPanel(panelBg.get());
        PanelFader::ShowPanel(panelMission.get());
    }
}

void UIWorld::SetTimer(bool a) {
    if (CarHud* hud = Hud()) SetActive(hud->panelTime, a);
}

void UIWorld::SetTimer(int32_t t) {
    if (CarHud* hud = Hud()) SetText(hud->textTime, FormatTimer(t));
}

void UIWorld::SetCargo(bool a) {
    if (CarHud* hud = Hud()) SetActive(hud->panelCargo, a);
}

void UIWorld::SetCargo(float a) {
    // The fraction is cut, not rounded: 0.756 shows as 75%.
    if (CarHud* hud = Hud()) SetText(hud->textCargo, std::to_string(static_cast<int32_t>(a * 100.0f)) + "%");
}

void UIWorld::SetCargoHealth(bool a) {
    if (CarHud* hud = Hud()) SetActive(hud->panelHealth, a);
}

void UIWorld::SetCargoHealth(int32_t h) {
    if (CarHud* hud = Hud()) SetText(hud->textHealth, std::to_string(h) + "%");
}

void UIWorld::SetDoneMission(int32_t a) {
    SetText(labelMissionDoneMoney, GameLocalization::GetCL(kRewardLabelId) + " = " + FormatMoney(a));
    // DoubleReward switches this button off, so it is switched on again for each finished mission.
    if (eng::Button* ads = btnMDAds.get()) ads->interactable = true;
    PauseGame(true);
    PanelFader::ShowPanel(panelMissionDone.get());
    PanelFader::ShowPanel(panelBg.get());
}

void UIWorld::SetFMission() {
    PauseGame(true);
    PanelFader::ShowPanel(panelMissionF.get());
    PanelFader::ShowPanel(panelBg.get());
}

void UIWorld::DoubleReward() {
    if (mdSkipAd_) return;  // two videos finishing for one panel still double it once
    const std::string prefix = GameLocalization::GetCL(kRewardLabelId) + " = T$";
    const float reward = static_cast<float>(Mission::cMissionMoney);
    eng::TweenSystem::Of(world())
        .Value(object(), reward, 2 * reward, kMoneyCountSeconds,
               [this, prefix](float v) { SetText(labelMissionDoneMoney, prefix + GroupThousands(v)); })
        .SetUnscaled();
    // Only one further reward is added here, while the label counts to twice the amount: for 500
    // it runs from 500 to 1,000 and the stored money grows by 500.
    GameSaver::PlayerMoney(GameSaver::PlayerMoney() + reward);
    if (eng::Button* ads = btnMDAds.get()) ads->interactable = false;
    mdSkipAd_ = true;
    // Must follow the saving above, because SetPlayerMoney reads its target from GameSaver.
    SetPlayerMoney();
}

void UIWorld::SkipFailedMission() {
    if (skipRequested_) return;  // one skip per failed mission, however many videos paid
    skipRequested_ = true;
    // On unscaled time because SetFMission has paused the world: at a time scale of 0.0001, 0.5 s
    // of game time would take 5,000 s.
    eng::TweenSystem::Of(world())
        .DelayedCall(object(), kSkipWaitSeconds,
                     [] {
                         // The order matters: DiscardLevel needs the failed level's number, so it
                         // runs before the level is advanced, and the new number is stored before
                         // the world is loaded.
                         AnalyticsManager::DiscardLevel(GameSaver::CLevel());
                         GameSaver::CLevel(GameSaver::CLevel() + 1);
                         LevelLoader::LoadWorld();
                     })
        .SetUnscaled();
}
