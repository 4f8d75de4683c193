#pragma once
// Turns the platform's event queue into engine Events, once per frame. It also opens
// game controllers as they connect (and closes them as they go) and the device's
// accelerometer, so their events start flowing without further set-up.
#include "engine/platform/PlatformEvent.h"

#include <cstddef>
#include <unordered_map>
#include <vector>

union SDL_Event;
struct _SDL_GameController;
struct _SDL_Sensor;

namespace eng {

class EventPump {
public:
    EventPump();
    ~EventPump();
    EventPump(const EventPump&) = delete;
    EventPump& operator=(const EventPump&) = delete;

    // Appends every pending event to `out`; returns how many were added.
    size_t Poll(std::vector<PlatformEvent>& out);
    // True once a Quit or a window close request has been seen.
    bool quitRequested() const { return quitRequested_; }
    size_t controllerCount() const { return controllers_.size(); }
    // Whether a connected controller can rumble; Rumble shakes every one that can, at
    // `strength` (0..1) for `seconds`.
    bool CanRumble() const;
    void Rumble(float strength, float seconds);

    // The engine event for a platform event; false for events the engine does not use.
    static bool Translate(const SDL_Event& in, PlatformEvent& out);
    // Puts a key press or release into the platform's own queue, as the keyboard would
    // (scenarios and tests drive the window's real event path this way).
    static bool PushKey(Key k, bool down);

private:
    std::unordered_map<int32_t, _SDL_GameController*> controllers_;
    std::vector<_SDL_Sensor*> sensors_;
    bool quitRequested_ = false;
};

}  // namespace eng
