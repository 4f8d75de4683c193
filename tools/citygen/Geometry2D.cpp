/*
 * Measures, cuts and compares shapes in plan, with polygon sides wrapping from the last corner to
 * the first. Inset is repeated Clip, and both Inset and Inside take the winding from SignedArea,
 * so corners may run either way round. These two normalise each side, so successive corners must
 * differ.
 */
#include "tools/citygen/Geometry2D.h"

#include <cmath>
#include <limits>

namespace citygen {

float SignedArea(const Polygon& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) a += Cross(p[i], p[(i + 1) % p.size()]);
    return a / 2;
}

P2 Centroid(const Polygon& p) {
    P2 c(0);
    for (const P2& q : p) c += q;
    // This is the mean of the corners, not the centre of area; an empty polygon gives the origin.
    return p.empty() ? c : c / static_cast<float>(p.size());
}

Polygon Clip(const Polygon& p, P2 point, P2 normal, float offset) {
    Polygon out;
    auto side = [&](P2 q) { return glm::dot(q - point, normal) - offset; };
    for (size_t i = 0; i < p.size(); ++i) {
        const P2 a = p[i], b = p[(i + 1) % p.size()];
        const float sa = side(a), sb = side(b);
        if (sa >= 0) out.push_back(a);
        // The signs differ here, so the divisor cannot be zero. With sa = 3 and sb = -1 the
        // crossing lies 3/4 of the way from a to b.
        if ((sa >= 0) != (sb >= 0)) out.push_back(a + (b - a) * (sa / (sa - sb)));
    }
    return out.size() >= 3 ? out : Polygon{};
}

Polygon Inset(const Polygon& p, float d) {
    const float orientation = SignedArea(p) >= 0 ? 1.0f : -1.0f;
    Polygon out = p;
    for (size_t i = 0; i < p.size() && !out.empty(); ++i) {
        const P2 a = p[i], b = p[(i + 1) % p.size()];
        const P2 dir = glm::normalize(b - a);
        const P2 inward = P2(-dir.y, dir.x) * orientation;
        // Sides come from the untouched input while the result shrinks, so each cut is exactly d
        // from its original side.
        out = Clip(out, a, inward, d);
    }
    return out;
}

bool Inside(const Polygon& p, P2 q, float margin) {
    if (p.size() < 3) return false;
    const float orientation = SignedArea(p) >= 0 ? 1.0f : -1.0f;
    for (size_t i = 0; i < p.size(); ++i) {
        const P2 a = p[i], b = p[(i + 1) % p.size()];
        const P2 dir = glm::normalize(b - a);
        if (glm::dot(q - a, P2(-dir.y, dir.x) * orientation) < margin) return false;
    }
    return true;
}

float DistanceToSegment(P2 q, P2 a, P2 b) {
    const P2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // A segment of zero length counts as the point a.
    const float t = len2 > 0 ? glm::clamp(glm::dot(q - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(q - (a + ab * t));
}

std::array<P2, 4> Rect::Corners() const {
    const P2 du = u * halfU, dn = n * halfN;
    return {centre - du - dn, centre + du - dn, centre + du + dn, centre - du + dn};
}

bool Rect::Contains(P2 q, float margin) const {
    const P2 d = q - centre;
    // A positive margin enlarges the rectangle, whereas in Inside it shrinks the polygon.
    return std::abs(glm::dot(d, u)) <= halfU + margin && std::abs(glm::dot(d, n)) <= halfN + margin;
}

bool Overlap(const Rect& a, const Rect& b, float gap) {
    // Separating axes: the sides of both rectangles.
    for (P2 axis : {a.u, a.n, b.u, b.n}) {
        float minA = std::numeric_limits<float>::max(), maxA = -minA, minB = minA, maxB = -minA;
        for (P2 c : a.Corners()) {
            minA = std::min(minA, glm::dot(c, axis));
            maxA = std::max(maxA, glm::dot(c, axis));
        }
        for (P2 c : b.Corners()) {
            minB = std::min(minB, glm::dot(c, axis));
            maxB = std::max(maxB, glm::dot(c, axis));
        }
        // One axis with at least the gap between the two shadows settles it; a distance of exactly
        // the gap counts as apart.
        if (maxA + gap <= minB || maxB + gap <= minA) return false;
    }
    return true;
}

}  // namespace citygen
