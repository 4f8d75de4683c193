#pragma once
// A driver for a truck: it follows a route of points with nothing but the controls a player
// has, writing the shared driving values eng::DriveValues (x steering, y throttle/brake,
// h handbrake) that a vehicle controller on the Shared input source drives with. It never
// moves the truck itself.
//
// Every physics step it steers for a point `lookAhead` metres further along the route
// (farther at speed), keeps to the speed limit, slows down in time for corners and for the
// end, and stops there with the handbrake once within `arrivalRadius` of the last point.
// When the truck makes no headway for `stuckTime` seconds under throttle, it backs up for
// `reverseTime` seconds with the wheels turned the other way and tries again.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"

#include <vector>

namespace eng {
class VehicleController;
}

namespace app {

class Autopilot : public eng::Component {
public:
    // ---- settings
    eng::Ref<eng::VehicleController> vehicle;  // empty: the one on this object
    float speedLimit = 50;            // km/h
    float arrivalRadius = 4;          // metres around the last point
    float waypointRadius = 6;         // metres around a point on the way that count as passing it
    float lookAhead = 6;              // metres ahead on the route, at a standstill
    float lookAheadPerSpeed = 0.6f;   // further metres per m/s of speed
    float cornerSpeed = 20;           // km/h for a right-angle corner
    float planningDeceleration = 3;   // m/s^2 it plans its slowing down with
    float stuckTime = 2;              // seconds without headway under throttle
    float reverseTime = 1.5f;         // seconds of backing up before it tries again

    void SetTarget(const eng::Vec3& target) { SetRoute({target}); }
    // Drives through `points` in order, from wherever the truck is now.
    void SetRoute(std::vector<eng::Vec3> points);
    // Drops the route and brings the truck to a halt.
    void Stop();

    const std::vector<eng::Vec3>& route() const { return route_; }
    int waypoint() const { return next_; }  // index of the point it is heading for
    bool arrived() const { return arrived_; }
    int retries() const { return retries_; }

    void OnFixedUpdate() override;
    void OnDisable() override;  // lets go of the controls

private:
    struct Pedals {
        float x = 0, y = 0, h = 0;
    };

    eng::VehicleController* Vehicle() const;
    void AdvanceWaypoints(const eng::Vec3& at);
    // The point `distance` metres along the route ahead of `at`.
    eng::Vec3 AheadOnRoute(const eng::Vec3& at, float distance) const;
    // The speed (m/s) wanted at route point i: slower the sharper it turns there; 0 at the end.
    float CornerSpeed(size_t i) const;
    // The fastest speed (m/s) from which it can still slow down for every corner and the end.
    float PlannedSpeed(const eng::Vec3& at) const;
    Pedals Drive(const eng::VehicleController& v, float dt);
    Pedals Hold(const eng::VehicleController& v) const;
    eng::Vec3 SegmentStart(int i) const { return i == 0 ? start_ : route_[static_cast<size_t>(i - 1)]; }

    std::vector<eng::Vec3> route_;
    eng::Vec3 start_{0};
    int next_ = 0;
    bool arrived_ = false;
    bool stopping_ = false;
    float stuckFor_ = 0;
    float reversingFor_ = 0;  // > 0 while backing up
    float reverseSteer_ = 0;
    int retries_ = 0;
    bool wrote_ = false;
};

}  // namespace app
