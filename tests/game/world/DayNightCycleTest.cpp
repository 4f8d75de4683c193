/*
 * Runs the day and night cycle in small scenes written as JSON and follows the sun, sky, ambient
 * colour, street lights and car lights step by step. Start sets the shadow level, loads a scene
 * and runs one frame, in which the first step falls due; RunToStep then moves the clock to a later
 * step. The step number and the night flag are static, so they carry over from one loaded world to
 * the next, and several tests depend on how that is handled.
 */
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTypes.h"
#include "game/state/GameSaver.h"
#include "game/world/CarAI.h"
#include "game/world/DayNightCycle.h"
#include "game/world/WorldTypes.h"
#include "tests/game/state/SceneFixture.h"

namespace {

using eng::Color;
using eng::Object;

// Alpha is left out of the comparison.
void ExpectColor(const Color& a, const Color& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.r, b.r, tol);
    EXPECT_NEAR(a.g, b.g, tol);
    EXPECT_NEAR(a.b, b.b, tol);
}

// A sun of authored intensity 0.9, day sky white and night sky dark blue, the scene's
// ambient grey (the day ambient), street lights authored off, and one traffic car.
class DayNightCycleTest : public SceneTest {
protected:
    // Seconds between two steps. The scene does not set a period, so this has to agree with the
    // one the component uses by default.
    static constexpr float kRate = 5;
    // The types have to be known before a scene naming them is loaded. The static night flag is
    // cleared here because a previous test may have left it on.
    DayNightCycleTest() {
        eng::RegisterRenderTypes();
        eng::RegisterPhysicsTypes();
        RegisterGameWorldTypes();
        DayNightCycle::lights = false;
        Write("scenes/World.json", Scene(false));
        Write("scenes/Menu.json", Scene(true));
    }
    static std::string Scene(bool menuDay) {
        return R"({ "objects": [
            { "name": "Directional Light", "components": [ { "type": "Light", "fields": { "intensity": 0.9 } } ] },
            { "name": "Settings", "components": [ { "type": "RenderSettings", "fields": { "ambientColor": [0.6, 0.6, 0.6] } } ] },
            { "name": "StreetLights", "active": false },
            { "name": "Car", "tag": "CarAI", "components": [ { "type": "CarAI", "fields": { "lightsGo": "Car/Lights" } } ],
              "children": [ { "name": "Lights", "active": false } ] },
            { "name": "Cycle", "components": [ { "type": "DayNightCycle", "fields": {
                "nightLightIntensity": 0.25, "dayLightIntensity": 1,
                "nightSkyboxColor": [0, 0, 0.5], "daySkyboxColor": [1, 1, 1],
                "nightAmbientColor": [0.1, 0.1, 0.1], "lightsGOList": ["StreetLights"],
                "menuDay": )" + std::string(menuDay ? "true" : "false") + R"( } } ] } ] })";
    }
    // The shadow level decides whether the cycle runs, so it is set before the scene loads. The
    // start time is taken before the first frame, since step 1 runs in it.
    void Start(const char* scene, int level) {
        GameSaver::CShadows(level);
        Load(scene);
        started_ = world.time().time;
        world.Step(kFrame);
    }
    DayNightCycle* Cycle() const { return world.Find("Cycle")->GetComponent<DayNightCycle>(); }
    float Sun() const { return world.Find("Directional Light")->GetComponent<eng::Light>()->intensity; }
    const eng::RenderSettings& Settings() const { return *eng::RenderSettings::Find(world); }
    // The second argument makes the search include inactive objects; without it the lights could
    // not be found while they are off.
    bool StreetLights() const { return world.Find("StreetLights", true)->activeSelf(); }
    bool CarLights() const { return world.Find("Car/Lights", true)->activeSelf(); }
    // Step n counted from the start: step 1 runs at once, step n after (n - 1) periods.
    void RunToStep(int n) {
        // Half a second past the due time keeps clear of rounding and of the 0.1 s frames. Step
        // 18, for instance, is due 17 * 5 = 85 s after the start and is awaited until 85.5 s.
        const double at = started_ + (n - 1) * kRate + 0.5;
        while (world.time().time < at) world.Step(0.1f);
    }

    double started_ = 0;
};

TEST_F(DayNightCycleTest, AtLevelsZeroAndOneAndBelowTheSceneKeepsItsAuthoredLight) {
    for (int level : {-1, 0, 1}) {
        SCOPED_TRACE(level);
        DayNightCycle::lights = false;
        Start("World", level);
        EXPECT_FALSE(Cycle()->IsInvoking("ChangeDay"));
        // Sixty seconds would hold twelve periods, so a cycle that was running would have moved
        // the step away from 25.
        Run(60);
        EXPECT_FLOAT_EQ(Sun(), 0.9f);
        ExpectColor(Settings().skyTint, {1, 1, 1, 1});
        ExpectColor(Settings().ambientColor, {0.6f, 0.6f, 0.6f, 1});
        EXPECT_FALSE(StreetLights());
        EXPECT_EQ(DayNightCycle::cStep, 25);
    }
    // Lights left on by an earlier scene stay on for the traffic where nothing cycles.
    DayNightCycle::lights = true;
    // The car takes the flag over when it is enabled, while the street lights are switched by the
    // cycle alone and stay off as authored.
    Start("World", 1);
    EXPECT_TRUE(CarLights());
    EXPECT_FALSE(StreetLights());
}

