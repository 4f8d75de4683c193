/*
 * Builds icon shapes from primitives and measures signed distances to them, negative inside. The
 * builder calls append parts in order, each stamped with the add or cut mode in force, and return
 * the shape so calls chain. Distance then folds the parts in that same order, with PartDistance
 * measuring each one by its kind. Finished shapes sit in one map shared by the whole program.
 */
#include "engine/ui/Icons.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace eng {

namespace {

// A zero-length segment is measured as the point a, so a stroke with equal ends is a dot.
float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a, ap = p - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0 ? std::clamp(glm::dot(ap, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(ap - ab * t);
}

// Distance to the outline, negative inside (winding crossings, so any simple polygon).
float PolygonDistance(Vec2 p, const std::vector<Vec2>& v) {
    float d = 1e9f;
    bool inside = false;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        d = std::min(d, SegmentDistance(p, v[j], v[i]));
        // An edge counts only if its ends lie on opposite sides of p.y, so the division never
        // meets equal heights and a crossing through a shared vertex is not counted twice.
        if ((v[i].y > p.y) != (v[j].y > p.y) &&
            p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
            inside = !inside;
    }
    return inside ? -d : d;
}

std::map<std::string, IconShape, std::less<>>& Registry() {
    // Built on first use, so registering from a static initialiser elsewhere works whatever the
    // order.
    static std::map<std::string, IconShape, std::less<>> icons;
    return icons;
}

}  // namespace

IconShape& IconShape::Add() {
    cut_ = false;
    return *this;
}

IconShape& IconShape::Cut() {
    cut_ = true;
    return *this;
}

IconShape& IconShape::Circle(Vec2 centre, float radius) {
    parts_.push_back({Kind::Circle, cut_, centre, Vec2(0), radius, 0, {}});
    return *this;
}

IconShape& IconShape::Box(Vec2 centre, Vec2 half, float radius, float degrees) {
    parts_.push_back({Kind::Box, cut_, centre, half, radius, degrees * math::kDeg2Rad, {}});
    return *this;
}

IconShape& IconShape::Segment(Vec2 a, Vec2 b, float halfWidth) {
    parts_.push_back({Kind::Segment, cut_, a, b, halfWidth, 0, {}});
    return *this;
}

IconShape& IconShape::Path(const std::vector<Vec2>& points, float halfWidth) {
    for (size_t i = 1; i < points.size(); ++i) Segment(points[i - 1], points[i], halfWidth);
    return *this;
}

IconShape& IconShape::Polygon(std::vector<Vec2> points, float radius) {
    if (points.size() >= 3) parts_.push_back({Kind::Polygon, cut_, Vec2(0), Vec2(0), radius, 0, std::move(points)});
    return *this;
}

IconShape& IconShape::Arc(Vec2 centre, float radius, float halfWidth, float fromDegrees, float toDegrees) {
    const float from = fromDegrees * math::kDeg2Rad, to = toDegrees * math::kDeg2Rad;
    parts_.push_back({Kind::Arc, cut_, centre, {from, to}, radius, halfWidth, {}});
    return *this;
}

float IconShape::PartDistance(const Part& part, Vec2 p) {
    switch (part.kind) {
        case Kind::Circle:
            return glm::length(p - part.a) - part.r;
        case Kind::Box: {
            Vec2 q = p - part.a;
            if (part.w != 0) {
                const float c = std::cos(-part.w), s = std::sin(-part.w);
                q = {c * q.x - s * q.y, s * q.x + c * q.y};
            }
            const float r = std::min(part.r, std::min(part.b.x, part.b.y));
            // With half size 0.8 by 0.5 and radius 0.15, the centre gives d = (-0.65, -0.35) and a
            // distance of -0.35 - 0.15 = -0.5.
            const Vec2 d = glm::abs(q) - part.b + Vec2(r);
            return glm::length(glm::max(d, Vec2(0))) + std::min(std::max(d.x, d.y), 0.0f) - r;
        }
        case Kind::Segment:
            return SegmentDistance(p, part.a, part.b) - part.r;
        case Kind::Polygon:
            return PolygonDistance(p, part.points) - part.r;
        case Kind::Arc: {
            const Vec2 q = p - part.a;
            const float from = part.b.x, span = part.b.y - part.b.x;
            if (span >= 2 * math::kPi - 1e-4f) return std::abs(glm::length(q) - part.r) - part.w;
            float angle = std::atan2(q.y, q.x) - from;
            // Wraps the angle into one turn from the start: for an arc from 350 to 370 degrees, a
            // point at 5 gives -345, wrapped to 15, within the span of 20.
            angle -= std::floor(angle / (2 * math::kPi)) * 2 * math::kPi;
            if (angle <= span) return std::abs(glm::length(q) - part.r) - part.w;
            const Vec2 e0 = part.r * Vec2(std::cos(from), std::sin(from));
            const Vec2 e1 = part.r * Vec2(std::cos(part.b.y), std::sin(part.b.y));
            return std::min(glm::length(q - e0), glm::length(q - e1)) - part.w;
        }
    }
    return 1e9f;
}

float IconShape::Distance(Vec2 p) const {
    float d = 1e9f;
    for (const Part& part : parts_) {
        const float e = PartDistance(part, p);
        // Adding keeps the smaller distance; cutting flips the part's sign and keeps the larger. A
        // point at -0.3 in a box and -0.1 in a circle cut from it gets 0.1, outside.
        d = part.cut ? std::max(d, -e) : std::min(d, e);
    }
    return d;
}

void RegisterIcon(std::string name, IconShape shape) { Registry()[std::move(name)] = std::move(shape); }

// The pointer stays valid as icons are added, since map nodes do not move; registering the name
// again changes the shape behind it.
const IconShape* FindIcon(std::string_view name) {
    auto& icons = Registry();
    auto it = icons.find(name);
    return it == icons.end() ? nullptr : &it->second;
}

std::vector<std::string> IconNames() {
    std::vector<std::string> names;
    for (const auto& [name, shape] : Registry()) names.push_back(name);
    return names;
}

}  // namespace eng
