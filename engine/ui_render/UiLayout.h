#pragma once
// Where every interface element is. Each Canvas that has no canvas above it is a root:
// a screen canvas covers the window, in units of a 1280 x 720 reference scaled by the
// smaller of width / 1280 and height / 720. That keeps the whole reference area on
// screen at any aspect, and on phones wider than 16:9 (the common case) it is the same
// as matching the height: buttons as tall as the screen allows, extra width on the
// sides. A world canvas is a flat panel on its object's local x/y plane, the size of its
// RectTransform (units become metres through the object's scale).
//
// Below a canvas each element takes its rectangle from its RectTransform and the parent's
// rectangle (anchors, pivot, anchoredPosition, sizeDelta); an object without one fills
// its parent. The object's local rotation about z and local x/y scale turn and scale it
// around its pivot, children included. Transform positions are not used: anchoredPosition
// places an element.
//
// Screen points here are drawable pixels from the bottom left, y up.
#include "engine/math/Math.h"

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace eng {

class Button;
class Canvas;
class Image;
class Object;
class PointerEvents;
class RawImage;
class Slider;
class SteeringWheel;
class Text;
class TouchPad;
class World;

// p -> origin + axisX * p.x + axisY * p.y
struct UiTransform2D {
    Vec2 axisX{1, 0}, axisY{0, 1}, origin{0, 0};

    Vec2 Apply(const Vec2& p) const { return origin + axisX * p.x + axisY * p.y; }
    UiTransform2D operator*(const UiTransform2D& inner) const {
        return {axisX * inner.axisX.x + axisY * inner.axisX.y, axisX * inner.axisY.x + axisY * inner.axisY.y,
                Apply(inner.origin)};
    }
    // False when the transform is degenerate (a zero scale).
    bool Inverse(const Vec2& p, Vec2& local) const;
};

struct UiRect {
    Vec2 min{0}, max{0};
    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    bool Contains(const Vec2& p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// The interface components on an element's object, found once per layout (enabled or
// not: users check).
struct UiParts {
    Image* image = nullptr;
    RawImage* rawImage = nullptr;
    Text* text = nullptr;
    Button* button = nullptr;
    PointerEvents* pointerEvents = nullptr;
    Slider* slider = nullptr;
    SteeringWheel* steeringWheel = nullptr;
    TouchPad* touchPad = nullptr;
};

struct UiElement {
    Object* object = nullptr;
    UiParts parts;
    int parent = -1;  // element index, -1 for a canvas root
    int canvas = 0;   // index into UiLayout::canvases()
    UiRect rect;      // in the element's own units, the pivot at 0
    UiTransform2D toCanvas;  // own units -> screen pixels (screen canvas) or canvas plane units (world)
    float alpha = 1;         // canvas groups multiplied down
    bool interactable = true;
    bool blocksRaycasts = true;
};

struct UiCanvas {
    Object* object = nullptr;  // the one with the Canvas
    bool worldSpace = false;
    bool overWorld = false;
    float scale = 1;  // screen pixels per unit (screen canvases)
    int firstElement = 0, elementCount = 0;  // the root first, then depth first
};

class UiLayout {
public:
    static constexpr float kReferenceWidth = 1280;
    static constexpr float kReferenceHeight = 720;
    // Screen pixels per reference unit for a screen of this size, times the interface scale.
    static float ScreenScale(glm::ivec2 screenPixels);
    // The player's interface size for every screen canvas (1 = as designed); kept within
    // 0.5..2. A larger scale leaves fewer units on the screen: the layout of each canvas
    // has to stand that (anchored to the edges, or shrinking to fit, see FitInParent).
    static void SetInterfaceScale(float scale);
    // Screen pixels per unit on this canvas: ScreenScale, cut back where the canvas asks
    // for more room (Canvas::minUnits), never below the scale without the interface scale.
    static float CanvasScale(const Canvas& canvas, glm::ivec2 screenPixels);
    static float InterfaceScale() { return interfaceScale_; }

    // Lays out every active canvas of the world. Screen canvases come in drawing order
    // (sortingOrder, then the order of the world's roots); world canvases after them.
    void Build(const World& world, glm::ivec2 screenPixels);

    const std::vector<UiCanvas>& canvases() const { return canvases_; }
    const std::vector<UiElement>& elements() const { return elements_; }
    const UiElement* Find(const Object* o) const;
    // The axis-aligned bounds of an element of a screen canvas, in screen pixels; none for
    // objects not laid out (inactive, outside a canvas) and for world canvases.
    std::optional<UiRect> RectOnScreen(const Object* o) const;

private:
    void AddTree(Object* o, int parent, int canvas, float alpha, bool interactable, bool blocks);

    static inline float interfaceScale_ = 1;
    glm::ivec2 screen_{0};
    std::vector<UiCanvas> canvases_;
    std::vector<UiElement> elements_;
    std::unordered_map<const Object*, int> index_;
    size_t indexHint_ = 0;
};

// The same as UiLayout::RectOnScreen, working out only `o` and the elements above it.
std::optional<UiRect> RectOnScreen(const Object* o, glm::ivec2 screenPixels);

}  // namespace eng
