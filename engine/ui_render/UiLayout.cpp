/*
 * Turns a world's active canvases into one flat array of elements, parents ahead of their
 * children, each with a rectangle in its own units and a transform out to its canvas. Build
 * gathers the root canvases, puts them in drawing order and walks their trees through AddTree,
 * which sorts an object's components, places it against its parent and passes group alpha and
 * flags down. The free RectOnScreen repeats the placement for a single chain of parents and needs
 * no earlier Build. The interface scale is static, so a change reaches all layouts at their next
 * Build.
 */
#include "engine/ui_render/UiLayout.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SteeringWheel.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchPad.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace eng {

namespace {

// The rectangle is in the element's own units; toParent takes those to the parent's units, or for
// a root to screen pixels or panel units.
struct Placement {
    UiRect rect;
    UiTransform2D toParent;
};

constexpr Vec2 kDefaultWorldCanvasSize{100, 100};

// An element inside its parent's rectangle.
Placement Place(const Object& o, const RectTransform* rt, const UiRect& parent) {
    Vec2 size = parent.size(), pivot{0.5f, 0.5f}, pivotAt = parent.center();
    float fit = 1;
    if (rt) {
        // Anchors are fractions of the parent's rectangle and sizeDelta is added to the span
        // between them. With a parent from -100 to 100, anchors 0 and 1 and a sizeDelta of -20,
        // the width is 180; a pivot of 0.5 then sits at 0 plus anchoredPosition.
        const Vec2 aMin = parent.min + parent.size() * rt->anchorMin;
        const Vec2 aMax = parent.min + parent.size() * rt->anchorMax;
        pivot = rt->pivot;
        size = aMax - aMin + rt->sizeDelta;
        pivotAt = aMin + (aMax - aMin) * pivot + rt->anchoredPosition;
        // A negative fitMargin turns fitting off, and fitting only shrinks. A 720 x 200 element in
        // a 400 x 300 parent with margin 20 has room for 360 x 260, so fit is 0.5. It goes into
        // the axes, not the rectangle, so children shrink along with it.
        if (rt->fitMargin >= 0 && size.x > 0 && size.y > 0) {
            const Vec2 room = glm::max(parent.size() - 2 * rt->fitMargin, Vec2(1));
            fit = std::min({1.0f, room.x / size.x, room.y / size.y});
        }
    }
    Placement p;
    // The pivot becomes 0, so turning and scaling happen around it: width 100 with pivot 0.25 runs
    // from -25 to 75.
    p.rect = {-size * pivot, size * (Vec2(1) - pivot)};
    // The turned and scaled axes as seen face on: a turn about z, or the flattened look
    // of a tilt, as a panel flip tween would show it.
    const Transform& t = o.transform();
    const Vec3 s = t.localScale();
    const Vec3 ax = t.localRotation() * Vec3(1, 0, 0);
    const Vec3 ay = t.localRotation() * Vec3(0, 1, 0);
    p.toParent = {Vec2(ax) * s.x * fit, Vec2(ay) * s.y * fit, pivotAt};
    return p;
}

// A canvas root: the whole screen in reference units, or a world panel of its own size.
Placement PlaceRoot(const Object& o, bool worldSpace, glm::ivec2 screen) {
    Placement p;
    if (!worldSpace) {
        const Canvas* canvas = o.GetComponent<Canvas>();
        const float s = canvas ? UiLayout::CanvasScale(*canvas, screen) : UiLayout::ScreenScale(screen);
        // Dividing by the scale gives the screen in canvas units: 1920 x 1080 at scale 1.5 is 1280
        // x 720, with 0 at the bottom left rather than at a pivot.
        p.rect = {Vec2(0), Vec2(static_cast<float>(screen.x), static_cast<float>(screen.y)) / s};
        p.toParent = {{s, 0}, {0, s}, {0, 0}};
        return p;
    }
    Vec2 size = kDefaultWorldCanvasSize, pivot{0.5f, 0.5f};
    if (const auto* rt = o.GetComponent<RectTransform>()) {
        size = rt->sizeDelta;
        pivot = rt->pivot;
    }
    // toParent stays the identity, so a world panel's elements end in its own plane units; the
    // object's matrix is left to whoever draws it.
    p.rect = {-size * pivot, size * (Vec2(1) - pivot)};
    return p;
}

// All four corners are needed, since after a turn or a negative scale any of them can be the
// outermost.
UiRect Bounds(const UiTransform2D& t, const UiRect& r) {
    const Vec2 corners[] = {t.Apply(r.min), t.Apply({r.max.x, r.min.y}), t.Apply({r.min.x, r.max.y}), t.Apply(r.max)};
    UiRect b{corners[0], corners[0]};
    for (const Vec2& c : corners) {
        b.min = glm::min(b.min, c);
        b.max = glm::max(b.max, c);
    }
    return b;
}

// The topmost canvas at or above `o`: the root of the interface it belongs to.
const Canvas* RootCanvasOf(const Object* o) {
    const Canvas* root = nullptr;
    for (; o; o = o->parent())
        if (const auto* c = o->GetComponent<Canvas>()) root = c;
    return root;
}

// True means the component is of exactly this type, even if the slot was already filled: the first
// one wins and a duplicate is dropped.
template <class T>
bool Take(Component* c, T*& slot) {
    if (typeid(*c) != typeid(T)) return false;
    if (!slot) slot = static_cast<T*>(c);
    return true;
}

template <class T>
bool Cast(Component* c, T*& slot) {
    T* t = dynamic_cast<T*>(c);
    if (t && !slot) slot = t;
    return t != nullptr;
}

// One look at each component: an exact type match is cheap, a cast is tried only for
// other types (which may derive from an interface one). Enabled canvas groups fold into
// the element.
void Classify(const Object& o, UiElement& e, const RectTransform*& rt) {
    RectTransform* rect = nullptr;
    CanvasGroup* group = nullptr;
    UiParts& p = e.parts;
    for (const auto& owned : o.components()) {
        Component* c = owned.get();
        if (c->destroyPendingFlag()) continue;
        // Cleared for each component, or a group found earlier would be multiplied in again. Two
        // groups of alpha 0.5 give 0.25.
        group = nullptr;
        const bool known = Take(c, group) || Take(c, rect) || Take(c, p.image) || Take(c, p.text) || Take(c, p.button) ||
                           Take(c, p.pointerEvents) || Take(c, p.rawImage) || Take(c, p.slider) ||
                           Take(c, p.steeringWheel) || Take(c, p.touchPad);
        if (!known)
            Cast(c, group) || Cast(c, rect) || Cast(c, p.image) || Cast(c, p.text) || Cast(c, p.button) ||
                Cast(c, p.pointerEvents) || Cast(c, p.rawImage) || Cast(c, p.slider) || Cast(c, p.steeringWheel) ||
                Cast(c, p.touchPad);
        if (group && group->enabled()) {  // groups stack, each one counts
            e.alpha *= group->alpha;
            e.interactable = e.interactable && group->interactable;
            e.blocksRaycasts = e.blocksRaycasts && group->blocksRaycasts;
        }
    }
    rt = rect;
}

void CollectRootCanvases(Object* o, std::vector<Canvas*>& out) {
    if (!o->activeInHierarchy()) return;
    if (auto* c = o->GetComponent<Canvas>()) {
        // A disabled canvas ends the search as well, so nothing beneath it is laid out, nested
        // canvases included.
        if (c->enabled()) out.push_back(c);
        return;  // canvases below belong to this one's tree
    }
    for (Object* ch : o->children()) CollectRootCanvases(ch, out);
}

}  // namespace

