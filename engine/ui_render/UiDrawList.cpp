/*
 * Turns a laid out interface into textured quads, grouped into batches per canvas. BuildDrawList
 * has one Builder walk the canvases; for each element, Canvas works out the transform, Element
 * picks what to draw from its parts, and the drawing methods end in Quad, which writes four
 * vertices and extends or opens a batch. Quads are painted in the order they are added, so shadows
 * come before the shapes that cover them. The current transform and smoothing margin are members,
 * set per element before anything is drawn.
 */
#include "engine/ui_render/UiDrawList.h"

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SteeringWheel.h"
#include "engine/ui/Text.h"
#include "engine/ui_render/GlyphAtlas.h"
#include "engine/ui_render/TextLayout.h"
#include "engine/ui_render/UiSprite.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng {

void UiDrawList::Clear() {
    vertices.clear();
    batches.clear();
    canvases.clear();
}

namespace {

// Rounds to the nearest step: 0.5 becomes 128. Values outside 0 to 1 are clamped first.
uint8_t Byte(float v) { return static_cast<uint8_t>(math::Clamp01(v) * 255.0f + 0.5f); }

Color Multiply(const Color& c, const Color& tint, float alpha) {
    return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a * alpha};
}

// Works for one BuildDrawList call: it keeps references to the atlas, options and output, which
// must outlive it.
class Builder {
public:
    Builder(GlyphAtlas& atlas, const UiDrawOptions& options, UiDrawList& out) : atlas_(atlas), options_(options), out_(out) {}

    // Parents must come before their children in the element list, since a child reads the press
    // transform its parent has just stored.
    void Canvas(const UiLayout& layout, int index) {
        const UiCanvas& c = layout.canvases()[index];
        // Added before any element is drawn, because Quad compares against this canvas's first
        // batch. The count is filled in at the end.
        out_.canvases.push_back({index, static_cast<uint32_t>(out_.batches.size()), 0});
        worldSpace_ = c.worldSpace;
        press_.resize(static_cast<size_t>(c.elementCount));
        for (int i = c.firstElement; i < c.firstElement + c.elementCount; ++i) {
            const UiElement& e = layout.elements()[i];
            // A pressed control sinks: it and everything on it shrink around its centre.
            UiTransform2D press = e.parent < 0 ? UiTransform2D{} : press_[static_cast<size_t>(e.parent - c.firstElement)];
            if (Pressed(e)) {
                const float k = e.parts.steeringWheel ? options_.style.wheelHeldScale : options_.style.pressedScale;
                const Vec2 centre = e.toCanvas.Apply(e.rect.center());
                // Scales around the centre: with k = 0.9 and a centre at 100, a point at 100
                // stays, as 90 + 10, and one at 200 goes to 190. The parent's sink is applied on
                // top, so nested ones combine.
                press = press * UiTransform2D{{k, 0}, {0, k}, centre * (1 - k)};
            }
            // Stored even for an element that draws nothing, since its children still need it.
            press_[static_cast<size_t>(i - c.firstElement)] = press;
            xfPressed_ = press * e.toCanvas;
            Element(e);
        }
        out_.canvases.back().batchCount = static_cast<uint32_t>(out_.batches.size()) - out_.canvases.back().firstBatch;
    }

private:
    // Paints from back to front: wheel or image, icon, raw image, slider, text.
    void Element(const UiElement& e) {
        if (e.alpha <= 0) return;
        const UiParts& parts = e.parts;
        xf_ = &xfPressed_;
        // Half a pixel of the edge is smoothed; outside a screen canvas a unit stands in.
        const float pixelsPerUnit = worldSpace_ ? 1.0f : std::max(glm::length(e.toCanvas.axisX), 1e-3f);
        // One screen pixel in the element's own units: 0.5 where a unit covers two pixels. Shape
        // widens its quad by this much.
        margin_ = 1.0f / pixelsPerUnit;

        const Image* image = parts.image && parts.image->enabled() ? parts.image : nullptr;
        const Color tint = ControlTint(e);
        // A wheel takes the place of the image's shape; an enabled image then only lends its
        // colour and icon.
        if (const auto* wheel = parts.steeringWheel; wheel && wheel->enabled()) {
            Wheel(e, image ? Multiply(image->color, tint, e.alpha) : Multiply(options_.style.wheel, tint, e.alpha), e.alpha);
        } else if (image) {
            // This game has no image files: a button without a sprite gets the house style.
            const bool button = image->sprite.empty() && parts.button;
            const SpriteShape s = SpriteShapeOf(button ? "Round" : image->sprite, e.rect.size());
            const Color body = Multiply(image->color, tint, e.alpha);
            // Only solid, fairly opaque controls get a shadow: it would show through an outline or
            // a faint body.
            if ((parts.button || parts.pointerEvents) && s.outline == 0 && body.a > 0.3f) ControlDepth(e, s, body);
            Shape(e.rect.center(), e.rect.size() * 0.5f, s.cornerRadius, s.outline, body, math::Clamp01(image->fillAmount),
                  s.fadeRight);
        }
        if (image && !image->icon.empty()) Icon(e.rect, *image, tint, e.alpha);
        if (const auto* raw = parts.rawImage; raw && raw->enabled() && !raw->texture.empty())
            Quad(e.rect.min, e.rect.max, {0, 0}, {1, 1}, Vec4(0), Multiply({1, 1, 1, 1}, tint, e.alpha),
                 UiDrawKind::Texture, raw->texture);
        if (const auto* slider = parts.slider; slider && slider->enabled()) {
            // A bar without a handle is a gauge: it is never dimmed for taking no input.
            const bool usable = (slider->interactable && e.interactable) || !slider->showHandle;
            SliderParts(e.rect, slider->normalizedValue(), usable ? options_.style.tints.normal : options_.style.tints.nonInteractable,
                        e.alpha, slider->showHandle);
        }
        if (const auto* text = parts.text; text && text->enabled() && !text->text.empty() && text->fontSize > 0)
            Label(e.rect, *text, e.alpha);
    }

