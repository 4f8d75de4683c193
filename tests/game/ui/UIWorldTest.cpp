#include "game/ui/UIWorld.h"

#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/missions/MissionSO.h"
#include "game/state/GameSaver.h"
#include "game/truck/CameraModeSwitch.h"
#include "game/truck/MobileControlsBinder.h"
#include "game/ui/CarHud.h"
#include "tests/game/missions/WorldFixture.h"

namespace {

// The shipped world scene, from its start.
class UIWorldTest : public WorldTest {
protected:
    void Press(const std::string& path) {
        eng::Object* o = Find(path);
        ASSERT_TRUE(o) << path;
        auto* b = o->GetComponent<eng::Button>();
        ASSERT_TRUE(b) << path;
        ASSERT_TRUE(b->Press()) << path << " does not take input";
    }
    // Briefing, boosts, driving.
    void StartDriving() {
        world.Step(kFrame);  // the world start opens the briefing
        Press("Canvas/PanelMission/BtnMStart");
        Run(0.3f);
        Press("Canvas/PanelStore/BtnStoreContinue");
        Run(0.3f);
    }
    // Until the world scene has been loaded again and its start has run.
    bool Reloaded() {
        eng::Ref<Mission> old = Mission::cMission;
        return RunUntil(2, [&] { return !old && Mission::cMission; });
    }
    float TimeScale() const { return world.time().timeScale; }
    UIWorld& Ui() const { return *UIWorld::uiWorld; }
    Mission& CurrentMission() const { return *Mission::cMission; }
};

TEST_F(UIWorldTest, TheBriefingIsTheFirstThingSeenAndPausesTheWorld) {
    GameSaver::CLevel(2);
    LoadWorldNew();
    world.Step(kFrame);
    EXPECT_TRUE(Active("Canvas/PanelMission"));
    EXPECT_TRUE(Active("Canvas/PanelBg"));
    EXPECT_FLOAT_EQ(eng::CanvasGroup::AlphaAt(Find("Canvas/PanelMission")), 1) << "no fade the first time";
    EXPECT_EQ(TextOf("Canvas/LabelCLevel"), "Level 3/30");
    EXPECT_TRUE(Active("Canvas/PanelMission/MissionTypes/TypeTime"));
    EXPECT_FALSE(Active("Canvas/PanelMission/MissionTypes/TypeDamage"));
    EXPECT_EQ(TextOf("Canvas/PanelMission/MissionAStartText"), "Deliver the cargo before the time runs out!");
    EXPECT_EQ(TextOf("Canvas/PanelMission/LabelMissionMoney"), "T$" + std::to_string(CurrentMission().missionMoney));
    EXPECT_FALSE(Active("CarHudRig/CarHud/PanelTime"));
    EXPECT_FALSE(Active("CarHudRig/CarHud/PanelCargo"));
    EXPECT_FALSE(Active("CarHudRig/CarHud/PanelHealth"));
    EXPECT_FLOAT_EQ(TimeScale(), 1) << "the freeze lands 0.15 s after the pause";
    Run(0.2f);
    EXPECT_FLOAT_EQ(TimeScale(), UIWorld::kPausedTimeScale);
}

TEST_F(UIWorldTest, TheLevelLabelFollowsTheMissionTheWorldStartSettledOn) {
    GameSaver::CLevel(30);
    LoadWorldNew();
    world.Step(kFrame);
    EXPECT_EQ(GameSaver::CLevel(), 0);
    EXPECT_EQ(TextOf("Canvas/LabelCLevel"), "Level 1/30");
}

TEST_F(UIWorldTest, MoneyIsRoundedAndGroupedOnBothLabels) {
    GameSaver::PlayerMoney(999.6f);
    LoadWorldNew();
    Run(1.2f);
    EXPECT_EQ(TextOf("Canvas/LabelPlayerMoney"), "T$1,000");
    EXPECT_EQ(TextOf("CarHudRig/CarHud/TextMoney"), "T$1,000");
    for (auto [amount, shown] : {std::pair{0.0, "T$0"}, {1234567.5, "T$1,234,568"}, {999.4, "T$999"}, {-2500.0, "T$-2,500"}})
        EXPECT_EQ(UIWorld::FormatMoney(amount), shown);
}

TEST_F(UIWorldTest, PausingMutesExactlyTheSoundsPlayingAndResumingBringsThemBack) {
    LoadWorldNew();
    StartDriving();
    auto source = [&](const std::string& name, bool play) {
        eng::Object* o = world.CreateObject(name);
        auto* s = o->AddComponent<eng::AudioSource>();
        s->clip = eng::AudioClips::Register("TestLoop" + name, 5);
        s->loop = true;
        if (play) s->Play();
        return s;
    };
    eng::AudioSource* engine = source("Engine", true);
    eng::AudioSource* idle = source("Idle", false);
    eng::AudioSource* mutedBefore = source("Quiet", true);
    mutedBefore->mute = true;
    eng::AudioSource* doomed = source("Doomed", true);
    eng::AudioSource* jingle = source("Jingle", false);
    jingle->ignoreTimeScale = true;
    jingle->Play();
    UIWorld::PauseGame(true);
    EXPECT_FALSE(jingle->mute) << "real-time interface sounds go on over the pause";
    EXPECT_TRUE(doomed->mute);
    eng::AudioSource* later = source("Later", true);
    EXPECT_TRUE(engine->mute);
    EXPECT_FALSE(idle->mute);
    EXPECT_FALSE(later->mute) << "sounds started after the pause are not muted";
    world.Destroy(doomed->object());  // gone before the resume: skipped
    Run(1);
    EXPECT_TRUE(engine->isPlaying()) << "muted sources play on silently";
    UIWorld::PauseGame(false);
    EXPECT_FALSE(engine->mute);
    EXPECT_FALSE(mutedBefore->mute) << "it was playing at the pause, so it is brought back";
    EXPECT_FLOAT_EQ(TimeScale(), 1);
}

TEST_F(UIWorldTest, AResumeBeforeTheFreezeLandsCancelsIt) {
    LoadWorldNew();
    StartDriving();
    Press("Canvas/BtnPause");
    EXPECT_TRUE(UIWorld::freezePending());
    Run(0.05f);
    Press("Canvas/PanelPause/BtnPResume");
    EXPECT_FALSE(UIWorld::freezePending());
    Run(0.5f);
    EXPECT_FLOAT_EQ(TimeScale(), 1) << "the world keeps running after the player resumed";
    EXPECT_FALSE(Active("Canvas/PanelPause"));
}

TEST_F(UIWorldTest, TheSteeringWheelHidesWhilePausedOnlyInSteeringWheelMode) {
    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE("control mode " + std::to_string(mode));
        GameSaver::CControls(mode);
        LoadWorldNew();
        StartDriving();
        eng::Object* wheel = MobileControlsBinder::mobileButtons->steeringWheel.get();
        const bool shown = wheel->activeSelf();
        EXPECT_EQ(shown, mode == 1);
        UIWorld::PauseGame(true);
        EXPECT_EQ(wheel->activeSelf(), mode == 1 ? false : shown);
        UIWorld::PauseGame(false);
        EXPECT_EQ(wheel->activeSelf(), shown);
    }
}

