/*
 * Fits an orthographic view from the sun around the part of the camera's view that receives
 * shadows, and owns the depth texture it is drawn into. FitShadowView takes the corners from
 * ViewCorners, wraps them in a sphere and snaps the result to the texel grid. ShadowMap is
 * independent of that fit, but the resolution given to both must agree or the snapping misses the
 * real texels. Its GL calls, the destructor's included, need the context current.
 */
#include "engine/render/ShadowMap.h"

#include "engine/core/Object.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

namespace eng::render {

namespace {

// How far behind the fitted view casters still count (tall buildings, hills).
constexpr float kCasterReach = 150;

}  // namespace

// The near four come first, then the far four, each from bottom left to top right.
std::array<Vec3, 8> ViewCorners(const Camera& camera, float distance) {
    const Transform& t = camera.transform();
    const Vec3 pos = t.position(), fwd = t.forward(), right = t.right(), up = t.up();
    const float nearD = std::max(camera.nearClipPlane, 0.001f);
    // Kept beyond the near plane, so a tiny distance cannot collapse the volume.
    const float farD = std::max(std::min(distance, camera.effectiveFarClipPlane()), nearD + 0.01f);
    std::array<Vec3, 8> c;
    int i = 0;
    for (float d : {nearD, farD}) {
        float halfH, halfW;
        if (camera.orthographic) {
            halfH = camera.orthographicSize;
        } else {
            halfH = d * std::tan(std::clamp(camera.fieldOfView, 0.01f, 179.0f) * 0.5f * math::kDeg2Rad);
        }
        halfW = halfH * camera.aspect();
        for (float sy : {-1.0f, 1.0f})
            for (float sx : {-1.0f, 1.0f}) c[i++] = pos + fwd * d + right * (sx * halfW) + up * (sy * halfH);
    }
    return c;
}

ShadowView FitShadowView(const Camera& camera, const Vec3& lightDirection, float distance, int resolution) {
    const std::array<Vec3, 8> corners = ViewCorners(camera, distance);
    Vec3 centre(0);
    for (const Vec3& c : corners) centre += c / 8.0f;
    float radius = 0;
    // A sphere keeps its size however the camera turns, unlike a box around the corners.
    for (const Vec3& c : corners) radius = std::max(radius, glm::length(c - centre));
    // In steps, so that turning the camera does not resize the map every frame.
    radius = std::ceil(radius * 4) / 4;

    const Vec3 dir = glm::normalize(lightDirection);
    // A light shining almost straight down is parallel to the usual up vector, which would leave
    // the rotation undefined.
    const Vec3 up = std::abs(dir.y) > 0.99f ? math::kForward : math::kUp;
    const Mat4 view = ViewMatrixFor(Vec3(0), math::LookRotation(dir, up));
    Vec3 c = Vec3(view * Vec4(centre, 1));
    // Radius 20.25 at 2048 texels gives about 0.02 m. The view sits at the world origin, so for a
    // fixed light this grid stays put in the world.
    const float texel = 2 * radius / static_cast<float>(std::max(resolution, 1));
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    // The view looks down -z: points further along the light have smaller z.
    const Mat4 proj = glm::ortho(c.x - radius, c.x + radius, c.y - radius, c.y + radius, -(c.z + radius + kCasterReach),
                                 -(c.z - radius));
    return {proj * view, texel};
}

// Storage made by glTexStorage2D cannot be resized, so a new size means a new texture. On failure
// everything is released and the next call tries again.
bool ShadowMap::Ensure(int resolution) {
    if (fbo_ && resolution == resolution_) return true;
    Release();
    resolution_ = resolution;
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH_COMPONENT24, resolution, resolution);
    // Compared in the sampler; linear filtering blends four comparisons for softer edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    // Gives 1, lit, where the point is no further from the sun than the stored depth.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) Release();
    return ok;
}

void ShadowMap::Release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (texture_) glDeleteTextures(1, &texture_);
    // Zeroed names make a second call harmless.
    fbo_ = texture_ = 0;
    resolution_ = 0;
}

}  // namespace eng::render
