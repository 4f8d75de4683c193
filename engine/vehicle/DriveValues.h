#pragma once
// The shared driving values a player's controls (or the autopilot) produce every frame and
// a vehicle controller set to the shared input source drives with.
namespace eng {

struct DriveValues {
    static inline float x = 0;  // steering: -1 full left .. 1 full right
    static inline float y = 0;  // > 0 throttle, < 0 brake, -1 .. 1
    static inline float h = 0;  // handbrake, 0 .. 1
};

}  // namespace eng
