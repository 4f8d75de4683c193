#pragma once
// The game's graphics levels, -1 (lowest) to 3, and the one-time frame-rate measurement
// that picks a level for the device on the first mission after a fresh save. The level
// lives in the save store as CShadows; autoGraphics marks that the choice has been made.
//
// Levels:          far clip (mobile / other)  anti-aliasing  shadows  shadow resolution
//   -1             125 / 125                  off            none     unchanged   + post-processing off
//    0             200 / 200                  off            hard     medium      + "Directional Light" hard
//    1             250 / 300                  2x             hard     high
//    2             300 / 350                  2x             hard     high
//    3             350 / 400                  2x             hard     high
#include "engine/core/Component.h"

#include <cstdint>

class AutoGraphics : public eng::Component {
public:
    static constexpr float kMeasureSeconds = 3;
    static constexpr int32_t kMeasureFrameRate = 60;
    static constexpr int32_t kPlayFrameRate = 30;
    static constexpr int32_t kLowestLevel = -1;
    static constexpr int32_t kHighestLevel = 3;

    float fps = 0;     // sum of the per-frame rates so far
    int32_t fpsC = 0;  // frames measured
    float aFps = 0;    // fps / fpsC

    // At a mission start: applies the stored level, or, before the first choice, paces
    // the app to 60 fps and measures for 3 s of game time.
    static void StartAutoGraphics();
    // Applies level `a` to the engine's quality settings and the current scene (main
    // camera, post-processing, sun); a value outside -1..3 changes nothing.
    static void SetGraphics(int32_t a);
    // > 45: 2; 30 to 45: 1; 20 to below 30: 0; below 20: -1. Level 3 is only ever the
    // player's choice.
    static int32_t LevelForFrameRate(float meanFps);

    // Stores and applies the level for the measured mean, once per save.
    void SetAutoGraphics();

    void OnCreate() override;
    void OnUpdate() override;

private:
    uint64_t createdFrame_ = 0;
};
