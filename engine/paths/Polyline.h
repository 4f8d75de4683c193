#pragma once
// A path through points, open or closed (the last point leads back to the first), walked
// by distance: traffic loops, routes and the cameras that follow them all measure along it.
#include "engine/math/Math.h"

#include <vector>

namespace eng {

class Polyline {
public:
    Polyline() = default;
    Polyline(std::vector<Vec3> points, bool closed);

    const std::vector<Vec3>& points() const { return points_; }
    bool closed() const { return closed_; }
    bool empty() const { return points_.empty(); }
    float length() const { return cumulative_.empty() ? 0.0f : cumulative_.back(); }
    // Distance along the path to point i.
    float DistanceTo(int i) const { return cumulative_[static_cast<size_t>(i)]; }

    // A closed path wraps the distance round; an open one clamps it to its ends. An empty
    // path has no points: PointAt gives the origin.
    Vec3 PointAt(float distance) const;
    // Unit tangent at that distance; +z when the path has no length.
    Vec3 DirectionAt(float distance) const;
    // Distance along the path to the point on it nearest to `p` (0 for an empty path).
    float ClosestDistance(const Vec3& p) const;
    Vec3 ClosestPoint(const Vec3& p) const { return PointAt(ClosestDistance(p)); }

private:
    int segmentCount() const;
    // The segment that holds `distance` (already wrapped or clamped).
    int SegmentAt(float distance) const;
    float Wrap(float distance) const;

    std::vector<Vec3> points_;
    std::vector<float> cumulative_;  // one per point, plus the closing one when closed
    bool closed_ = false;
};

}  // namespace eng
