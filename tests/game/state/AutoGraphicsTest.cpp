/*
 * Checks how a graphics level is chosen, applied and remembered. StartAutoGraphics either applies
 * the level already held by GameSaver or creates an AutoGraphics object that samples frame rates
 * for three seconds, turns their mean into a level, stores it and applies it. SetGraphics writes a
 * level to the shared QualitySettings and to the camera, sun and volume of the current scene. The
 * fixture builds that small scene and resets the settings, so each test starts from a far plane of
 * 1000 and an undecided choice.
 */
#include "game/state/AutoGraphics.h"

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderTypes.h"
#include "game/state/GameSaver.h"
#include "game/state/StateTypes.h"
#include "tests/game/state/SceneFixture.h"

#include <optional>

namespace {

using eng::QualitySettings;
using eng::ShadowQuality;
using eng::ShadowResolution;

// A scene with a main camera, the sun (casting no shadows) and a post-processing volume;
// the engine-wide quality settings are put back after each test.
class AutoGraphicsTest : public SceneTest {
protected:
    AutoGraphicsTest() {
        eng::RegisterRenderTypes();
        RegisterGameStateTypes();
        // The settings are one shared instance, so a test must not begin with values that an
        // earlier suite left behind.
        QualitySettings::Get() = QualitySettings{};
        Write("scenes/Graphics.json", R"({ "objects": [
            { "name": "Main Camera", "tag": "MainCamera",
              "components": [ { "type": "Camera", "fields": { "farClipPlane": 1000 } } ] },
            { "name": "Directional Light", "components": [ { "type": "Light", "fields": { "shadows": "None" } } ] },
            { "name": "Volume", "components": [ { "type": "PostProcessVolume" } ] } ] })");
        Load("Graphics");
    }
    ~AutoGraphicsTest() override { QualitySettings::Get() = saved_; }

    float FarClip() const { return eng::Camera::Main(world)->farClipPlane; }
    bool VolumeOn() const { return world.Find("Volume")->GetComponent<eng::PostProcessVolume>()->enabled(); }
    eng::LightShadows SunShadows() const { return world.Find("Directional Light")->GetComponent<eng::Light>()->shadows; }
    QualitySettings& Q() const { return QualitySettings::Get(); }
    // Alternating frames of `a` and `b` seconds, for `seconds` of real time.
    void RunFrames(float a, float b, float seconds) {
        // Only whole pairs are run, so the time can overshoot by part of a pair. With 0.01 and
        // 0.05, a request for 2.9 s runs 49 pairs or 2.94 s, and a request for 0.1 s runs two
        // pairs or 0.12 s.
        for (float t = 0; t < seconds; t += a + b) {
            world.Step(a);
            world.Step(b);
        }
    }

private:
    // Member initialisers run before the constructor body, so this copy is taken before the reset
    // there. Assigning it in the body after the reset would lose the earlier settings.
    QualitySettings saved_ = QualitySettings::Get();
};

TEST_F(AutoGraphicsTest, TheMeanFrameRatePicksTheLevelAtTheBoundaries) {
    const struct {
        float fps;
        // The upper threshold is exclusive and the lower two are inclusive: 45 is still level 1,
        // 30 is level 1 and 20 is level 0. Even 120 fps gives 2, so level 3 is not reached by
        // these measurements.
        int32_t level;
    } cases[] = {{120, 2}, {45.01f, 2}, {45, 1}, {30, 1}, {29.99f, 0}, {20, 0}, {19.9f, -1}, {0, -1}};
    for (const auto& c : cases) EXPECT_EQ(AutoGraphics::LevelForFrameRate(c.fps), c.level) << c.fps << " fps";
}

TEST_F(AutoGraphicsTest, EachLevelAppliesItsRowOfTheTable) {
    const struct {
        int32_t level;
        float farOther, farMobile;
        int32_t antiAliasing;
        ShadowQuality shadows;
        std::optional<ShadowResolution> resolution;  // none: left as it was
    } rows[] = {
        {-1, 125, 125, 0, ShadowQuality::Disable, std::nullopt},
        {0, 200, 200, 0, ShadowQuality::HardOnly, ShadowResolution::Medium},
        {1, 300, 250, 2, ShadowQuality::HardOnly, ShadowResolution::High},
        {2, 350, 300, 2, ShadowQuality::Soft, ShadowResolution::High},
        {3, 400, 350, 2, ShadowQuality::Soft, ShadowResolution::High},
    };
    for (const auto& r : rows) {
        for (bool mobile : {false, true}) {
            // Level -1 has no resolution of its own, so both starting values are tried and
            // value_or(before) expects each to survive. For the other rows the same two starts
            // show that the resolution is really written.
            for (ShadowResolution before : {ShadowResolution::Medium, ShadowResolution::High}) {
                SCOPED_TRACE("level " + std::to_string(r.level) + (mobile ? " mobile" : " desktop"));
                device.SetMobile(mobile);
                Q() = QualitySettings{};
                // No row of the table asks for 4, so a level that failed to write anti-aliasing
                // would be noticed.
                Q().antiAliasing = 4;
                Q().shadowResolution = before;
                AutoGraphics::SetGraphics(r.level);
                EXPECT_FLOAT_EQ(FarClip(), mobile ? r.farMobile : r.farOther);
                EXPECT_EQ(Q().antiAliasing, r.antiAliasing);
                EXPECT_EQ(Q().shadows, r.shadows);
                EXPECT_EQ(Q().shadowResolution, r.resolution.value_or(before));
                EXPECT_FLOAT_EQ(Q().farClipPlane, 0) << "the camera's own far plane is set, not an override";
            }
        }
    }
}