TEST_F(UIWorldTest, LeavingAPausedWorldRunsTheNextSceneAtNormalSpeed) {
    LoadWorldNew();
    StartDriving();
    Press("Canvas/BtnPause");
    Run(0.3f);
    ASSERT_FLOAT_EQ(TimeScale(), UIWorld::kPausedTimeScale);
    Press("Canvas/PanelPause/BtnPExit");
    EXPECT_TRUE(RunUntil(2, [&] { return world.sceneName() == "GarageScene"; }));
    Run(1);
    EXPECT_FLOAT_EQ(TimeScale(), 1);

    LoadWorldNew();
    StartDriving();
    Press("Canvas/BtnPause");
    Press("Canvas/PanelPause/BtnPRestart");  // at once: the freeze is still pending
    ASSERT_TRUE(Reloaded());
    StartDriving();
    const double before = world.time().time;
    Run(1);
    EXPECT_NEAR(world.time().time - before, 1, 0.05) << "the old scene's freeze never lands";
}

TEST_F(UIWorldTest, GaugesWriteTheirNumbersAsTheyCome) {
    LoadWorldNew();
    world.Step(kFrame);
    UIWorld& ui = Ui();
    ui.SetSpeed(0);
    ui.SetFuel(50);
    ui.SetHp(100);
    ui.SetCargoHealth(-4);
    ui.SetCargo(2.0f / 3.0f);
    EXPECT_EQ(TextOf("CarHudRig/CarHud/TextSpeed"), "0 km/h");
    EXPECT_EQ(TextOf("CarHudRig/CarHud/TextFuel"), "50%");
    EXPECT_EQ(TextOf("CarHudRig/CarHud/TextHp"), "100%");
    EXPECT_EQ(TextOf("CarHudRig/CarHud/PanelHealth/TextHealth"), "-4%");
    EXPECT_EQ(TextOf("CarHudRig/CarHud/PanelCargo/TextCargo"), "66%");
    for (auto [seconds, shown] : {std::pair{0, "0:00"}, {59, "0:59"}, {61, "1:01"}, {125, "2:05"}, {600, "10:00"}}) {
        ui.SetTimer(seconds);
        EXPECT_EQ(TextOf("CarHudRig/CarHud/PanelTime/TextTime"), shown);
    }
}

