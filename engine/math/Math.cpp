/*
 * Rotation, angle and interpolation helpers that take and return degrees, converting to radians
 * around the trigonometric calls. Repeat360 is the base of the angle functions: DeltaAngle,
 * SignedAngle180 and ToEuler bring their results into range through it.
 */
#include "engine/math/Math.h"

#include <algorithm>

namespace eng::math {

// The axis may have any length except zero, which cannot be normalized.
Quat AngleAxis(float degrees, const Vec3& axis) {
    return glm::angleAxis(degrees * kDeg2Rad, glm::normalize(axis));
}

Quat Euler(const Vec3& d) {
    return AngleAxis(d.y, kUp) * AngleAxis(d.x, kRight) * AngleAxis(d.z, kForward);
}

float Repeat360(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;  // fmod of tiny negatives rounds up to 360
    return r;
}

Vec3 ToEuler(const Quat& qIn) {
    // R = Ry(yaw) * Rx(pitch) * Rz(roll). Column-major glm matrix: m[col][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    // Row 1, column 2 of R is -sin(pitch).
    float sp = -m[2][1];
    // Rounding can carry the sine slightly past 1, where asin gives NaN.
    sp = Clamp(sp, -1.0f, 1.0f);
    float pitch = std::asin(sp);
    float yaw, roll;
    if (std::abs(sp) < 0.99999f) {
        yaw = std::atan2(m[2][0], m[2][2]);
        roll = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold roll into yaw.
        yaw = std::atan2(-m[0][2], m[0][0]);
        roll = 0;
    }
    return {Repeat360(pitch * kRad2Deg), Repeat360(yaw * kRad2Deg), Repeat360(roll * kRad2Deg)};
}

Quat LookRotation(const Vec3& forwardIn, const Vec3& upIn) {
    const float len = glm::length(forwardIn);
    // Too short to give a direction.
    if (len < 1e-6f) return Identity();
    Vec3 f = forwardIn / len;
    Vec3 r = glm::cross(upIn, f);
    if (glm::length(r) < 1e-6f) {
        // Up parallel to forward: pick any perpendicular right.
        r = glm::cross(std::abs(f.y) < 0.9f ? kUp : kRight, f);
    }
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

// From 350 to 10 the raw difference of -340 wraps to 20; from 10 to 350 it is 340, which becomes
// -20.
float DeltaAngle(float current, float target) {
    float d = Repeat360(target - current);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float SignedAngle180(float degrees) {
    float d = Repeat360(degrees);
    return d > 180.0f ? d - 360.0f : d;
}

float Angle(const Vec3& a, const Vec3& b) {
    const float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-9f || lb < 1e-9f) return 0;
    return std::acos(Clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)) * kRad2Deg;
}

Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * Clamp01(t); }

Color Lerp(const Color& a, const Color& b, float t) {
    t = Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Never overshoots: with a maxDelta of 3, going to 10 takes 5 to 8 and then 8 to 10. A maxDelta of
// 0 leaves current where it is.
float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

}  // namespace eng::math