TEST_F(AutoGraphicsTest, OnlyLevelZeroTurnsOnTheSunsShadowsAndOnlyTheLowestTurnsOffPostProcessing) {
    // The calls share one scene and their order matters, because effects persist. Levels 3, 2 and
    // 1 come first to show that they leave the sun unshadowed; after -1 has disabled the volume,
    // going back to 3 does not enable it.
    for (int32_t level : {3, 2, 1}) AutoGraphics::SetGraphics(level);
    EXPECT_EQ(SunShadows(), eng::LightShadows::None);
    EXPECT_TRUE(VolumeOn());

    AutoGraphics::SetGraphics(0);
    EXPECT_EQ(SunShadows(), eng::LightShadows::Hard);
    EXPECT_TRUE(VolumeOn());

    AutoGraphics::SetGraphics(-1);
    EXPECT_FALSE(VolumeOn());
    AutoGraphics::SetGraphics(3);
    EXPECT_FALSE(VolumeOn()) << "switched off for the rest of the scene";

    Load("Graphics");
    EXPECT_TRUE(VolumeOn()) << "a new scene brings its own volume";
}

TEST_F(AutoGraphicsTest, ALevelOutsideTheTableChangesNothing) {
    Q().antiAliasing = 4;
    Q().shadows = ShadowQuality::Disable;
    Q().shadowResolution = ShadowResolution::Medium;
    // The table runs from -1 to 3, so 4 and -2 lie just outside either end. The starting values
    // differ from the scene's applied states, for instance a far plane of 1000 that no level uses.
    for (int32_t level : {4, -2, 100}) {
        AutoGraphics::SetGraphics(level);
        EXPECT_EQ(Q().antiAliasing, 4);
        EXPECT_EQ(Q().shadows, ShadowQuality::Disable);
        EXPECT_EQ(Q().shadowResolution, ShadowResolution::Medium);
        EXPECT_FLOAT_EQ(FarClip(), 1000);
        EXPECT_TRUE(VolumeOn());
        EXPECT_EQ(SunShadows(), eng::LightShadows::None);
    }
}

TEST_F(AutoGraphicsTest, TheFirstStartMeasuresThreeSecondsAndStoresTheLevelOfTheMeanOfTheFrameRates) {
    AutoGraphics::StartAutoGraphics();
    EXPECT_EQ(Q().targetFrameRate, 60);
    ASSERT_EQ(CountRoots("AutoGraphics"), 1u);
    EXPECT_FLOAT_EQ(FarClip(), 1000) << "nothing is applied before the measurement ends";

    // Frames of 10 ms and 50 ms: the per-frame rates average 60 (level 2), while frames
    // over elapsed time would give 33 (level 1).
    RunFrames(0.01f, 0.05f, 2.9f);
    // About 2.94 s have passed, so the window is still open and neither the flag nor the
    // frame-rate target may have changed. The next call brings the total to about 3.06 s and
    // closes it.
    EXPECT_FALSE(GameSaver::autoGraphics());
    EXPECT_EQ(Q().targetFrameRate, 60);
    RunFrames(0.01f, 0.05f, 0.1f);
    EXPECT_TRUE(GameSaver::autoGraphics());
    EXPECT_EQ(GameSaver::CShadows(), 2);
    EXPECT_EQ(Q().targetFrameRate, 30);
    EXPECT_FLOAT_EQ(FarClip(), 350);
    const auto* meter = world.Find("AutoGraphics")->GetComponent<AutoGraphics>();
    EXPECT_NEAR(meter->aFps, 60, 0.1);
    // The field fps holds the sum of the per-frame rates and fpsC the number of samples. A 10 ms
    // frame adds 100 and a 50 ms frame adds 20, so each pair averages (100 + 20) / 2 = 60.
    EXPECT_NEAR(meter->fps / static_cast<float>(meter->fpsC), meter->aFps, 1e-3);
    EXPECT_EQ(CountRoots("AutoGraphics"), 1u) << "the meter stays until the scene is left";
}