    // The single test for the sink, the tint and the missing shadow, so the three change together.
    // An element that takes no input is not pressed, whatever its parts say.
    bool Pressed(const UiElement& e) const {
        if (!e.interactable) return false;
        if (e.parts.pointerEvents && e.parts.pointerEvents->held()) return true;
        if (e.parts.steeringWheel && e.parts.steeringWheel->enabled() && e.parts.steeringWheel->held()) return true;
        // The callback is optional and is asked only about controls.
        return (e.parts.button || e.parts.pointerEvents || e.parts.steeringWheel) && options_.pressed &&
               options_.pressed(e.object);
    }

    // A solid control stands on a shadow, which it covers when pressed: depth that reads
    // over a bright sky and a dark street alike.
    void ControlDepth(const UiElement& e, const SpriteShape& s, const Color& body) {
        // Measured on the shorter side, so wide buttons do not stand higher: a depth of 0.05 on a
        // 200 by 60 control gives 3 units.
        const float depth = options_.style.controlDepth * std::min(e.rect.size().x, e.rect.size().y);
        if (depth <= 0 || Pressed(e)) return;
        const Color shadow{0, 0, 0, options_.style.controlShadow * body.a};
        Shape(e.rect.center() - Vec2(0, depth), e.rect.size() * 0.5f, s.cornerRadius, 0, shadow, 1);
    }

