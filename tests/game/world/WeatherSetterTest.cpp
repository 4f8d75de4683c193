/*
 * Loads a small scene holding a truck, an inactive rain object and a weather component, steps the
 * world once, and checks what the weather list did to the rain object, its sound and the wetness
 * of the streets. Each test passes its own list to Start as JSON text. Start writes the scene,
 * loads it and points the player car at the new truck before the first frame runs.
 */
#include "engine/audio/AudioSource.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTypes.h"
#include "game/truck/PlayerCar.h"
#include "game/world/WeatherSetter.h"
#include "game/world/WorldTypes.h"
#include "tests/game/state/SceneFixture.h"

namespace {

class WeatherSetterTest : public SceneTest {
protected:
    WeatherSetterTest() {
        eng::RegisterRenderTypes();
        RegisterGameWorldTypes();
        eng::AudioClips::Register("weather-test/rain", 6.0f);
    }
    void Start(const std::string& entries) {
        Write("scenes/W.json", R"({ "objects": [
            { "name": "Settings", "components": [ { "type": "RenderSettings" } ] },
            { "name": "Truck", "position": [10, 0, 20] },
            { "name": "Rain", "active": false, "position": [0, 50, 0] },
            { "name": "Weather", "components": [
                { "type": "AudioSource", "fields": { "clip": "weather-test/rain", "loop": true, "playOnAwake": false } },
                { "type": "WeatherSetter", "fields": { "rainGo": "Rain", "weatherList": )" + entries + R"( } } ] } ] })");
        Load("W");
        // Set again on each Start so the static pointer names the truck of the scene just loaded.
        // It comes before the step, so it is in place during the first frame.
        PlayerCar::playerCarGo = world.Find("Truck");
        world.Step(kFrame);
    }
    // Rain may stand at the top level or, once it hangs on the truck, under it, so both paths are
    // tried.
    eng::Object* Rain() const { return world.Find("Rain", true) ? world.Find("Rain", true) : world.Find("Truck/Rain", true); }
    bool RainSound() const { return world.Find("Weather")->GetComponent<eng::AudioSource>()->isPlaying(); }
};

TEST_F(WeatherSetterTest, RainHangsOnTheTruckWithItsSoundAndWetsTheStreets) {
    Start(R"([ { "lightIntensity": 0.6, "rain": true } ])");
    eng::Object* rain = world.Find("Truck/Rain");
    ASSERT_NE(rain, nullptr);
    EXPECT_TRUE(rain->activeInHierarchy());
    EXPECT_EQ(rain->transform().position(), eng::Vec3(10, 0, 20));
    EXPECT_TRUE(RainSound());
    EXPECT_EQ(eng::RenderSettings::Find(world)->wetness, 1.0f);
    world.Find("Truck")->transform().SetPosition({-5, 2, 7});
    EXPECT_EQ(rain->transform().position(), eng::Vec3(-5, 2, 7));
}

TEST_F(WeatherSetterTest, DryWeatherChangesNothingAndAnEmptyListIsQuiet) {
    for (const char* entries : {R"([ { "lightIntensity": 0.8, "rain": false } ])", "[]"}) {
        SCOPED_TRACE(entries);
        Start(entries);
        EXPECT_FALSE(Rain()->activeSelf());
        EXPECT_EQ(Rain()->parent(), nullptr);
        EXPECT_FALSE(RainSound());
        EXPECT_EQ(eng::RenderSettings::Find(world)->wetness, 0.0f);
    }
}

TEST_F(WeatherSetterTest, EachEntryIsDrawnAboutEquallyOften) {
    int rainy = 0;
    const int starts = 300;
    for (int i = 0; i < starts; ++i) {
        Start(R"([ { "rain": false }, { "rain": true }, { "rain": false } ])");
        rainy += RainSound() ? 1 : 0;
    }
    // One entry in three is rainy, so 100 of 300 starts are expected. The standard deviation is
    // about 8, which makes 30 a wide margin for chance.
    EXPECT_NEAR(rainy, starts / 3, 30);
}

}  // namespace