TEST_F(UIWorldTest, DrivingShowsTheGaugesOfTheMissionType) {
    const struct {
        int32_t level;  // a mission of each type in the shipped list
        bool time, cargo, health;
    } cases[] = {{0, true, true, false}, {1, false, true, true}, {4, true, true, true},
                 {7, false, true, false}, {9, true, true, false}};
    for (auto& c : cases) {
        SCOPED_TRACE("mission " + std::to_string(c.level));
        GameSaver::CLevel(c.level);
        LoadWorldNew();
        StartDriving();
        EXPECT_TRUE(CurrentMission().activeM);
        EXPECT_FLOAT_EQ(TimeScale(), 1);
        EXPECT_FALSE(Active("Canvas/PanelStore"));
        EXPECT_FALSE(Active("Canvas/PanelBg"));
        EXPECT_EQ(Active("CarHudRig/CarHud/PanelTime"), c.time);
        EXPECT_EQ(Active("CarHudRig/CarHud/PanelCargo"), c.cargo);
        EXPECT_EQ(Active("CarHudRig/CarHud/PanelHealth"), c.health);
    }
}

TEST_F(UIWorldTest, ASecondContinueDuringTheBoostsFadeStartsNothingMore) {
    LoadWorldNew();
    world.Step(kFrame);
    Press("Canvas/PanelMission/BtnMStart");
    Run(0.3f);
    Press("Canvas/PanelStore/BtnStoreContinue");
    Run(0.1f);
    ASSERT_TRUE(Active("Canvas/PanelStore")) << "still fading out";
    Press("Canvas/PanelStore/BtnStoreContinue");
    Run(1.5f);
    EXPECT_EQ(EventCount("StartLevel0-9"), 1u);
    EXPECT_EQ(world.FindAllWithTag("Cargo").size(), static_cast<size_t>(CurrentMission().startCargoItemCount));
    size_t meters = 0;
    for (eng::Object* r : world.roots()) meters += r->name() == "AutoGraphics";
    EXPECT_EQ(meters, 1u) << "one frame-rate measurement";
}

TEST_F(UIWorldTest, ASecondBriefingFadesInAndAnUnknownTypeShowsNoTypeObject) {
    LoadWorldNew();
    world.Step(kFrame);
    const std::string sentence = TextOf("Canvas/PanelMission/MissionAStartText");
    Ui().SetAMissionGUI(7, 1234);
    world.Step(kFrame);
    EXPECT_LT(eng::CanvasGroup::AlphaAt(Find("Canvas/PanelMission")), 0.5f);
    for (const char* t : {"Time", "Damage", "TimeDamage", "Bomb", "BombTime"})
        EXPECT_FALSE(Active(std::string("Canvas/PanelMission/MissionTypes/Type") + t));
    EXPECT_EQ(TextOf("Canvas/PanelMission/MissionAStartText"), sentence);
    EXPECT_EQ(TextOf("Canvas/PanelMission/LabelMissionMoney"), "T$1234");
    EXPECT_FLOAT_EQ(Ui().briefingMoney(), 1234);
}

TEST_F(UIWorldTest, TheDonePanelPaysOnceMoreForAVideoOnlyOnce) {
    GameSaver::CLevel(6);  // scene reward 1500
    LoadWorldNew();
    StartDriving();
    Mission& m = CurrentMission();
    m.startCargoItemCount = m.cargoItemCount = 4;
    m.DoneMission();
    world.Step(kFrame);
    EXPECT_TRUE(Active("Canvas/PanelMissionDone"));
    EXPECT_EQ(TextOf("Canvas/PanelMissionDone/LabelMissionDoneMoney"), "Reward = T$1,500");
    EXPECT_FLOAT_EQ(GameSaver::PlayerMoney(), 6500);
    EXPECT_EQ(GameSaver::CLevel(), 7);

    Press("Canvas/PanelMissionDone/BtnMDAds");  // no network has a video: nothing changes
    EXPECT_FLOAT_EQ(GameSaver::PlayerMoney(), 6500);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Rew Ads 2x"), 1);

    Ui().DoubleReward();  // the video was watched
    Run(0.5f);
    const std::string half = TextOf("Canvas/PanelMissionDone/LabelMissionDoneMoney");
    EXPECT_NE(half, "Reward = T$1,500");
    EXPECT_NE(half, "Reward = T$3,000");
    Run(0.6f);
    EXPECT_EQ(TextOf("Canvas/PanelMissionDone/LabelMissionDoneMoney"), "Reward = T$3,000") << "in one second of real time";
    EXPECT_FLOAT_EQ(GameSaver::PlayerMoney(), 8000);
    EXPECT_EQ(TextOf("Canvas/LabelPlayerMoney"), "T$8,000");
    EXPECT_TRUE(Ui().doublingGranted());
    EXPECT_FALSE(Find("Canvas/PanelMissionDone/BtnMDAds")->GetComponent<eng::Button>()->IsPressable());

    Press("Canvas/PanelMissionDone/BtnMDContinue");
    EXPECT_FALSE(Ui().doublingGranted());
    ASSERT_TRUE(Reloaded());
    EXPECT_EQ(CurrentMission().object()->name(), "Mission7");
}

