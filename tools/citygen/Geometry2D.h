#pragma once
// Plan-view geometry for laying out the city: points are (x, z) on the ground.
#include <glm/glm.hpp>

#include <array>
#include <vector>

namespace citygen {

using P2 = glm::vec2;  // (x, z)
using Polygon = std::vector<P2>;

inline float Cross(P2 a, P2 b) { return a.x * b.y - a.y * b.x; }
// Positive when the corners go round anticlockwise in (x, z).
float SignedArea(const Polygon& p);
P2 Centroid(const Polygon& p);
// The part of a convex polygon where dot(q - point, normal) >= offset.
Polygon Clip(const Polygon& p, P2 point, P2 normal, float offset);
// A convex polygon shrunk by `d` on every side (empty when nothing is left).
Polygon Inset(const Polygon& p, float d);
// True when `q` lies inside a convex polygon, at least `margin` from every side.
bool Inside(const Polygon& p, P2 q, float margin = 0);
// Distance from `q` to the segment a-b.
float DistanceToSegment(P2 q, P2 a, P2 b);

// A rectangle turned in plan: `u` along its frontage, `n` across (both unit).
struct Rect {
    P2 centre{0};
    P2 u{1, 0}, n{0, 1};
    float halfU = 0, halfN = 0;
    std::array<P2, 4> Corners() const;
    bool Contains(P2 q, float margin = 0) const;
};
// True when the two rectangles come closer than `gap`.
bool Overlap(const Rect& a, const Rect& b, float gap);

}  // namespace citygen
