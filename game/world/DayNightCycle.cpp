#include "game/world/DayNightCycle.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/RenderSettings.h"
#include "game/state/GameSaver.h"
#include "game/world/CarAI.h"

#include <algorithm>

namespace {
// Channel by channel: (to - from) / n, and from + step * k.
eng::Color StepOf(const eng::Color& from, const eng::Color& to, float n) {
    return {(to.r - from.r) / n, (to.g - from.g) / n, (to.b - from.b) / n, (to.a - from.a) / n};
}
eng::Color Stepped(const eng::Color& from, const eng::Color& step, float k) {
    return {from.r + step.r * k, from.g + step.g * k, from.b + step.b * k, from.a + step.a * k};
}
}  // namespace

void DayNightCycle::OnStart() {
    if (GameSaver::CShadows() <= 1) return;  // the scene keeps its authored light
    if (!directionalLight)
        if (eng::Object* sun = world().Find("Directional Light")) directionalLight = sun->GetComponent<eng::Light>();
    // The scene's own settings carry the sky tint, so tinting never reaches another scene.
    if (eng::Light* sun = directionalLight.get()) startLightIntensity = sun->intensity;
    if (const eng::RenderSettings* rs = eng::RenderSettings::Find(world())) dayAmbientColor = rs->ambientColor;
    cStep = kDaySteps;
    // The scene starts in daylight; lights left on by an earlier scene go off at the
    // first step with everything else.
    setLights = lights;
    const float steps = static_cast<float>(kDaySteps);
    lStep = (dayLightIntensity - nightLightIntensity) / steps;
    csStep = StepOf(nightSkyboxColor, daySkyboxColor, steps);
    caStep = StepOf(nightAmbientColor, dayAmbientColor, steps);
    if (menuDay) {
        ChangeDay();
        return;
    }
    InvokeRepeating("ChangeDay", 0, refreshRate, [this] { ChangeDay(); });
}

void DayNightCycle::ChangeDay() {
    cStep += aS;
    bool on;
    if (cStep >= kDaySteps) {
        aS = -1;
        on = false;
    } else if (cStep == 0) {
        aS = 1;
        on = true;
    } else {
        on = cStep <= kLastNightStep;
    }
    SetLights(on);
    const float step = static_cast<float>(cStep);
    cLightIntensity = std::min(nightLightIntensity + lStep * step, startLightIntensity);
    if (eng::Light* sun = directionalLight.get()) sun->intensity = cLightIntensity;
    cSkyboxColor = Stepped(nightSkyboxColor, csStep, step);
    cAmbientColor = Stepped(nightAmbientColor, caStep, step);
    if (eng::RenderSettings* rs = eng::RenderSettings::Find(world())) {
        rs->skyTint = cSkyboxColor;
        rs->ambientColor = cAmbientColor;
    }
}

void DayNightCycle::SetLights(bool a) {
    if (a == setLights) return;
    for (const auto& o : lightsGOList)
        if (eng::Object* go = o.get()) go->SetActive(a);
    lights = a;
    CarAI::SetAllLights(world());
    setLights = a;
}
