/*
 * Walks a chain of points by distance, using a table of running lengths built once in the
 * constructor. Queries first bring the distance into range with Wrap, then find the segment with
 * SegmentAt and work within it. ClosestDistance goes the other way, from a position to a distance
 * that PointAt accepts.
 */
#include "engine/paths/Polyline.h"

#include <algorithm>
#include <cmath>

namespace eng {

Polyline::Polyline(std::vector<Vec3> points, bool closed) : points_(std::move(points)), closed_(closed) {
    if (points_.empty()) return;
    cumulative_.reserve(points_.size() + 1);
    cumulative_.push_back(0);
    for (size_t i = 1; i < points_.size(); ++i)
        cumulative_.push_back(cumulative_.back() + glm::distance(points_[i - 1], points_[i]));
    if (closed_ && points_.size() > 1)
        cumulative_.push_back(cumulative_.back() + glm::distance(points_.back(), points_.front()));
}

// No points gives -1 and a single point 0, so callers test for at least one segment before using
// SegmentAt.
int Polyline::segmentCount() const { return static_cast<int>(cumulative_.size()) - 1; }

float Polyline::Wrap(float distance) const {
    const float len = length();
    if (len <= 0) return 0;
    if (!closed_) return math::Clamp(distance, 0.0f, len);
    // On a closed path 100 long, 250 becomes 50 and -30 becomes 70. A tiny negative can round up
    // to the full length, which the last line turns into 0.
    float d = std::fmod(distance, len);
    if (d < 0) d += len;
    return d >= len ? 0.0f : d;
}

int Polyline::SegmentAt(float distance) const {
    // The last segment whose start is at or before `distance`.
    auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), distance);
    // With lengths 0, 10, 25 a distance of 10 falls in segment 1, which starts there. A distance
    // of 25 gives 2, and the clamp brings it back to the last segment.
    const int i = static_cast<int>(it - cumulative_.begin()) - 1;
    return std::clamp(i, 0, segmentCount() - 1);
}

Vec3 Polyline::PointAt(float distance) const {
    if (points_.empty()) return Vec3(0);
    if (segmentCount() < 1) return points_.front();
    const float d = Wrap(distance);
    const int s = SegmentAt(d);
    const Vec3& a = points_[static_cast<size_t>(s)];
    // The modulo leads the closing segment of a closed path back to point 0.
    const Vec3& b = points_[static_cast<size_t>(s + 1) % points_.size()];
    const float span = cumulative_[static_cast<size_t>(s) + 1] - cumulative_[static_cast<size_t>(s)];
    return span > 0 ? a + (b - a) * ((d - cumulative_[static_cast<size_t>(s)]) / span) : a;
}

Vec3 Polyline::DirectionAt(float distance) const {
    if (length() <= 0) return math::kForward;
    // Zero-length segments (repeated points) have no direction; take the next real one.
    int s = SegmentAt(Wrap(distance));
    // Bounded by the segment count, so a path of tiny segments ends in the fallback.
    for (int tries = 0; tries < segmentCount(); ++tries, s = (s + 1) % segmentCount()) {
        const Vec3 d = points_[static_cast<size_t>(s + 1) % points_.size()] - points_[static_cast<size_t>(s)];
        const float len = glm::length(d);
        if (len > 1e-6f) return d / len;
    }
    return math::kForward;
}

float Polyline::ClosestDistance(const Vec3& p) const {
    float best = 0, bestSq = INFINITY;
    for (int s = 0; s < segmentCount(); ++s) {
        const Vec3& a = points_[static_cast<size_t>(s)];
        const Vec3& b = points_[static_cast<size_t>(s + 1) % points_.size()];
        const Vec3 ab = b - a;
        const float lenSq = glm::dot(ab, ab);
        const float t = lenSq > 0 ? math::Clamp01(glm::dot(p - a, ab) / lenSq) : 0.0f;
        const Vec3 q = a + ab * t;
        const float dSq = glm::dot(p - q, p - q);
        if (dSq < bestSq) {
            bestSq = dSq;
            best = cumulative_[static_cast<size_t>(s)] + t * std::sqrt(lenSq);
        }
    }
    // The end of the closing segment is the first point again, so it is reported as 0.
    return closed_ ? Wrap(best) : best;
}

}  // namespace eng
