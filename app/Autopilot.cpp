#include "app/Autopilot.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/vehicle/DriveValues.h"
#include "engine/vehicle/VehicleController.h"

#include <algorithm>
#include <cmath>

namespace app {

using eng::Vec3;
namespace math = eng::math;

namespace {

constexpr float kKmh = 1 / 3.6f;
constexpr float kPedalPerMs = 0.5f;    // pedal travel per m/s of speed error
constexpr float kCreep = 1;            // m/s under which it no longer brakes (that would select reverse)
constexpr float kStuckSpeed = 0.4f;    // m/s that count as no headway
constexpr float kOffCourse = 45;       // degrees off the route at which it slows right down
constexpr float kDefaultWheelbase = 3;

// The route lies on the map: heights play no part in steering or distances.
Vec3 Flat(const Vec3& v) { return {v.x, 0, v.z}; }

}  // namespace

void Autopilot::SetRoute(std::vector<Vec3> points) {
    if (points.empty()) {
        Stop();
        return;
    }
    route_ = std::move(points);
    const eng::VehicleController* v = Vehicle();
    start_ = v ? v->transform().position() : transform().position();
    next_ = 0;
    arrived_ = stopping_ = false;
    stuckFor_ = reversingFor_ = 0;
}

void Autopilot::Stop() {
    route_.clear();
    next_ = 0;
    arrived_ = false;
    stopping_ = true;
    reversingFor_ = 0;
}

eng::VehicleController* Autopilot::Vehicle() const {
    if (eng::VehicleController* v = vehicle.get()) return v;
    return GetComponent<eng::VehicleController>();
}

void Autopilot::OnFixedUpdate() {
    const eng::VehicleController* v = Vehicle();
    if (!v) return;
    Pedals p;
    if (route_.empty()) {
        if (!stopping_) return;  // never given a route: the controls are someone else's
        p = Hold(*v);
    } else if (arrived_) {
        p = Hold(*v);
    } else {
        p = Drive(*v, world().time().fixedDeltaTime);
    }
    eng::DriveValues::x = p.x;
    eng::DriveValues::y = p.y;
    eng::DriveValues::h = p.h;
    wrote_ = true;
}

void Autopilot::OnDisable() {
    if (!wrote_) return;
    eng::DriveValues::x = eng::DriveValues::y = eng::DriveValues::h = 0;
    wrote_ = false;
}

Autopilot::Pedals Autopilot::Hold(const eng::VehicleController& v) const {
    const float speed = v.Speed() * kKmh;
    if (speed > kCreep) return {0, -1, 0};
    if (speed < -kCreep) return {0, 1, 0};  // in either gear the throttle stops a backward roll
    return {0, 0, 1};
}

void Autopilot::AdvanceWaypoints(const Vec3& at) {
    const Vec3 p = Flat(at);
    while (next_ + 1 < static_cast<int>(route_.size())) {
        const Vec3 a = Flat(SegmentStart(next_)), b = Flat(route_[static_cast<size_t>(next_)]);
        const Vec3 ab = b - a;
        const float len2 = glm::dot(ab, ab);
        const float along = len2 > 1e-6f ? glm::dot(p - a, ab) / len2 : 1.0f;
        if (along < 1 && glm::distance(p, b) >= waypointRadius) break;
        ++next_;
    }
}

Vec3 Autopilot::AheadOnRoute(const Vec3& at, float distance) const {
    const Vec3 a = Flat(SegmentStart(next_)), b = Flat(route_[static_cast<size_t>(next_)]);
    const Vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    Vec3 p = len2 > 1e-6f ? a + ab * math::Clamp01(glm::dot(Flat(at) - a, ab) / len2) : b;
    for (size_t i = static_cast<size_t>(next_);; ++i) {
        const Vec3 end = Flat(route_[i]);
        const float d = glm::distance(p, end);
        if (d >= distance) return p + (end - p) * (distance / d);
        if (i + 1 == route_.size()) return end;
        distance -= d;
        p = end;
    }
}

float Autopilot::CornerSpeed(size_t i) const {
    const float top = speedLimit * kKmh;
    if (i + 1 >= route_.size()) return 0;  // the end: a stop
    const Vec3 p = Flat(route_[i]);
    const Vec3 in = p - Flat(SegmentStart(static_cast<int>(i))), out = Flat(route_[i + 1]) - p;
    const float turn = glm::length(in) > 1e-3f && glm::length(out) > 1e-3f ? math::Angle(in, out) : 0.0f;
    const float corner = cornerSpeed * kKmh;
    return turn < 5 ? top : math::Clamp(corner * 90 / turn, 0.5f * corner, top);
}

float Autopilot::PlannedSpeed(const Vec3& at) const {
    const float decel = std::max(0.5f, planningDeceleration);
    float best = speedLimit * kKmh;
    // A corner counts as passed before the turn is done: keep its speed until clear of it.
    if (next_ > 0 && glm::distance(Flat(at), Flat(route_[static_cast<size_t>(next_ - 1)])) < waypointRadius)
        best = std::min(best, CornerSpeed(static_cast<size_t>(next_ - 1)));
    float along = 0;
    Vec3 from = Flat(at);
    for (size_t i = static_cast<size_t>(next_); i < route_.size(); ++i) {
        const Vec3 p = Flat(route_[i]);
        along += glm::distance(from, p);
        from = p;
        if (2 * decel * along > best * best) break;  // too far ahead to matter yet
        const float there = CornerSpeed(i);
        best = std::min(best, std::sqrt(there * there + 2 * decel * along));
    }
    return best;
}

Autopilot::Pedals Autopilot::Drive(const eng::VehicleController& v, float dt) {
    const Vec3 at = v.transform().position();
    const float speed = v.Speed() * kKmh;
    AdvanceWaypoints(at);
    if (next_ + 1 == static_cast<int>(route_.size()) && glm::distance(Flat(at), Flat(route_.back())) < arrivalRadius) {
        arrived_ = true;
        return Hold(v);
    }
    if (reversingFor_ > 0) {
        reversingFor_ -= dt;
        return {reverseSteer_, -1, 0};
    }

    // Pure pursuit: the arc through the point ahead on the route.
    const Vec3 ahead = AheadOnRoute(at, lookAhead + lookAheadPerSpeed * std::abs(speed));
    const Vec3 local = v.transform().InverseTransformDirection(ahead - Flat(at));
    const float off = std::atan2(local.x, local.z);
    const float reach = std::max(1.0f, std::hypot(local.x, local.z));
    const float wheelbase = v.Wheelbase() > 0 ? v.Wheelbase() : kDefaultWheelbase;
    const float steer = std::atan(2 * wheelbase * std::sin(off) / reach) * math::kRad2Deg;
    Pedals p;
    p.x = math::Clamp(steer / std::max(1.0f, v.SteerLimit()), -1, 1);

    float wanted = PlannedSpeed(at);
    if (std::abs(off) * math::kRad2Deg > kOffCourse) wanted = std::min(wanted, 0.5f * cornerSpeed * kKmh);
    p.y = math::Clamp((wanted - speed) * kPedalPerMs, -1, 1);
    if (p.y < 0 && speed < kCreep) p.y = 0;

    stuckFor_ = p.y > 0.5f && std::abs(speed) < kStuckSpeed ? stuckFor_ + dt : 0.0f;
    if (stuckFor_ >= stuckTime) {
        // Backing up with the wheels the other way swings the nose towards the route.
        stuckFor_ = 0;
        reversingFor_ = reverseTime;
        reverseSteer_ = off >= 0 ? -1.0f : 1.0f;
        ++retries_;
    }
    return p;
}

}  // namespace app
