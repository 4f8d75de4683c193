#pragma once
// The world's weather, drawn once when the scene starts. A rainy entry hangs the rain
// effect on the player's truck (so it falls round the truck and its camera) and starts
// the rain sound on this object's audio source.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Light.h"

#include <vector>

struct WeatherStruct {
    float lightIntensity = 1;
    bool rain = false;

    static void Describe(eng::FieldTable<WeatherStruct>& f) {
        f.Field("lightIntensity", &WeatherStruct::lightIntensity);
        f.Field("rain", &WeatherStruct::rain);
    }
};

class WeatherSetter : public eng::Component {
public:
    eng::Ref<eng::Light> worldLight;  // not applied by any entry
    eng::Ref<eng::Object> rainGo;
    std::vector<WeatherStruct> weatherList;

    // Applies entry `a`; an entry without rain changes nothing.
    void SetSkybox(const WeatherStruct& a);

    void OnStart() override;
};