TEST_F(DayNightCycleTest, AtLevelsTwoAndThreeTheDayTurnsToNightAndBackInFiftySteps) {
    for (int level : {2, 3}) {
        SCOPED_TRACE(level);
        Start("World", level);
        DayNightCycle* d = Cycle();
        // Step 26: one beyond day, the sun capped at its authored 0.9, lights off.
        EXPECT_EQ(DayNightCycle::cStep, 26);
        EXPECT_EQ(d->aS, -1);
        EXPECT_FLOAT_EQ(Sun(), 0.9f);
        // The sun goes from 0.25 to 1 in 25 steps: 0.75 / 25 = 0.03. At step 26 that gives 1.03,
        // which is cut to the authored 0.9.
        EXPECT_FLOAT_EQ(d->lStep, 0.03f);
        // Each channel runs on past its day value: red is 26 * 0.04 = 1.04 and blue is 0.5 + 26 *
        // 0.02 = 1.02, so the colour is not clamped to 1. The ambient likewise reaches 0.1 + 26 *
        // 0.02 = 0.62.
        ExpectColor(Settings().skyTint, {1.04f, 1.04f, 1.02f, 1});
        ExpectColor(Settings().ambientColor, {0.62f, 0.62f, 0.62f, 1});
        EXPECT_FALSE(StreetLights());
        EXPECT_FALSE(DayNightCycle::lights);

        // The steps run 26, 25, ..., 1, 0, 1, ..., 25, 24: night lights on from 9 down to 0
        // and back up to 9, for street lights and the car alike.
        int lit = 0;
        for (int n = 2; n <= 52; ++n) {
            RunToStep(n);
            // The step falls to 0 at n = 27 and rises again after it: n = 2 gives 25, n = 28 gives
            // 1 and n = 52 gives 25.
            const int step = n <= 27 ? 27 - n : n - 27;
            ASSERT_EQ(DayNightCycle::cStep, step) << "step " << n;
            const bool night = step <= 9;
            ASSERT_EQ(StreetLights(), night) << "step " << n;
            ASSERT_EQ(CarLights(), night) << "step " << n;
            lit += night && n <= 51 ? 1 : 0;
            // The cap takes hold from step 22, where 0.25 + 0.66 = 0.91 exceeds 0.9; step 21 still
            // gives 0.88.
            EXPECT_NEAR(Sun(), std::min(0.25f + 0.03f * static_cast<float>(step), 0.9f), 1e-4f);
            ExpectColor(Settings().skyTint, {0.04f * step, 0.04f * step, 0.5f + 0.02f * step, 1}, 1e-3f);
            if (step == 0) {
                ExpectColor(Settings().ambientColor, {0.1f, 0.1f, 0.1f, 1});
                EXPECT_EQ(d->aS, 1);
            }
        }
        // Night lasts from n = 18 (step 9 going down) to n = 36 (step 9 going up), which is 19
        // steps.
        EXPECT_EQ(lit, 19);
    }
}

TEST_F(DayNightCycleTest, ACarEnabledAtNightShowsItsLightsAtOnce) {
    Start("World", 2);
    RunToStep(18);  // step 9
    ASSERT_TRUE(DayNightCycle::lights);
    Object* car = world.Find("Car");
    car->SetActive(false);
    // The lights are switched off by hand while the car is inactive, so it must be the enabling
    // that turns them on again.
    world.Find("Car/Lights", true)->SetActive(false);
    car->SetActive(true);
    EXPECT_TRUE(CarLights());
    // An empty list still drives the traffic.
    Cycle()->lightsGOList.clear();
    // The street lights have just left the list, so this call reaches the car and leaves them
    // burning.
    Cycle()->SetLights(false);
    EXPECT_FALSE(CarLights());
    EXPECT_TRUE(StreetLights());
}

TEST_F(DayNightCycleTest, MenuDayAppliesOneDaytimeStepAndRunsNoTimer) {
    Start("Menu", 2);
    EXPECT_EQ(DayNightCycle::cStep, 26);
    EXPECT_FALSE(Cycle()->IsInvoking("ChangeDay"));
    ExpectColor(Settings().skyTint, {1.04f, 1.04f, 1.02f, 1});
    // Six periods pass without a further step, so the scene keeps the light of its single step.
    Run(30);
    EXPECT_EQ(DayNightCycle::cStep, 26);
}

// A world reloaded at night starts in daylight with every night light off.
TEST_F(DayNightCycleTest, LightsLeftOnByTheLastWorldGoOffAtTheFirstStep) {
    DayNightCycle::lights = true;
    // The first step lands on 26, far above the night limit of 9, so it clears the flag and with
    // it the car's lights.
    Start("World", 2);
    EXPECT_FALSE(DayNightCycle::lights);
    EXPECT_FALSE(CarLights());
}

}  // namespace
