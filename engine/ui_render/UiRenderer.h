#pragma once
// Draws the interface through the render system's frame: world canvases inside every
// camera pass that goes to the screen (depth-tested against the scene, not writing
// depth, farthest first), then screen canvases over the finished picture in sorting
// order. Each frame the layout and one vertex buffer for all canvases are built once;
// a canvas costs one draw call per run of quads sharing a texture (a raw image breaks
// a run). Screenshots and read-backs include the interface.
#include "engine/ui_render/UiDrawList.h"
#include "engine/ui_render/UiLayout.h"

#include <functional>
#include <memory>
#include <string>

namespace eng {

class Camera;
class RenderSystem;
class World;

struct UiRenderStats {
    int drawCalls = 0;  // last frame, screen and world canvases
    uint32_t quads = 0;
    int canvases = 0;
};

class UiRenderer {
public:
    // Needs the render system's context current. Null with `error` set when the shader
    // does not build or the Latin interface font is missing. Destroy it before `render`.
    static std::unique_ptr<UiRenderer> Create(World& world, RenderSystem& render, std::string& error);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Who holds which control down (the input router), for the pressed tint.
    void SetPressedQuery(std::function<bool(const Object*)> pressed);
    UiDrawStyle& style();
    // The layout of the last frame drawn.
    const UiLayout& layout() const;
    const UiRenderStats& stats() const;

private:
    class Impl;
    explicit UiRenderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
