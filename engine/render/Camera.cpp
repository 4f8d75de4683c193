/*
 * Works out a camera's target size, viewport and matrices, and uses them to map points between
 * world and screen. Everything is computed afresh on each call from the public fields and the
 * transform, so a changed field counts at once. The screen size is one value shared by all
 * cameras. Enabling a camera puts it in its world's registry, which is where Main looks for it.
 */
#include "engine/render/Camera.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderRegistry.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

glm::ivec2 g_screenSize{1280, 720};

float SafeNear(float n) { return std::max(n, 0.001f); }

}  // namespace

Mat4 ViewMatrixFor(const Vec3& position, const Quat& rotation) {
    // The flip stands leftmost and so acts last: a point 5 in front of the viewer ends at z = -5.
    // The conjugate is the inverse only for a unit quaternion.
    const Mat4 flipZ = glm::scale(Mat4(1), Vec3(1, 1, -1));
    const Mat4 inverseRotation = glm::mat4_cast(glm::conjugate(rotation));
    return flipZ * inverseRotation * glm::translate(Mat4(1), -position);
}

Camera* Camera::main() {
    World* w = World::Current();
    return w ? Main(*w) : nullptr;
}

Camera* Camera::Main(const World& world) {
    const render::RenderRegistry* r = render::RenderRegistry::Find(world);
    if (!r || r->cameras.empty()) return nullptr;
    for (Camera* c : r->cameras.items())
        if (c->CompareTag("MainCamera")) return c;
    return r->cameras.items().front();
}

// At least 1 each way, because targetSize divides by the height and uses it as the upper bound of
// a clamp.
void Camera::SetScreenSize(int width, int height) { g_screenSize = {std::max(width, 1), std::max(height, 1)}; }

glm::ivec2 Camera::screenSize() { return g_screenSize; }

glm::ivec2 Camera::targetSize() const {
    if (targetTexture.empty()) return g_screenSize;
    if (targetTextureMatchesScreen) {
        const int height = std::clamp(static_cast<int>(targetTextureSize.y), 1, g_screenSize.y);
        const float aspect = static_cast<float>(g_screenSize.x) / static_cast<float>(g_screenSize.y);
        // On a 1280 x 720 screen a height of 360 gives a width of 640.
        return {std::max(static_cast<int>(std::lround(static_cast<float>(height) * aspect)), 1), height};
    }
    return {std::max(static_cast<int>(targetTextureSize.x), 1), std::max(static_cast<int>(targetTextureSize.y), 1)};
}

Vec4 Camera::pixelRect() const {
    const Vec2 size(targetSize());
    const float x0 = math::Clamp01(rect.x), y0 = math::Clamp01(rect.y);
    // The far edges are clamped, not the sizes, so a rect hanging over the target is cut: x 0.5
    // with width 1 ends at 1 and covers half.
    const float x1 = math::Clamp01(rect.x + rect.z), y1 = math::Clamp01(rect.y + rect.w);
    return {x0 * size.x, y0 * size.y, std::max(x1 - x0, 0.0f) * size.x, std::max(y1 - y0, 0.0f) * size.y};
}

float Camera::aspect() const {
    const Vec4 r = pixelRect();
    return r.w > 0 && r.z > 0 ? r.z / r.w : 1.0f;
}

float Camera::effectiveFarClipPlane() const {
    const float override = QualitySettings::Get().farClipPlane;
    const float far = override > 0 && Main(world()) == this ? override : farClipPlane;
    // Keeps far beyond near, since the projection divides by their difference: near 0.3 with far
    // 0.1 gives 0.301.
    return std::max(far, SafeNear(nearClipPlane) + 0.001f);
}

Mat4 Camera::viewMatrix() const { return ViewMatrixFor(transform().position(), transform().rotation()); }

Mat4 Camera::projectionMatrix() const {
    const float n = SafeNear(nearClipPlane), f = effectiveFarClipPlane(), a = aspect();
    if (orthographic) {
        const float h = std::max(orthographicSize, 1e-4f);
        return glm::ortho(-h * a, h * a, -h, h, n, f);
    }
    return glm::perspective(std::clamp(fieldOfView, 0.01f, 179.0f) * math::kDeg2Rad, a, n, f);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    const Vec4 clip = projectionMatrix() * viewMatrix() * Vec4(world, 1);
    // A point in the camera's own plane has w = 0; keep its side instead of dividing by 0.
    const float w = std::abs(clip.w) > 1e-7f ? clip.w : std::copysign(1e-7f, clip.w);
    const Vec4 r = pixelRect();
    const float depth = glm::dot(world - transform().position(), transform().forward());
    // Maps -1..1 onto the viewport, so 0 lands in its middle. The depth is measured along the
    // forward axis, not taken from clip space, so ScreenToWorldPoint can take it back.
    return {r.x + (clip.x / w * 0.5f + 0.5f) * r.z, r.y + (clip.y / w * 0.5f + 0.5f) * r.w, depth};
}

render::Ray Camera::ScreenPointToRay(const Vec2& screen) const {
    const Vec4 r = pixelRect();
    // Undoes the mapping in WorldToScreenPoint: pixel 960 of a 1280 wide viewport gives 0.5. An
    // empty viewport gives its centre instead of dividing by zero.
    const float nx = r.z > 0 ? (screen.x - r.x) / r.z * 2 - 1 : 0;
    const float ny = r.w > 0 ? (screen.y - r.y) / r.w * 2 - 1 : 0;
    const Mat4 inv = glm::inverse(projectionMatrix() * viewMatrix());
    const Vec4 a = inv * Vec4(nx, ny, -1, 1);
    const Vec4 b = inv * Vec4(nx, ny, 1, 1);
    // The inverse projection leaves a w other than 1, so both points must be divided by it before
    // they are subtracted.
    const Vec3 nearPoint = Vec3(a) / a.w;
    return {nearPoint, glm::normalize(Vec3(b) / b.w - nearPoint)};
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    const render::Ray ray = ScreenPointToRay(Vec2(screen));
    const Vec3 fwd = transform().forward();
    const float along = glm::dot(ray.direction, fwd);
    // The ray starts on the near plane and may slant, so the depth already covered is taken off
    // and the rest stretched: depth 10 with near 0.3 gives t = 9.7 straight ahead, and 19.4 where
    // along is 0.5.
    const float t = (screen.z - glm::dot(ray.origin - transform().position(), fwd)) / along;
    return ray.GetPoint(t);
}

void Camera::OnEnable() { render::RenderRegistry::For(world()).cameras.Add(this); }

void Camera::OnDisable() {
    if (auto* r = render::RenderRegistry::Find(world())) {
        // Removal comes first, so that the registry can be found empty when the last entry leaves.
        r->cameras.Remove(this);
        render::RenderRegistry::ReleaseIfEmpty(world());
    }
}

}  // namespace eng
