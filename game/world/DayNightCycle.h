#pragma once
// Day into night and back in 25 even steps, one every `refreshRate` seconds, at the two
// higher graphics levels only: the sun's intensity, the sky tint and the ambient colour
// blend between a night and a day set; the street lights and the traffic cars' lights
// are on for the darker steps 0-9. A menu scene shows one fixed daytime step instead.
//
// The shared flags outlive scenes: traffic cars read `lights` when they are enabled and
// whenever the cycle asks them to refresh (CarAI::SetAllLights).
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/render/Light.h"

#include <cstdint>
#include <vector>

class DayNightCycle : public eng::Component {
public:
    static constexpr int32_t kDaySteps = 25;
    static constexpr int32_t kLastNightStep = 9;  // lights on at this step and below

    eng::Ref<eng::Light> directionalLight;  // empty: the light on "Directional Light"
    float refreshRate = 5;
    float nightLightIntensity = 0.75f;
    float dayLightIntensity = 1;
    eng::Color nightSkyboxColor{0.5f, 0.5f, 0.5f, 1};
    eng::Color daySkyboxColor{1, 1, 1, 1};
    eng::Color nightAmbientColor{0.2f, 0.2f, 0.25f, 1};
    eng::Color dayAmbientColor{1, 1, 1, 1};  // replaced at start by the scene's ambient colour
    std::vector<eng::Ref<eng::Object>> lightsGOList;
    static inline bool lights = false;
    float startLightIntensity = 1;
    float cLightIntensity = 1;
    eng::Color cSkyboxColor{1, 1, 1, 1};
    eng::Color cAmbientColor{1, 1, 1, 1};
    float lStep = 0;
    eng::Color csStep{0, 0, 0, 0};
    eng::Color caStep{0, 0, 0, 0};
    static inline int32_t cStep = kDaySteps;
    int32_t aS = 1;
    bool setLights = false;
    bool menuDay = false;

    // One step of the cycle.
    void ChangeDay();
    // Night lights on or off: the listed objects, the shared flag and every active
    // traffic car; nothing when `a` is the state last applied.
    void SetLights(bool a);

    void OnStart() override;
};