bool UiTransform2D::Inverse(const Vec2& p, Vec2& local) const {
    const float det = axisX.x * axisY.y - axisY.x * axisX.y;
    // Without an inverse, local is left untouched. Otherwise this is Cramer's rule: axes (2,0) and
    // (0,2) with origin (10,0) take (14,6) back to (2,3).
    if (std::abs(det) < 1e-12f) return false;
    const Vec2 d = p - origin;
    local = {(d.x * axisY.y - axisY.x * d.y) / det, (axisX.x * d.y - d.x * axisX.y) / det};
    return true;
}

float UiLayout::ScreenScale(glm::ivec2 screen) {
    if (screen.x <= 0 || screen.y <= 0) return 1;
    return interfaceScale_ *
           std::min(static_cast<float>(screen.x) / kReferenceWidth, static_cast<float>(screen.y) / kReferenceHeight);
}

float UiLayout::CanvasScale(const Canvas& canvas, glm::ivec2 screen) {
    const float s = ScreenScale(screen);
    if (screen.x <= 0 || screen.y <= 0) return s;
    const Vec2 need = canvas.minUnits;
    const float room = std::min(need.x > 0 ? static_cast<float>(screen.x) / need.x : s,
                                need.y > 0 ? static_cast<float>(screen.y) / need.y : s);
    const float unscaled = s / interfaceScale_;
    // On 1280 x 720 with interface scale 2, s is 2 and unscaled 1. A minUnits.x of 960 cuts it to
    // 1.33; 1600 would ask for 0.8 but stops at 1. An interface scale below 1 is not cut further.
    return std::max(std::min(s, room), std::min(s, unscaled));
}