    void Icon(const UiRect& r, const Image& image, const Color& tint, float alpha) {
        const Glyph& g = atlas_.Icon(image.icon);
        // An unknown icon, or one the atlas had no room for, has size 0 and draws nothing.
        if (g.atlasSize.x <= 0 || image.iconScale <= 0) return;
        // In a 60 by 40 rectangle at scale 1 a unit is 20, so the shape's -1..1 square fills the
        // shorter side and the padding lies outside it.
        const float unit = 0.5f * std::min(r.size().x, r.size().y) * image.iconScale;  // one icon unit
        const Vec2 c = r.center();
        const Vec2 a(g.atlasPos), s(g.atlasSize);
        // The atlas counts rows downwards and quads go upwards, so the lower left corner takes the
        // bitmap's last row. Coordinates are in atlas pixels, which stay right when the image
        // grows.
        const Vec2 uv0{a.x, a.y + s.y}, uv1{a.x + s.x, a.y};
        const Color color = Multiply(image.iconColor, tint, alpha);
        if (image.iconShadow > 0) {
            // Grown, softened and a little lower.
            const Vec2 at = c - Vec2(0, unit * 0.06f);
            Quad(at + g.boxMin * unit, at + g.boxMax * unit, uv0, uv1, {0.16f, 0.12f, 0, 0},
                 {0, 0, 0, math::Clamp01(image.iconShadow) * color.a}, UiDrawKind::Text, {});
        }
        Quad(c + g.boxMin * unit, c + g.boxMax * unit, uv0, uv1, Vec4(0), color, UiDrawKind::Text, {});
    }

    // The first case that fits decides. Plain elements keep the normal tint; a button that is
    // switched off comes before the question of input; a disabled PointerEvents dims only an
    // element without a button.
    Color ControlTint(const UiElement& e) const {
        const ButtonTints& t = options_.style.tints;
        const Button* button = e.parts.button;
        const PointerEvents* pointer = e.parts.pointerEvents;
        if (!button && !pointer) return t.normal;
        if (button && !button->enabled()) return button->dimWhenOff ? t.disabled : t.normal;
        if (!button && !pointer->enabled()) return t.disabled;
        if (!e.interactable || (button && !button->interactable)) return t.nonInteractable;
        return Pressed(e) ? t.pressed : t.normal;
    }

    void Label(const UiRect& r, const Text& text, float alpha) {
        // Reused between labels, so its glyph buffer is kept. LayoutText refills it on each call.
        thread_local TextShape shape;
        LayoutText(atlas_, text.text, static_cast<float>(text.fontSize), text.alignment, r.min, r.max, shape, text.wrap);
        // Takes the element's alpha but not the control tint, so a label keeps its colour when its
        // button dims.
        const Color c = Multiply(text.color, {1, 1, 1, 1}, alpha);
        for (const PlacedGlyph& g : shape.glyphs) {
            const Vec2 a(g.atlasPos), s(g.atlasSize);
            Quad(g.min, g.max, {a.x, a.y + s.y}, {a.x + s.x, a.y}, Vec4(0), c, UiDrawKind::Text, {});
        }
    }

    void SliderParts(const UiRect& r, float t, const Color& tint, float alpha, bool handle) {
        const UiDrawStyle& st = options_.style;
        const Vec2 size = r.size();
        const float d = handle ? std::min(size.y, size.x) : 0.0f;  // handle diameter
        const float trackHalf = handle ? std::max(size.y * 0.16f, 2.0f) : size.y * 0.5f;
        const Vec2 c = r.center();
        // The handle's centre travels the width less one diameter, so the handle stays inside. At
        // 200 by 20 it runs from 10 to 190, and t = 0.5 puts it at 100. Without a handle d is 0
        // and the bar fills by t alone.
        const float handleX = r.min.x + d * 0.5f + t * std::max(size.x - d, 0.0f);
        Shape(c, {size.x * 0.5f, trackHalf}, trackHalf, 0, Multiply(st.sliderTrack, tint, alpha), 1);
        const float fill = size.x > 0 ? (handleX - r.min.x) / size.x : 0;
        // The same shape as the track, cut at the handle's centre, so the left end keeps its
        // rounding and the cut is hidden under the handle.
        Shape(c, {size.x * 0.5f, trackHalf}, trackHalf, 0, Multiply(st.sliderFill, tint, alpha), fill);
        if (!handle) return;
        const float h = d * 0.45f;
        // A slightly larger and lower disc, drawn first as the handle's shadow.
        Shape({handleX, c.y - d * 0.04f}, Vec2(h * 1.06f), h * 1.06f, 0, Multiply({0, 0, 0, 0.25f}, tint, alpha), 1);
        Shape({handleX, c.y}, Vec2(h), h, 0, Multiply(st.sliderHandle, tint, alpha), 1);
    }

