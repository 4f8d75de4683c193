#pragma once
// Plays missions end to end as a player would, through the real buttons: main menu
// continue, garage play, briefing, boosts continue, the drive itself by the autopilot
// (along the road graph when the world has one, else straight to the destination), then
// the done panel's continue or the failed panel's restart. When a mission starts with the
// truck damaged, it pauses, goes to the garage, repairs if the money covers it and drives
// back. One line per mission, one per repair, then the outcome and the speed (seconds of
// play against wall seconds).
#include "app/ScenarioRunner.h"

#include <iosfwd>

namespace app {

struct AutoplaySettings {
    int missions = 1;
    float speedLimit = 40;          // km/h: the autopilot takes the city's corners cleanly at this pace
    float panelPause = 0.4f;        // real seconds a player looks at a panel before pressing
    float driveTimeout = 600;       // game seconds before a drive counts as stuck
};

// The autoplay's frame step unless one is given: the longest frame the world takes, so the
// work done once a frame (cameras, interface, animation) runs as seldom as the game allows.
// The fixed steps, and with them the physics, are the same at any frame step.
inline constexpr float kAutoplayFrameStep = 0.1f;

// Headless, the autoplay should run at least this many times faster than a player.
inline constexpr double kAutoplaySpeedGoal = 500;

// Starts from the scene the host has loaded. Returns 0 when every mission was delivered,
// 1 when one failed, 2 when play got stuck (a panel or scene that never came).
int RunAutoplay(ScenarioHost& host, const AutoplaySettings& settings, std::ostream& out);

}  // namespace app
