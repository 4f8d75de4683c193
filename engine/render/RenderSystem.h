#pragma once
// Draws a world through its window's OpenGL ES 3.0 context, in the world's Render pass.
// Created only when there is a window; headless runs have no RenderSystem and the render
// components stay plain data.
//
// One frame: the sun's shadow map (fitted to the main camera), then cameras that draw to
// render textures (only those whose texture was asked for since their last draw: a map
// nobody looks at costs nothing), then cameras that draw to the screen, in order of depth. Each camera
// draws static batches, then other solid renderers, the sky, transparent renderers
// (back to front) and the particles and halos. With anti-aliasing the screen cameras
// draw multisampled and are resolved; a post-processing volume then grades the picture
// on its way to the back buffer. The app swaps the window after the world's Step.
#include "engine/core/World.h"
#include "engine/render/PixelBuffer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace eng {

class Camera;
class Window;

// Counted afresh every frame (staticBuilds counts since the start).
struct RenderStats {
    int drawCalls = 0;  // every draw of the frame, all passes
    int64_t triangles = 0;
    int shadowDrawCalls = 0;  // of which into the shadow map
    int staticBatches = 0;    // batches that exist, drawn or culled
    int renderersDrawn = 0;   // renderers drawn one by one (not batched), all cameras
    int particles = 0;        // living particles
    int cameras = 0;
    int staticBuilds = 0;
};

// A render texture as the interface will sample it.
struct RenderTextureInfo {
    uint32_t texture = 0;  // the graphics API's texture name; 0 if there is none
    int width = 0;
    int height = 0;
};

// Drawing that other modules (the interface) add to each frame. `inCamera` runs at the
// end of every camera's pass (its target and viewport bound, depth test on); `overlay`
// runs over the finished picture in the back buffer. Both must leave depth test, depth
// writes and culling on, blending off and no vertex array bound.
struct RenderHooks {
    std::function<void(const Camera& camera, const Mat4& viewProj)> inCamera;
    std::function<void(glm::ivec2 drawableSize)> overlay;
};

class RenderSystem : public System {
public:
    // Needs the window's context current. Null, with `error` set, if the shaders do not
    // build on this driver. The system adds itself to `world` and leaves it when
    // destroyed; destroy it before the world and the window.
    static std::unique_ptr<RenderSystem> Create(World& world, Window& window, std::string& error);
    ~RenderSystem() override;

    void Render() override;

    // The picture last drawn to the back buffer. If the window was swapped since, the
    // frame is drawn again first (a swapped back buffer holds nothing defined).
    bool ReadPixels(render::PixelBuffer& out);
    bool ReadRenderTexture(const std::string& name, render::PixelBuffer& out);
    // The back buffer as a PNG file; false (and an error logged) if it cannot be written.
    bool Screenshot(const std::string& path);

    // Asking for a render texture (or reading it) keeps its camera drawing next frame.
    RenderTextureInfo renderTexture(const std::string& name);
    const RenderStats& stats() const;
    void SetHooks(RenderHooks hooks);

private:
    class Impl;
    explicit RenderSystem(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