    // Dark parts inside one light outline, on a shadow that stays below however the wheel
    // is turned; the top mark shows the turn.
    void Wheel(const UiElement& e, const Color& body, float alpha) {
        const UiDrawStyle& st = options_.style;
        const UiRect& r = e.rect;
        const Vec2 c = r.center();
        const float R = std::min(r.size().x, r.size().y) * 0.5f;
        // Proportions of the radius: at R = 100 the outline is 4.5 wide, the rim 19 and a spoke 17
        // across.
        const float edge = R * 0.045f, rim = R * 0.19f, spoke = R * 0.085f;
        struct Part {
            Vec2 centre, half;
            float radius, ring;  // ring: the width of a ring, 0 for a solid shape
        };
        // The rim, a bar across, a spoke from the middle to the lower rim, and the hub plate.
        const Part parts[] = {
            {c, Vec2(R - edge), R - edge, rim},
            {c, {R - edge - rim * 0.5f, spoke}, spoke, 0},
            {c + Vec2(0, -(R - rim) * 0.5f), {spoke, (R - rim) * 0.5f}, spoke, 0},
            {c, Vec2(R * 0.3f), R * 0.3f, 0},
        };
        // The body colour comes in with the element's alpha applied; the style's own colours do
        // not.
        const auto faded = [alpha](Color k) {
            k.a *= alpha;
            return k;
        };
        const bool held = Pressed(e);
        if (!held) {
            // Straight down on the screen, whatever the turn: the local offset that maps there.
            const Vec2 ax = e.toCanvas.axisX, ay = e.toCanvas.axisY;
            // 2 * R * length(ax) is the wheel's size in canvas units, so the shadow is as deep as
            // the controlDepth share asks at any scale.
            const Vec2 down = Vec2(0, -st.controlDepth * 2 * R * glm::length(ax));
            // Projecting on both axes undoes the turn, given that they are perpendicular. For a
            // quarter turn with ax = (0, 1) and ay = (-1, 0), down (0, -d) becomes the local
            // offset (-d, 0).
            const Vec2 local{glm::dot(down, ax) / glm::dot(ax, ax), glm::dot(down, ay) / std::max(glm::dot(ay, ay), 1e-6f)};
            const Color shadow{0, 0, 0, st.controlShadow * body.a};
            // Grown by the edge on each side. A ring's width grows by twice that, because its
            // inner border moves inwards as well.
            for (const Part& p : parts)
                Shape(p.centre + local, p.half + Vec2(edge), p.radius + edge, p.ring > 0 ? p.ring + 2 * edge : 0, shadow, 1);
        }
        // The outlines are all drawn before the bodies, which then cover them where parts meet,
        // leaving a single line around the joined form.
        const Color outline = faded(held ? st.wheelHeldOutline : st.wheelOutline);
        for (const Part& p : parts)
            Shape(p.centre, p.half + Vec2(edge), p.radius + edge, p.ring > 0 ? p.ring + 2 * edge : 0, outline, 1);
        for (const Part& p : parts) Shape(p.centre, p.half, p.radius, p.ring, body, 1);
        Shape(c, Vec2(R * 0.19f), R * 0.19f, 0, faded(st.wheelHub), 1);
        // Centred on the rim's width at the local top, so it turns with the wheel.
        Shape(c + Vec2(0, R - edge - rim * 0.5f), {R * 0.055f, rim * 0.5f}, R * 0.03f, 0, faded(st.wheelMark), 1);
    }

