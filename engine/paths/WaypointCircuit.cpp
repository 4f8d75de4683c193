/*
 * Serves waypoints from either the point list or the object's children, and turns them into a
 * closed polyline on demand. Lookups by index go through count() and Wrap(), so both sources share
 * one numbering. path() rebuilds the cached polyline only when Fingerprint(), a hash of what the
 * positions depend on, differs from the value stored at the last build.
 */
#include "engine/paths/WaypointCircuit.h"

#include "engine/core/Object.h"

#include <bit>

namespace eng {

namespace {

void Mix(uint64_t& h, uint64_t v) {
    h ^= v;
    h *= 1099511628211ull;
}

}  // namespace

int WaypointCircuit::count() const {
    return points.empty() ? static_cast<int>(object()->children().size()) : static_cast<int>(points.size());
}

int WaypointCircuit::Wrap(int i) const {
    // The remainder needs a non-empty loop, so callers test count() first. C++ keeps the sign of
    // i: with 4 waypoints, -1 leaves -1 and becomes 3, while 5 gives 1.
    const int n = count();
    const int r = i % n;
    return r < 0 ? r + n : r;
}

Vec3 WaypointCircuit::Waypoint(int i) const {
    if (count() == 0) return transform().position();
    const int w = Wrap(i);
    return points.empty() ? object()->children()[static_cast<size_t>(w)]->transform().position()
                          : transform().TransformPoint(points[static_cast<size_t>(w)]);
}

Transform* WaypointCircuit::WaypointTransform(int i) const {
    if (!points.empty() || count() == 0) return nullptr;
    return &object()->children()[static_cast<size_t>(Wrap(i))]->transform();
}

int WaypointCircuit::ClosestWaypoint(const Vec3& position) const {
    int best = -1;
    float bestSq = INFINITY;
    for (int i = 0; i < count(); ++i) {
        const Vec3 d = Waypoint(i) - position;
        const float dSq = glm::dot(d, d);
        if (dSq < bestSq) {
            bestSq = dSq;
            best = i;
        }
    }
    return best;
}

uint64_t WaypointCircuit::Fingerprint() const {
    // Transform versions change with every move of a waypoint or of a parent.
    uint64_t h = 14695981039346656037ull;
    Mix(h, transform().version());
    Mix(h, points.size());
    if (points.empty()) {
        for (const Object* c : object()->children()) {
            // The address makes a replaced or reordered child change the hash even where the
            // versions match.
            Mix(h, reinterpret_cast<uintptr_t>(c));
            Mix(h, c->transform().version());
        }
    } else {
        for (const Vec3& p : points)
            for (int k = 0; k < 3; ++k) Mix(h, std::bit_cast<uint32_t>(p[k]));
    }
    return h;
}

const Polyline& WaypointCircuit::path() const {
    const uint64_t now = Fingerprint();
    // built_ forces the first build, when builtFrom_ holds no hash yet. A rebuild assigns to path_
    // in place, so references returned earlier then show the new loop.
    if (built_ && now == builtFrom_) return path_;
    std::vector<Vec3> world;
    world.reserve(static_cast<size_t>(count()));
    for (int i = 0; i < count(); ++i) world.push_back(Waypoint(i));
    path_ = Polyline(std::move(world), true);
    builtFrom_ = now;
    built_ = true;
    return path_;
}

}  // namespace eng
