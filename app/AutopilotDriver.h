#pragma once
// Puts the autopilot at the player truck's controls for scenarios, and keeps the figures
// of the drive. Static operations:
//   Autopilot.DriveTo LIMIT [x, y, z] [x, y, z] ...   drives the route at LIMIT km/h
//   Autopilot.DriveTo LIMIT ROUTE      the same through the children of the object ROUTE
//   Autopilot.arrived -> bool    Autopilot.Stop
//   Autopilot.figures -> { "seconds", "metres", "topSpeed" (km/h), "arrived", "retries" }
// The scene's DriveInput is switched off while the autopilot drives: both write the
// shared driving values.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace app {

class AutopilotDriver : public eng::Component {
public:
    float seconds = 0;   // game time driven, until arrival
    float metres = 0;    // path length driven
    float topSpeed = 0;  // km/h

    void Restart();
    void OnFixedUpdate() override;

private:
    eng::Vec3 last_{0};
    bool started_ = false;
};

// Registers AutopilotDriver and the operations above.
void RegisterAutopilotDriver();

}  // namespace app
