/*
 * Looks the name up in a small table and scales the matching row's fractions by the rectangle's
 * short side, so corner radius and line width follow the image's size up to an optional cap.
 */
#include "engine/ui_render/UiSprite.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <set>
#include <string>

namespace eng {

namespace {

struct Named {
    std::string_view name;
    float radiusFraction;  // of the short side
    float radiusCap;       // units; 0: none
    float outlineFraction;
    float outlineCap;  // units; 0: none
    bool fadeRight = false;
};

constexpr Named kSprites[] = {
    {"Rect", 0, 0, 0, 0},           {"Square", 0, 0, 0, 0},         {"Round", 0.2f, 24, 0, 0},
    {"RoundedRect", 0.2f, 24, 0, 0}, {"RoundSmall", 0.1f, 12, 0, 0}, {"Pill", 0.5f, 0, 0, 0},
    {"Capsule", 0.5f, 0, 0, 0},      {"Circle", 0.5f, 0, 0, 0},      {"Knob", 0.5f, 0, 0, 0},
    {"Ring", 0.5f, 0, 0.12f, 0},     {"RoundOutline", 0.2f, 24, 0.05f, 4}, {"Frame", 0.2f, 24, 0.05f, 4},
    {"FadeRight", 0, 0, 0, 0, true},
};

}  // namespace

SpriteShape SpriteShapeOf(std::string_view name, Vec2 size) {
    // Returns before the table search, so an image without a sprite name is never warned about.
    if (name.empty()) return {};
    const float shortSide = std::max(0.0f, std::min(std::abs(size.x), std::abs(size.y)));
    for (const Named& n : kSprites)
        if (n.name == name) {
            // A 300 x 50 "Round" gets 0.2 * 50 = 10 units; at 300 x 200 the 40 is cut to 24.
            float r = shortSide * n.radiusFraction;
            float line = shortSide * n.outlineFraction;
            if (n.radiusCap > 0) r = std::min(r, n.radiusCap);
            if (n.outlineCap > 0) line = std::min(line, n.outlineCap);
            return {r, line, n.fadeRight};
        }
    static std::set<std::string, std::less<>> warned;
    // insert reports true only when the name is new, so later calls stay silent.
    if (warned.insert(std::string(name)).second)
        LogWarning("interface: unknown sprite \"" + std::string(name) + "\" drawn as a rectangle");
    return {};
}

}  // namespace eng