TEST_F(AutoGraphicsTest, APauseWithinTheWindowIsMeasuredAtTheRealFrameRate) {
    constexpr float kFrame25 = 1.0f / 25;
    AutoGraphics::StartAutoGraphics();
    for (int i = 0; i < 25; ++i) world.Step(kFrame25);
    // Time nearly stops, but the frames still last 40 ms of real time. Rates taken from scaled
    // time would read 1 / (0.04 * 0.0001) = 250000 fps and lift the mean far above the level 2
    // threshold.
    world.SetTimeScale(0.0001f);
    for (int i = 0; i < 25; ++i) world.Step(kFrame25);
    world.SetTimeScale(1);
    // The limit of 100 frames keeps a measurement that does not finish from hanging the test; the
    // assertion after the loop then reports it.
    for (int i = 0; i < 100 && !GameSaver::autoGraphics(); ++i) world.Step(kFrame25);
    ASSERT_TRUE(GameSaver::autoGraphics());
    EXPECT_EQ(GameSaver::CShadows(), 0) << "25 fps throughout, paused or not";
}

TEST_F(AutoGraphicsTest, ALaterStartAppliesTheStoredLevelAtOnceWithoutMeasuring) {
    // The flag marks the choice as made, and it is what sends StartAutoGraphics down the apply
    // path. The stored level alone would not show that, since CShadows also has a default.
    GameSaver::autoGraphics(true);
    GameSaver::CShadows(3);
    Q().targetFrameRate = 30;
    AutoGraphics::StartAutoGraphics();
    EXPECT_FLOAT_EQ(FarClip(), 400);
    EXPECT_EQ(Q().antiAliasing, 2);
    EXPECT_EQ(CountRoots("AutoGraphics"), 0u);
    EXPECT_EQ(Q().targetFrameRate, 30) << "the frame-rate target is left alone";
}

TEST_F(AutoGraphicsTest, AChoiceAlreadyMadeIsNeverOverwritten) {
    AutoGraphics::StartAutoGraphics();
    auto* meter = world.Find("AutoGraphics")->GetComponent<AutoGraphics>();
    // The flag is set while the meter is already running, so the meter has to look at it again
    // when its window ends and not only at the start.
    GameSaver::autoGraphics(true);  // e.g. another meter finished first
    GameSaver::CShadows(3);
    Run(3.2f);
    EXPECT_EQ(GameSaver::CShadows(), 3);
    // Calling the final step directly must respect the flag too. The far plane stays at 1000
    // because the meter does not apply the stored level either.
    meter->SetAutoGraphics();
    EXPECT_EQ(GameSaver::CShadows(), 3);
    EXPECT_FLOAT_EQ(FarClip(), 1000);
}

TEST_F(AutoGraphicsTest, LeavingTheSceneWithinTheWindowLeavesTheChoiceToTheNextStart) {
    AutoGraphics::StartAutoGraphics();
    Run(1);
    Load("Graphics");
    // One second before the reload and three after it exceed the window, so a meter that survived
    // the load would have stored a level by now. The 1 read below is the default of an empty
    // store.
    Run(3);
    EXPECT_FALSE(GameSaver::autoGraphics());
    EXPECT_EQ(GameSaver::CShadows(), 1);
    EXPECT_EQ(CountRoots("AutoGraphics"), 0u);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(AutoGraphicsTest, TheScenarioOperationsCheckTheirArguments) {
    const auto* set = eng::TypeRegistry::Get().FindStaticOperation("AutoGraphics.SetGraphics");
    ASSERT_TRUE(set);
    (*set)(eng::Json::array({-1}));
    EXPECT_FLOAT_EQ(FarClip(), 125);
    EXPECT_THROW((*set)(eng::Json::array({"high"})), eng::FieldError);
    EXPECT_THROW((*set)(eng::Json()), eng::FieldError);
    const auto* start = eng::TypeRegistry::Get().FindStaticOperation("AutoGraphics.StartAutoGraphics");
    ASSERT_TRUE(start);
    // Starting takes no arguments, so even one is refused, while the null JSON in the next call
    // counts as an empty argument list and creates the meter.
    EXPECT_THROW((*start)(eng::Json::array({1})), eng::FieldError);
    (*start)(eng::Json());
    EXPECT_EQ(CountRoots("AutoGraphics"), 1u);
}

}  // namespace
