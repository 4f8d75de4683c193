/*
 * Draws one entry at start-up and applies it; a dry one returns at once, while a rainy one
 * switches on the effect, full wetness and the sound, each only if its target is found.
 */
#include "game/world/WeatherSetter.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderSettings.h"
#include "game/truck/PlayerCar.h"

void WeatherSetter::OnStart() {
    if (weatherList.empty()) {
        eng::LogWarning("WeatherSetter on \"" + object()->Path() + "\" has no weather entries");
        return;
    }
    const int pick = world().random().Range(0, static_cast<int>(weatherList.size()));
    SetSkybox(weatherList[static_cast<size_t>(pick)]);
}

void WeatherSetter::SetSkybox(const WeatherStruct& a) {
    if (!a.rain) return;
    if (eng::Object* rain = rainGo.get()) {
        // Without a truck the rain still starts, where it stands.
        if (eng::Object* truck = PlayerCar::playerCarGo.get()) {
            // Parented first, then zeroed, as the local position is measured from the truck.
            rain->transform().SetParent(&truck->transform(), false);
            rain->transform().SetLocalPosition(eng::Vec3(0));
        }
        rain->SetActive(true);
    }
    // The streets go wet with it.
    if (eng::RenderSettings* rs = eng::RenderSettings::Find(world())) rs->wetness = 1;
    if (auto* sound = GetComponent<eng::AudioSource>()) sound->Play();
}