TEST_F(UIWorldTest, AFailureShowsItsPanelAndRestartBringsTheSameMissionBack) {
    GameSaver::CLevel(7);  // a bomb
    LoadWorldNew();
    StartDriving();
    CurrentMission().SetCargoDamage(8);
    world.Step(kFrame);
    EXPECT_TRUE(Active("Canvas/PanelMissionF"));
    EXPECT_TRUE(Active("Canvas/PanelBg"));
    Run(0.3f);
    EXPECT_FLOAT_EQ(TimeScale(), UIWorld::kPausedTimeScale);
    Press("Canvas/PanelMissionF/BtnMFRestart");
    ASSERT_TRUE(Reloaded());
    EXPECT_EQ(CurrentMission().object()->name(), "Mission7");
    EXPECT_FALSE(CurrentMission().doneMission);
}

TEST_F(UIWorldTest, ADeliveryInTheLastSecondOfTheCountdownStaysDelivered) {
    LoadWorldNew();
    StartDriving();
    Mission& m = CurrentMission();
    m.missionTime = 1;
    m.DoneMission();
    Run(2);
    EXPECT_TRUE(Active("Canvas/PanelMissionDone"));
    EXPECT_FALSE(Active("Canvas/PanelMissionF"));
}

TEST_F(UIWorldTest, SkippingTheFailedLastMissionWrapsToTheFirst) {
    GameSaver::CLevel(29);
    LoadWorldNew();
    StartDriving();
    CurrentMission().FMission();
    Ui().SkipFailedMission();  // the video was watched
    Run(0.3f);
    EXPECT_EQ(GameSaver::CLevel(), 29) << "the skip waits half a second of real time, paused or not";
    ASSERT_TRUE(Reloaded());
    EXPECT_EQ(CurrentMission().object()->name(), "Mission0");
    EXPECT_EQ(GameSaver::CLevel(), 0);
    ASSERT_EQ(EventCount("DiscardLevel"), 1u);
    for (auto& e : analytics.events)
        if (e.name == "DiscardLevel") {
            EXPECT_EQ(std::get<int32_t>(e.params.at("level")), 29);
        }
}

TEST_F(UIWorldTest, TheMoneyFlashShowsTheSignAndRestarts) {
    LoadWorldNew();
    world.Step(kFrame);
    Ui().SetMM(-250);
    EXPECT_EQ(TextOf("Canvas/LabelMM"), "-T$250");
    EXPECT_TRUE(Active("Canvas/LabelMM"));
    Run(0.5f);
    Ui().SetMM(250);
    EXPECT_EQ(TextOf("Canvas/LabelMM"), "T$250");
    Run(0.5f);
    EXPECT_TRUE(Active("Canvas/LabelMM")) << "the second flash started its wait anew";
    Run(0.6f);
    EXPECT_FALSE(Active("Canvas/LabelMM"));
}

TEST_F(UIWorldTest, TheBubbleDropsAHintWhileOneIsShownAndWaitsOutAPause) {
    LoadWorldNew();
    StartDriving();
    Ui().ShowBubble("first");
    Ui().ShowBubble("second");
    EXPECT_EQ(TextOf("Canvas/Bubble/BubbleText"), "first");
    UIWorld::PauseGame(true);
    Run(5);
    EXPECT_TRUE(Active("Canvas/Bubble")) << "the bubble runs on game time";
    UIWorld::PauseGame(false);
    Run(3.5f);
    EXPECT_TRUE(Active("Canvas/Bubble"));
    Run(0.5f);
    EXPECT_FALSE(Active("Canvas/Bubble"));
}

TEST_F(UIWorldTest, EveryButtonButTheHeadlightsClicks) {
    LoadWorldNew();
    world.Step(kFrame);
    Press("Canvas/BtnLight");
    EXPECT_FALSE(UIClickSound::init);
    Press("Canvas/BtnCamera");
    EXPECT_TRUE(UIClickSound::init);
    EXPECT_EQ(world.FindObjectOfType<CameraModeSwitch>()->cState, CameraModeSwitch::kOrbit) << "the next view";
}

}  // namespace
