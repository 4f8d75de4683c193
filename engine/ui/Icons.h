#pragma once
// Interface icons as vector shapes: no image files. An icon is a list of primitives in a
// square from -1 to 1 (y up), each added to the shape or cut out of what came before it.
// Its exact signed distance lets the interface rasterise it once as a distance field and
// draw it crisp at any size. Icons are registered by name; an Image shows one through its
// `icon` field.
//
//   IconShape().Box({0, 0}, {0.8f, 0.5f}, 0.15f)       // a rounded box
//       .Cut().Polygon({{-0.2f, 0.3f}, {-0.2f, -0.3f}, {0.35f, 0}})  // minus a triangle
#include "engine/math/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace eng {

class IconShape {
public:
    // The primitives that follow are added (the default) or cut out.
    IconShape& Add();
    IconShape& Cut();

    IconShape& Circle(Vec2 centre, float radius);
    // A box of half size `half`, corners rounded by `radius`, turned by `degrees`
    // (counter-clockwise).
    IconShape& Box(Vec2 centre, Vec2 half, float radius = 0, float degrees = 0);
    // A stroke from a to b with round ends.
    IconShape& Segment(Vec2 a, Vec2 b, float halfWidth);
    // Several strokes through the points, joints rounded.
    IconShape& Path(const std::vector<Vec2>& points, float halfWidth);
    // A simple polygon, its edges grown by `radius` (rounded corners).
    IconShape& Polygon(std::vector<Vec2> points, float radius = 0);
    // A stroke along a circle from `fromDegrees` counter-clockwise to `toDegrees` (0 is
    // +x), round ends; a full turn is a ring.
    IconShape& Arc(Vec2 centre, float radius, float halfWidth, float fromDegrees = 0, float toDegrees = 360);

    // Negative inside, in icon units.
    float Distance(Vec2 p) const;
    bool empty() const { return parts_.empty(); }

private:
    enum class Kind { Circle, Box, Segment, Polygon, Arc };
    struct Part {
        Kind kind;
        bool cut;
        Vec2 a{0}, b{0};  // centre / half size, or segment ends, or arc centre / (from, to) in radians
        float r = 0, w = 0;  // radius, half width (arc) or box turn (radians)
        std::vector<Vec2> points;
    };
    static float PartDistance(const Part& part, Vec2 p);

    std::vector<Part> parts_;
    bool cut_ = false;
};

// The registry of named icons. Registering a name again replaces it.
void RegisterIcon(std::string name, IconShape shape);
// Null for names not registered.
const IconShape* FindIcon(std::string_view name);
std::vector<std::string> IconNames();

}  // namespace eng
