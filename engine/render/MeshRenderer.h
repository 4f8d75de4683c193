#pragma once
// Draws a mesh with a material on its object. Pure data: it works the same with no
// renderer at all (headless), and the render system reads it every frame.
//
// The material lives in the renderer itself (colour, emission, unlit, transparent), so
// every renderer has its own instance: recolouring one truck never repaints another made
// from the same template. Renderers whose materials are equal still share draw calls.
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/render/Mesh.h"

#include <memory>
#include <string>

namespace eng {

class MeshRenderer : public Component {
public:
    std::string mesh = "Box";       // a name in render::MeshLibrary
    Color color{1, 1, 1, 1};        // main colour; alpha only counts when transparent
    Color emission{0, 0, 0, 1};     // added on top of the lighting: lamps that glow at night
    bool unlit = false;             // colour (plus emission) as is, no light or shadow
    bool transparent = false;       // blended by color.a, drawn after solid geometry
    bool castShadows = true;
    bool receiveShadows = true;
    // Never moves: merged with others of the same material into few draw calls. Moving
    // or changing one rebuilds its merged batch, so keep that rare.
    bool isStatic = false;
    int32_t layer = 0;              // 0..31, matched against cameras' culling masks
    // Thin things in the way (trees, posts): dithered away where they stand between a camera
    // and its see-through target (Camera::seeThroughTarget).
    bool seeThrough = false;

    void SetColor(const Color& c) { color = c; }

    // The mesh `mesh` names, or null (with one warning per name) when there is none.
    const std::shared_ptr<const render::Mesh>& sharedMesh() const;
    // The mesh's bounds where the object stands now; empty without a mesh.
    render::Aabb worldBounds() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    int32_t registrySlot_ = -1;
    mutable std::shared_ptr<const render::Mesh> mesh_;
    mutable std::string resolvedName_;
    mutable uint64_t resolvedVersion_ = 0;
};

}  // namespace eng