    // A shape centred at `c` with half size `half`, cut to `fill` of its width from the
    // left. The quad reaches a smoothing margin past the outline.
    void Shape(Vec2 c, Vec2 half, float radius, float outline, const Color& color, float fill, bool fadeRight = false) {
        // Nothing to see, so no quad and no batch. This also drops an empty slider fill.
        if (fill <= 0 || color.a <= 0 || half.x <= 0 || half.y <= 0) return;
        // An oversized radius ends as a capsule or a circle.
        radius = std::min(radius, std::min(half.x, half.y));
        const Vec2 lo = c - half - Vec2(margin_);
        Vec2 hi = c + half + Vec2(margin_);
        // Only the quad is cut; the coordinates passed below still describe the full shape, so the
        // cut is straight. With a half width of 50 and a fill of 0.25, the right edge lies 25 left
        // of the centre.
        if (fill < 1) hi.x = c.x - half.x + 2 * half.x * fill;
        // Taken before Quad appends, to find the new vertices again for the fade.
        const size_t first = out_.vertices.size();
        Quad(lo, hi, lo - c, hi - c, {half.x, half.y, radius, outline}, color, UiDrawKind::Shape, {});
        if (fadeRight) out_.vertices[first + 1].color[3] = out_.vertices[first + 3].color[3] = 0;  // the right corners
    }

    void Quad(Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, const Vec4& shape, const Color& color, UiDrawKind kind,
              const std::string& texture) {
        // A batch belongs to one canvas and one texture. The first test also keeps back() off an
        // empty list. Shapes, icons and text pass the same texture value and so share batches; the
        // vertex's kind tells them apart.
        if (out_.batches.size() == out_.canvases.back().firstBatch || out_.batches.back().texture != texture)
            out_.batches.push_back({texture, out_.quadCount(), 0});
        ++out_.batches.back().quadCount;
        const size_t first = out_.vertices.size();
        out_.vertices.resize(first + 4);
        // Taken after the resize, which may move the vertices.
        UiVertex* v = &out_.vertices[first];
        // Corners in the order the index pattern (0 1 2, 2 1 3) expects.
        v[0].position = xf_->Apply(p0);
        v[0].uv = uv0;
        v[1].position = xf_->Apply({p1.x, p0.y});
        v[1].uv = {uv1.x, uv0.y};
        v[2].position = xf_->Apply({p0.x, p1.y});
        v[2].uv = {uv0.x, uv1.y};
        v[3].position = xf_->Apply(p1);
        v[3].uv = uv1;
        const uint8_t rgba[4] = {Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)};
        for (int i = 0; i < 4; ++i) {
            v[i].shape = shape;
            std::memcpy(v[i].color, rgba, 4);
            v[i].kind = static_cast<float>(kind);
        }
    }

    GlyphAtlas& atlas_;
    const UiDrawOptions& options_;
    UiDrawList& out_;
    // Points to xfPressed_ once Element has run; Quad reads it for each corner.
    const UiTransform2D* xf_ = nullptr;
    UiTransform2D xfPressed_;
    std::vector<UiTransform2D> press_;  // per element of the canvas: the sink of pressed controls above
    float margin_ = 1;
    bool worldSpace_ = false;
};

}  // namespace

// Replaces what the list held. Building may add glyphs to the atlas, so its changed rows must
// reach the texture after this call and before the list is drawn.
void BuildDrawList(const UiLayout& layout, GlyphAtlas& atlas, const UiDrawOptions& options, UiDrawList& out) {
    out.Clear();
    Builder b(atlas, options, out);
    for (int i = 0; i < static_cast<int>(layout.canvases().size()); ++i) b.Canvas(layout, i);
}

}  // namespace eng
