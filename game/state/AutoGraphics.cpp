#include "game/state/AutoGraphics.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/QualitySettings.h"
#include "engine/services/Services.h"
#include "engine/tween/TweenSystem.h"
#include "game/state/GameSaver.h"

#include <array>

namespace {

struct GraphicsLevel {
    float farClipMobile;
    float farClipOther;
    int32_t antiAliasing;
    eng::ShadowQuality shadows;
    eng::ShadowResolution shadowResolution;  // not applied at the lowest level
};

using eng::ShadowQuality;
using eng::ShadowResolution;
constexpr std::array<GraphicsLevel, 5> kLevels{{
    {125, 125, 0, ShadowQuality::Disable, ShadowResolution::Medium},
    {200, 200, 0, ShadowQuality::HardOnly, ShadowResolution::Medium},
    {250, 300, 2, ShadowQuality::HardOnly, ShadowResolution::High},
    {300, 350, 2, ShadowQuality::Soft, ShadowResolution::High},
    {350, 400, 2, ShadowQuality::Soft, ShadowResolution::High},
}};

void ApplyToScene(eng::World& w, int32_t a, const GraphicsLevel& level) {
    // The game ships on Android phones and tablets only, so a mobile device is Android.
    if (eng::Camera* cam = eng::Camera::Main(w))
        cam->farClipPlane = eng::Services::device().IsMobile() ? level.farClipMobile : level.farClipOther;
    if (a == AutoGraphics::kLowestLevel) {
        // Stays off for the rest of the scene; the next scene brings its own volume.
        for (eng::PostProcessVolume* v : w.FindObjectsOfType<eng::PostProcessVolume>(true)) v->SetEnabled(false);
    } else if (a == 0) {
        if (eng::Object* sun = w.Find("Directional Light"))
            if (auto* light = sun->GetComponent<eng::Light>()) light->shadows = eng::LightShadows::Hard;
    }
}

}  // namespace

int32_t AutoGraphics::LevelForFrameRate(float meanFps) {
    if (meanFps > 45) return 2;
    if (meanFps >= 30) return 1;
    if (meanFps >= 20) return 0;
    return -1;
}

void AutoGraphics::SetGraphics(int32_t a) {
    if (a < kLowestLevel || a > kHighestLevel) return;
    const GraphicsLevel& level = kLevels[static_cast<size_t>(a - kLowestLevel)];
    eng::QualitySettings& q = eng::QualitySettings::Get();
    q.antiAliasing = level.antiAliasing;
    q.shadows = level.shadows;
    if (a != kLowestLevel) q.shadowResolution = level.shadowResolution;
    if (eng::World* w = eng::World::Current()) ApplyToScene(*w, a, level);
}

void AutoGraphics::StartAutoGraphics() {
    if (GameSaver::autoGraphics()) {
        SetGraphics(GameSaver::CShadows());
        return;
    }
    eng::World* w = eng::World::Current();
    if (!w) {
        eng::LogError("AutoGraphics.StartAutoGraphics: no world to measure the frame rate in");
        return;
    }
    eng::TweenSystem& tweens = eng::TweenSystem::Of(*w);
    eng::QualitySettings::Get().targetFrameRate = kMeasureFrameRate;
    eng::Object* o = w->CreateObject("AutoGraphics");
    eng::Ref<AutoGraphics> meter(o->AddComponent<AutoGraphics>());
    // Owned by the measuring object: leaving the scene within the 3 s drops the choice,
    // and the next mission start measures again.
    tweens.DelayedCall(o, kMeasureSeconds, [meter] {
        eng::QualitySettings::Get().targetFrameRate = kPlayFrameRate;
        if (AutoGraphics* m = meter.get()) m->SetAutoGraphics();
    });
}

void AutoGraphics::SetAutoGraphics() {
    if (GameSaver::autoGraphics()) return;
    const int32_t level = LevelForFrameRate(aFps);
    GameSaver::CShadows(level);
    SetGraphics(level);
    GameSaver::autoGraphics(true);
}

void AutoGraphics::OnCreate() { createdFrame_ = world().time().frameCount; }

void AutoGraphics::OnUpdate() {
    // The frame the measurement was asked for in does not count.
    if (world().time().frameCount == createdFrame_) return;
    // Real frame time: a pause within the window must not read as a huge frame rate.
    const float dt = world().time().unscaledDeltaTime;
    if (dt <= 0) return;
    fps += 1 / dt;
    ++fpsC;
    aFps = fps / static_cast<float>(fpsC);
}
