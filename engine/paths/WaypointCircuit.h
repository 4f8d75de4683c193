#pragma once
// A closed loop of waypoints for traffic: after the last waypoint comes the first. The
// waypoints are the object's children in order, or, when `points` is not empty, those
// positions (in the object's own coordinates). Positions are read where the waypoints
// stand now; the loop's measure along its length follows them when they move.
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/paths/Polyline.h"

#include <cstdint>
#include <vector>

namespace eng {

class Transform;

class WaypointCircuit : public Component {
public:
    std::vector<Vec3> points;

    int count() const;
    // World position of waypoint i; any i is taken round the loop (-1 is the last).
    Vec3 Waypoint(int i) const;
    // The child that is waypoint i, or null when the loop is a point list (or empty).
    Transform* WaypointTransform(int i) const;
    // Index of the waypoint nearest to `position`; -1 for an empty loop.
    int ClosestWaypoint(const Vec3& position) const;

    // Along the loop, in metres from waypoint 0, wrapping round.
    float length() const { return path().length(); }
    Vec3 PositionAt(float distance) const { return path().PointAt(distance); }
    Vec3 DirectionAt(float distance) const { return path().DirectionAt(distance); }
    // Distance along the loop of its point nearest to `position`.
    float ClosestDistance(const Vec3& position) const { return path().ClosestDistance(position); }
    const Polyline& path() const;

private:
    uint64_t Fingerprint() const;
    int Wrap(int i) const;

    mutable Polyline path_;
    mutable uint64_t builtFrom_ = 0;
    mutable bool built_ = false;
};

}  // namespace eng
