#pragma once
// An offscreen framebuffer with colour and depth: a colour texture (that can be sampled
// later), or multisampled renderbuffers that are resolved into another target.
#include <GLES3/gl3.h>

namespace eng::render {

class GlTarget {
public:
    GlTarget() = default;
    ~GlTarget() { Release(); }
    GlTarget(const GlTarget&) = delete;
    GlTarget& operator=(const GlTarget&) = delete;

    // (Re)creates the buffers when the size or sample count changed; samples 0 gives a
    // colour texture. False if the driver refuses the combination.
    bool Ensure(int width, int height, int samples);
    void Release();

    GLuint framebuffer() const { return fbo_; }
    GLuint colorTexture() const { return colorTexture_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    GLuint fbo_ = 0, colorTexture_ = 0, colorBuffer_ = 0, depthBuffer_ = 0;
    int width_ = 0, height_ = 0, samples_ = -1;
};

}  // namespace eng::render
