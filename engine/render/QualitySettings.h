#pragma once
// Engine-wide graphics quality, driven by the game's graphics levels. The render system
// reads it every frame, so a change shows on the next frame.
#include <cstdint>

namespace eng {

// Soft: the shadow map is filtered over several texels, so edges blur instead of stepping.
enum class ShadowQuality { Disable, HardOnly, Soft };
enum class ShadowResolution { Medium, High };  // 1024 and 2048 texels square

struct QualitySettings {
    int32_t antiAliasing = 2;  // multisampling: 0 or 1 off, 2 (or 4) samples
    ShadowQuality shadows = ShadowQuality::HardOnly;
    ShadowResolution shadowResolution = ShadowResolution::High;
    float shadowDistance = 80;  // metres in front of the camera that get shadows
    float farClipPlane = 0;     // > 0: the main camera's far clip plane, instead of its own
    int32_t targetFrameRate = -1;  // the frame rate the app's loop paces itself to; -1: no limit

    int shadowMapSize() const { return shadowResolution == ShadowResolution::High ? 2048 : 1024; }

    static QualitySettings& Get();
};

}  // namespace eng