// NaN would pass through clamp, so non-finite values are replaced first. The lower bound also
// keeps CanvasScale's division away from zero.
void UiLayout::SetInterfaceScale(float scale) { interfaceScale_ = std::isfinite(scale) ? std::clamp(scale, 0.5f, 2.0f) : 1.0f; }

void UiLayout::Build(const World& world, glm::ivec2 screenPixels) {
    screen_ = screenPixels;
    canvases_.clear();
    elements_.clear();
    index_.clear();
    index_.reserve(indexHint_);
    std::vector<Canvas*> roots;
    for (Object* r : world.roots()) CollectRootCanvases(r, roots);
    // Screen canvases must come first, because the sort below covers only the span before the
    // first world canvas.
    std::stable_partition(roots.begin(), roots.end(), [](const Canvas* c) { return !c->worldSpace; });
    const auto firstWorld = std::find_if(roots.begin(), roots.end(), [](const Canvas* c) { return c->worldSpace; });
    std::stable_sort(roots.begin(), firstWorld, [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });

    for (Canvas* c : roots) {
        UiCanvas view;
        view.object = c->object();
        view.worldSpace = c->worldSpace;
        view.overWorld = c->worldSpace && c->overWorld;
        view.scale = c->worldSpace ? 1.0f : CanvasScale(*c, screenPixels);
        view.firstElement = static_cast<int>(elements_.size());
        canvases_.push_back(view);
        // A root canvas may hang under objects with canvas groups, which AddTree does not visit,
        // so their combined effect is its starting value.
        const Object* above = view.object->parent();
        AddTree(view.object, -1, static_cast<int>(canvases_.size()) - 1, above ? CanvasGroup::AlphaAt(above) : 1.0f,
                !above || CanvasGroup::InteractableAt(above), !above || CanvasGroup::BlocksRaycastsAt(above));
        canvases_.back().elementCount = static_cast<int>(elements_.size()) - view.firstElement;
    }
    indexHint_ = elements_.size();
}

void UiLayout::AddTree(Object* o, int parent, int canvas, float alpha, bool interactable, bool blocks) {
    UiElement e;
    e.object = o;
    e.parent = parent;
    e.canvas = canvas;
    e.alpha = alpha;
    e.interactable = interactable;
    e.blocksRaycasts = blocks;
    const RectTransform* rt = nullptr;
    Classify(*o, e, rt);
    if (parent < 0) {
        const Placement p = PlaceRoot(*o, canvases_[canvas].worldSpace, screen_);
        e.rect = p.rect;
        e.toCanvas = p.toParent;
    } else {
        // This reference must not be used after the push_back below, which can move the array;
        // children therefore get an index.
        const UiElement& up = elements_[parent];
        const Placement p = Place(*o, rt, up.rect);
        e.rect = p.rect;
        e.toCanvas = up.toCanvas * p.toParent;
    }
    const int self = static_cast<int>(elements_.size());
    elements_.push_back(e);
    index_[o] = self;
    // Recursing before the next sibling keeps a canvas's elements contiguous, which firstElement
    // and elementCount rely on.
    for (Object* ch : o->children())
        if (ch->activeInHierarchy()) AddTree(ch, self, canvas, e.alpha, e.interactable, e.blocksRaycasts);
}

// The pointer holds until the next Build, which clears the array.
const UiElement* UiLayout::Find(const Object* o) const {
    auto it = index_.find(o);
    return it == index_.end() ? nullptr : &elements_[it->second];
}

std::optional<UiRect> UiLayout::RectOnScreen(const Object* o) const {
    const UiElement* e = Find(o);
    if (!e || canvases_[e->canvas].worldSpace) return std::nullopt;
    return Bounds(e->toCanvas, e->rect);
}

std::optional<UiRect> RectOnScreen(const Object* o, glm::ivec2 screenPixels) {
    if (!o || !o->activeInHierarchy()) return std::nullopt;
    const Canvas* root = RootCanvasOf(o);
    // Only the root canvas's enabled flag counts, as in Build, where a nested canvas is an
    // ordinary element.
    if (!root || !root->enabled() || root->worldSpace) return std::nullopt;
    std::vector<const Object*> chain;
    for (const Object* p = o; p != root->object(); p = p->parent()) chain.push_back(p);
    Placement at = PlaceRoot(*root->object(), false, screenPixels);
    UiTransform2D toScreen = at.toParent;
    // Walked from the root down, as each placement needs its parent's rectangle. For the root
    // itself the chain is empty and the result is the whole screen.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Placement p = Place(**it, (*it)->GetComponent<RectTransform>(), at.rect);
        toScreen = toScreen * p.toParent;
        at.rect = p.rect;
    }
    return Bounds(toScreen, at.rect);
}

}  // namespace eng
