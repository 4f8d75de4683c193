#pragma once
// The interface as quads, ready for one vertex buffer: every laid-out canvas's images,
// labels, sliders and steering wheels in drawing order (parents under children, earlier
// siblings under later ones), with colours already tinted and faded. Consecutive quads
// that sample the same texture form one batch. No graphics API here: the renderer uploads
// the list, and the benchmark and tests build it without a window.
//
// What each element draws, in this order:
//   Image          its sprite's shape in its colour, cut to fillAmount from the left
//                  (a button's image without a sprite is drawn "Round"), then its icon
//                  (a distance field from the glyph atlas, batched with text)
//   RawImage       the named render texture
//   Slider         a track, the filled part up to its value and a round handle
//   SteeringWheel  a wheel (rim, spokes, hub and a top mark) on a shadow, outlined, turned
//                  with its object; held, it sinks and its outline lights up
//                  (an Image on it gives the colour instead of being drawn)
//   Text           its glyphs
// Buttons and held pointer-event controls tint the Image on their object: normal,
// pressed, not interactable (its own flag or a canvas group) or disabled. Solid ones
// stand on a drop shadow; pressed, they cover it and shrink with what is on them.
#include "engine/math/Math.h"
#include "engine/ui_render/UiLayout.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {

class GlyphAtlas;

enum class UiDrawKind : uint8_t { Shape = 0, Text = 1, Texture = 2 };

struct UiVertex {
    Vec2 position{0};  // canvas space: screen pixels, or canvas plane units
    // Shapes: the point in the shape's own units, its centre at 0. Text: atlas pixels.
    // Textures: 0..1 from the bottom left.
    Vec2 uv{0};
    Vec4 shape{0};  // half width, half height, corner radius, outline width (0: filled)
    uint8_t color[4] = {255, 255, 255, 255};
    float kind = 0;  // UiDrawKind
};

struct UiBatch {
    std::string texture;  // a render texture's name; empty: the glyph atlas (shapes and text)
    uint32_t firstQuad = 0;
    uint32_t quadCount = 0;
};

struct UiCanvasDraw {
    int canvas = 0;  // index into the layout's canvases
    uint32_t firstBatch = 0;
    uint32_t batchCount = 0;
};

struct ButtonTints {
    Color normal{1, 1, 1, 1};
    Color pressed{0.72f, 0.72f, 0.72f, 1};
    Color nonInteractable{0.62f, 0.62f, 0.62f, 0.55f};
    Color disabled{0.45f, 0.45f, 0.45f, 0.4f};
};

struct UiDrawStyle {
    ButtonTints tints;
    Color sliderTrack{0.08f, 0.1f, 0.14f, 0.6f};
    Color sliderFill{0.24f, 0.68f, 0.98f, 1};
    Color sliderHandle{0.97f, 0.97f, 0.98f, 1};
    // The steering wheel: a solid body (the Image's colour when it has one) inside a light
    // outline, which turns to the held colour while a finger or key turns it.
    Color wheel{0.12f, 0.16f, 0.2f, 1};
    Color wheelHub{0.2f, 0.25f, 0.31f, 1};
    Color wheelMark{1.0f, 0.62f, 0.16f, 1};
    Color wheelOutline{0.93f, 0.95f, 0.97f, 0.9f};
    Color wheelHeldOutline{1.0f, 0.72f, 0.2f, 1};
    float wheelHeldScale = 0.96f;
    // Solid buttons and held controls: a shadow this fraction of the short side below
    // them, hidden while pressed, when the control shrinks by pressedScale.
    float controlDepth = 0.06f;
    float controlShadow = 0.45f;
    float pressedScale = 0.92f;
};

struct UiDrawList {
    std::vector<UiVertex> vertices;  // four per quad
    std::vector<UiBatch> batches;
    std::vector<UiCanvasDraw> canvases;  // as the layout orders them

    void Clear();
    uint32_t quadCount() const { return static_cast<uint32_t>(vertices.size() / 4); }
};

struct UiDrawOptions {
    UiDrawStyle style;
    // Whether a pointer or key holds the control on this object down (the input router
    // knows); a held PointerEvents counts as pressed either way.
    std::function<bool(const Object*)> pressed;
};

void BuildDrawList(const UiLayout& layout, GlyphAtlas& atlas, const UiDrawOptions& options, UiDrawList& out);

}  // namespace eng
