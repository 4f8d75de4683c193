#pragma once
// The sun's shadow map: a depth texture seen from the sun, fitted around the part of
// the camera's view that gets shadows.
#include "engine/math/Math.h"

#include <GLES3/gl3.h>

#include <array>

namespace eng {
class Camera;
}

namespace eng::render {

struct ShadowView {
    Mat4 viewProj{1};     // world to the sun's clip space
    float texelSize = 0;  // metres covered by one texel
};

// The eight corners of the camera's view between its near plane and `distance`.
std::array<Vec3, 8> ViewCorners(const Camera& camera, float distance);

// A view from the sun (shining along `lightDirection`) that holds the camera's view out
// to `distance` metres. It is snapped to whole texels so that shadows hold still while
// the camera moves.
ShadowView FitShadowView(const Camera& camera, const Vec3& lightDirection, float distance, int resolution);

class ShadowMap {
public:
    ShadowMap() = default;
    ~ShadowMap() { Release(); }
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // (Re)creates the texture at `resolution` texels square when needed.
    bool Ensure(int resolution);
    void Release();
    GLuint framebuffer() const { return fbo_; }
    GLuint texture() const { return texture_; }
    int resolution() const { return resolution_; }

private:
    GLuint fbo_ = 0, texture_ = 0;
    int resolution_ = 0;
};

}  // namespace eng::render
