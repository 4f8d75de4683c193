/*
 * Draws the game's icons in code, as shapes built from a few primitives and registered under a
 * name. Parts are chained on an IconShape in order: after Cut the following parts are carved out
 * of what is already there, and Add switches back to filling. Coordinates are centred on 0 and
 * stay roughly within -1 to 1, with y pointing up and angles in degrees, anticlockwise from the
 * right. Small helpers build the shapes that are mirrored, reused or worked out by a loop.
 * RegisterGameIcons runs the whole list once.
 */
#include "game/ui/GameIcons.h"

#include "engine/ui/Icons.h"

#include <cmath>

namespace {

using eng::IconShape;
using eng::Vec2;

// A wooden crate: a frame, its boards and one diagonal brace.
IconShape& Crate(IconShape& s, Vec2 c, float h) {
    // Box sizes are half extents. With h = 0.82 the outer edge lies at 0.82 and the hole at about
    // 0.59, which leaves a frame about 0.23 wide.
    s.Box(c, Vec2(h), h * 0.12f)
        .Cut()
        .Box(c, Vec2(h * 0.72f), h * 0.04f)
        .Add()
        .Segment(c + Vec2(-h * 0.62f, -h * 0.62f), c + Vec2(h * 0.62f, h * 0.62f), h * 0.13f);
    // The shape is handed back in Add mode, so a caller that wants to carve into the crate has to
    // call Cut first.
    return s;
}

// Draws into the caller's shape and returns it for chaining. Two circles make the lobes, and a
// square turned by 45 degrees makes the point: with k = 1 its lower corner is at -0.05 - 0.42 *
// 1.414, about -0.64, before rounding.
IconShape& Heart(IconShape& s, Vec2 c, float k) {
    return s.Circle(c + Vec2(-0.3f, 0.22f) * k, 0.42f * k)
        .Circle(c + Vec2(0.3f, 0.22f) * k, 0.42f * k)
        .Box(c + Vec2(0, -0.05f) * k, Vec2(0.42f * k), 0.06f * k, 45);
}

// The half circle and two straight legs form the shackle. The legs run down to -0.1 while the
// body's top edge is at -0.38 + 0.48 = 0.1, so they overlap by 0.2 and no gap shows. The keyhole
// comes last because Cut only works on parts already drawn.
IconShape Padlock(Vec2 c, float k) {
    IconShape s;
    s.Arc(c + Vec2(0, 0.2f) * k, 0.36f * k, 0.11f * k, 0, 180)
        .Segment(c + Vec2(-0.36f, 0.2f) * k, c + Vec2(-0.36f, -0.1f) * k, 0.11f * k)
        .Segment(c + Vec2(0.36f, 0.2f) * k, c + Vec2(0.36f, -0.1f) * k, 0.11f * k)
        .Box(c + Vec2(0, -0.38f) * k, Vec2(0.62f, 0.48f) * k, 0.12f * k)
        .Cut()
        .Circle(c + Vec2(0, -0.3f) * k, 0.13f * k)
        .Segment(c + Vec2(0, -0.3f) * k, c + Vec2(0, -0.58f) * k, 0.06f * k);
    return s;
}

// dir is 1 or -1 and mirrors the x coordinates: 1 puts the tip at 0.4 on the right, -1 at 0.4 on
// the left.
IconShape Chevron(float dir) {
    IconShape s;
    s.Path({{-0.25f * dir, 0.7f}, {0.4f * dir, 0}, {-0.25f * dir, -0.7f}}, 0.16f);
    return s;
}

// Mirrored by dir like Chevron, but filled. Mirroring also reverses the order of the corners,
// anticlockwise for 1 and clockwise for -1, so Polygon is given both windings.
IconShape Triangle(float dir) {
    IconShape s;
    s.Polygon({{0.62f * dir, 0}, {-0.42f * dir, 0.7f}, {-0.42f * dir, -0.7f}}, 0.12f);
    return s;
}

IconShape Gear() {
    IconShape s;
    s.Circle({0, 0}, 0.62f);
    for (int i = 0; i < 8; ++i) {
        // The angle is kept in degrees for the box's own turn and converted to radians for cos and
        // sin. For i = 2 it is 90, which centres the tooth at (0, 0.74).
        const float a = static_cast<float>(i) * 45.0f;
        const float r = a * eng::math::kDeg2Rad;
        // The tooth's longer half extent, 0.2, lies along the radius, so it reaches from 0.54 to
        // 0.94 and its root is buried in the disc of radius 0.62.
        s.Box({0.74f * std::cos(r), 0.74f * std::sin(r)}, {0.2f, 0.15f}, 0.05f, a);
    }
    // The hub hole has to follow the disc; carved earlier, it would be filled in again.
    s.Cut().Circle({0, 0}, 0.26f);
    return s;
}

IconShape Speedometer() {
    IconShape s;
    // The dial sweeps 220 degrees, from just below the right side over the top to just below the
    // left, which leaves the bottom open. The needle, the hub and two scale marks follow.
    s.Arc({0, -0.2f}, 0.72f, 0.12f, -20, 200)
        .Segment({0, -0.2f}, {0.4f, 0.3f}, 0.09f)
        .Circle({0, -0.2f}, 0.16f)
        .Segment({-0.5f, 0.18f}, {-0.38f, 0.1f}, 0.05f)
        .Segment({0, 0.38f}, {0, 0.25f}, 0.05f);
    return s;
}

void RegisterAll() {
    using eng::RegisterIcon;
    // Driving controls.
    RegisterIcon("gas", IconShape()
                            .Box({0, 0.05f}, {0.42f, 0.82f}, 0.22f)
                            .Cut()
                            .Box({0, 0.48f}, {0.25f, 0.055f}, 0.05f)
                            .Box({0, 0.18f}, {0.25f, 0.055f}, 0.05f)
                            .Box({0, -0.12f}, {0.25f, 0.055f}, 0.05f)
                            .Box({0, -0.42f}, {0.25f, 0.055f}, 0.05f));
    // The three slots are 0.24 apart and are all carved by the single Cut, which holds until the
    // chain ends.
    RegisterIcon("brake", IconShape()
                              .Box({0, 0}, {0.82f, 0.5f}, 0.24f)
                              .Cut()
                              .Box({0, 0.22f}, {0.58f, 0.055f}, 0.05f)
                              .Box({0, -0.02f}, {0.58f, 0.055f}, 0.05f)
                              .Box({0, -0.26f}, {0.58f, 0.055f}, 0.05f));
    RegisterIcon("left", Triangle(-1));
    RegisterIcon("right", Triangle(1));
    // The handbrake lamp: (!) in a ring.
    RegisterIcon("handbrake", IconShape()
                                  .Arc({0, 0}, 0.55f, 0.09f)
                                  .Arc({0, 0}, 0.84f, 0.08f, 125, 235)
                                  .Arc({0, 0}, 0.84f, 0.08f, -55, 55)
                                  .Segment({0, 0.3f}, {0, -0.04f}, 0.1f)
                                  .Circle({0, -0.28f}, 0.1f));
    // The lens takes both modes: a hole of radius 0.38 is carved, then a disc of 0.24 is filled
    // back in, leaving an empty ring 0.14 wide.
    RegisterIcon("camera", IconShape()
                               .Box({0, -0.12f}, {0.85f, 0.55f}, 0.16f)
                               .Box({-0.28f, 0.46f}, {0.26f, 0.14f}, 0.06f)
                               .Cut()
                               .Circle({0, -0.12f}, 0.38f)
                               .Add()
                               .Circle({0, -0.12f}, 0.24f));
    // High beam: a lamp with its rays.
    RegisterIcon("lights", IconShape()
                               .Circle({0.12f, 0}, 0.56f)
                               .Cut()
                               .Box({-0.6f, 0}, {0.6f, 1}, 0)
                               .Add()
                               .Segment({-0.85f, 0.38f}, {-0.22f, 0.38f}, 0.08f)
                               .Segment({-0.85f, 0}, {-0.22f, 0}, 0.08f)
                               .Segment({-0.85f, -0.38f}, {-0.22f, -0.38f}, 0.08f));
    // Three slanted panels with gaps of 0.1 between them. Facing edges share their heights, such
    // as -0.46 and 0.88 at the first gap, and the slant alternates, so the panels read as one
    // folded sheet.
    RegisterIcon("map", IconShape()
                            .Polygon({{-0.88f, -0.62f}, {-0.88f, 0.72f}, {-0.36f, 0.88f}, {-0.36f, -0.46f}}, 0.04f)
                            .Polygon({{-0.26f, -0.46f}, {-0.26f, 0.88f}, {0.26f, 0.72f}, {0.26f, -0.62f}}, 0.04f)
                            .Polygon({{0.36f, -0.62f}, {0.36f, 0.72f}, {0.88f, 0.88f}, {0.88f, -0.46f}}, 0.04f));
    RegisterIcon("pause", IconShape().Box({-0.3f, 0}, {0.15f, 0.62f}, 0.06f).Box({0.3f, 0}, {0.15f, 0.62f}, 0.06f));
    RegisterIcon("steering", IconShape()
                                 .Arc({0, 0}, 0.74f, 0.13f)
                                 .Circle({0, 0}, 0.2f)
                                 .Segment({-0.7f, 0.05f}, {0.7f, 0.05f}, 0.1f)
                                 .Segment({0, 0}, {0, -0.7f}, 0.1f));

    // Readouts.
    RegisterIcon("speed", Speedometer());
    // Add is needed after the window, or the hose would be carved as well. The hose starts at x =
    // 0.22, the right edge of the pump: -0.22 + 0.44.
    RegisterIcon("fuel", IconShape()
                             .Box({-0.22f, -0.02f}, {0.44f, 0.74f}, 0.1f)
                             .Box({-0.22f, -0.8f}, {0.58f, 0.1f}, 0.04f)
                             .Cut()
                             .Box({-0.22f, 0.36f}, {0.27f, 0.2f}, 0.05f)
                             .Add()
                             .Path({{0.22f, 0.5f}, {0.6f, 0.22f}, {0.6f, -0.42f}}, 0.07f)
                             .Circle({0.6f, -0.44f}, 0.1f));
    // Heart takes a non-const reference, which can't bind to a temporary, so the shape needs a
    // named variable.
    IconShape health;
    RegisterIcon("health", Heart(health, {0, 0}, 1));
    IconShape cargo;
    RegisterIcon("cargo", Crate(cargo, {0, 0}, 0.82f));
    // Fragile: a glass with a crack.
    RegisterIcon("cargo_health", IconShape()
                                     .Circle({0, 0.3f}, 0.5f)
                                     .Cut()
                                     .Box({0, 1.1f}, {1, 0.42f})
                                     .Path({{0.06f, 0.68f}, {-0.1f, 0.42f}, {0.1f, 0.22f}}, 0.045f)
                                     .Add()
                                     .Segment({0, -0.1f}, {0, -0.68f}, 0.08f)
                                     .Box({0, -0.76f}, {0.4f, 0.08f}, 0.08f));
    RegisterIcon("timer", IconShape()
                              .Arc({0, -0.1f}, 0.62f, 0.12f)
                              .Box({0, 0.74f}, {0.16f, 0.1f}, 0.04f)
                              .Segment({0, 0.62f}, {0, 0.5f}, 0.07f)
                              .Segment({0.5f, 0.5f}, {0.62f, 0.62f}, 0.07f)
                              .Segment({0, -0.1f}, {0, 0.28f}, 0.08f)
                              .Segment({0, -0.1f}, {0.24f, -0.26f}, 0.08f));
    // Everything after Cut is carved into the coin. The lower arc is the upper one turned by 180
    // degrees (20 to 270 becomes -160 to 90), and the two overlap around the centre to form an S
    // with a bar through it.
    RegisterIcon("money", IconShape()
                              .Circle({0, 0}, 0.86f)
                              .Cut()
                              .Arc({0, 0}, 0.7f, 0.04f)
                              .Arc({0, 0.17f}, 0.2f, 0.075f, 20, 270)
                              .Arc({0, -0.17f}, 0.2f, 0.075f, -160, 90)
                              .Segment({0, 0.5f}, {0, -0.5f}, 0.065f));
    // The triangle's upper corners, at 0.48 to each side, lie almost on the circle's edge at that
    // height (about 0.485), so the outline runs on without a step. Moving or resizing the circle
    // means moving them too.
    RegisterIcon("distance", IconShape()
                                 .Circle({0, 0.3f}, 0.55f)
                                 .Polygon({{-0.48f, 0.04f}, {0.48f, 0.04f}, {0, -0.88f}})
                                 .Cut()
                                 .Circle({0, 0.3f}, 0.22f));
    // The fuse arc starts above its centre at (0.62, 0.64), inside the spark, and ends at about
    // (0.41, 0.35), on the collar. The carved arc comes last and makes the highlight.
    RegisterIcon("bomb", IconShape()
                             .Circle({-0.12f, -0.15f}, 0.62f)
                             .Box({0.3f, 0.34f}, {0.18f, 0.14f}, 0.03f, 45)
                             .Arc({0.62f, 0.42f}, 0.22f, 0.05f, 90, 200)
                             .Circle({0.68f, 0.7f}, 0.12f)
                             .Cut()
                             .Arc({-0.12f, -0.15f}, 0.4f, 0.06f, 100, 160));

    // Boosts and rewarded videos.
    IconShape fixCargo;
    // A disc carved from the crate's lower right corner leaves clear space around the small
    // padlock. Add has to be restored before the lock is drawn. It is drawn part by part because
    // Padlock returns a shape of its own and can't draw into this one.
    Crate(fixCargo, {-0.15f, 0.15f}, 0.68f).Cut().Circle({0.45f, -0.4f}, 0.52f).Add();
    fixCargo.Arc({0.45f, -0.28f}, 0.18f, 0.06f, 0, 180)
        .Segment({0.27f, -0.28f}, {0.27f, -0.4f}, 0.06f)
        .Segment({0.63f, -0.28f}, {0.63f, -0.4f}, 0.06f)
        .Box({0.45f, -0.6f}, {0.32f, 0.24f}, 0.06f);
    RegisterIcon("boost_cargo", fixCargo);
    RegisterIcon("boost_speed", IconShape().Polygon(
                                    {{0.18f, 0.95f}, {-0.58f, -0.1f}, {-0.06f, -0.1f}, {-0.22f, -0.95f}, {0.58f, 0.14f}, {0.06f, 0.14f}},
                                    0.04f));
    IconShape repairBoost;
    // Two crossed bars carve a plus sign out of the heart.
    Heart(repairBoost, {0, 0}, 1).Cut().Box({0, 0.08f}, {0.34f, 0.1f}, 0.04f).Box({0, 0.08f}, {0.1f, 0.34f}, 0.04f);
    RegisterIcon("boost_repair", repairBoost);
    RegisterIcon("video", IconShape()
                              .Box({0, 0}, {0.9f, 0.62f}, 0.2f)
                              .Cut()
                              .Polygon({{-0.22f, 0.34f}, {-0.22f, -0.34f}, {0.38f, 0}}, 0.03f));

    // Menus.
    RegisterIcon("settings", Gear());
    RegisterIcon("shop", IconShape()
                             .Path({{-0.88f, 0.7f}, {-0.66f, 0.7f}, {-0.46f, -0.3f}, {0.62f, -0.3f}}, 0.08f)
                             .Polygon({{-0.62f, 0.46f}, {0.86f, 0.46f}, {0.66f, -0.12f}, {-0.5f, -0.12f}}, 0.05f)
                             .Circle({-0.36f, -0.62f}, 0.14f)
                             .Circle({0.52f, -0.62f}, 0.14f));
    // The shaft starts at -0.3, inside the head, whose base is at -0.18, so the two join without a
    // seam.
    RegisterIcon("back", IconShape()
                             .Polygon({{-0.85f, 0}, {-0.18f, 0.62f}, {-0.18f, -0.62f}}, 0.06f)
                             .Segment({-0.3f, 0}, {0.78f, 0}, 0.15f));
    RegisterIcon("arrow_left", Chevron(-1));
    RegisterIcon("arrow_right", Chevron(1));
    // The modes alternate: the jaw is carved from the head, the handle's end is filled, then its
    // hole is carved. The jaw's box is turned by 45 degrees to lie along the handle and runs past
    // the head's rim, which opens it outwards.
    RegisterIcon("repair", IconShape()
                               .Segment({-0.58f, -0.58f}, {0.22f, 0.22f}, 0.14f)
                               .Circle({0.42f, 0.42f}, 0.34f)
                               .Cut()
                               .Box({0.62f, 0.62f}, {0.26f, 0.12f}, 0.02f, 45)
                               .Add()
                               .Circle({-0.6f, -0.6f}, 0.18f)
                               .Cut()
                               .Circle({-0.6f, -0.6f}, 0.07f));
    // A paint roller.
    RegisterIcon("paint", IconShape()
                              .Box({-0.08f, 0.56f}, {0.68f, 0.24f}, 0.1f)
                              .Path({{0.6f, 0.56f}, {0.82f, 0.56f}, {0.82f, 0.12f}, {0.02f, 0.04f}, {0.02f, -0.3f}}, 0.06f)
                              .Box({0.02f, -0.6f}, {0.13f, 0.32f}, 0.1f));
    RegisterIcon("check", IconShape().Path({{-0.62f, 0.02f}, {-0.18f, -0.44f}, {0.68f, 0.5f}}, 0.15f));
    RegisterIcon("lock", Padlock({0, 0.05f}, 1.1f));
    RegisterIcon("play", Triangle(1));
    RegisterIcon("close", IconShape().Segment({-0.55f, -0.55f}, {0.55f, 0.55f}, 0.14f).Segment({-0.55f, 0.55f}, {0.55f, -0.55f}, 0.14f));
    RegisterIcon("plus", IconShape().Box({0, 0}, {0.62f, 0.13f}, 0.08f).Box({0, 0}, {0.13f, 0.62f}, 0.08f));
    // The same bar as the horizontal one in "plus", so the two icons match as a pair.
    RegisterIcon("minus", IconShape().Box({0, 0}, {0.62f, 0.13f}, 0.08f));
    // A turn that ends in its arrow head, pointing on round the circle.
    IconShape restart;
    // The end angle is given as 390 and not 30, so that it stays above the start: a sweep of 290
    // degrees with a gap of 70.
    restart.Arc({0, 0}, 0.58f, 0.12f, 100, 390);
    {
        // 30 is the arc's end, 390 less a full turn, and 0.58 is its radius; change them together
        // with the arc, or the head comes off the line. There, at about (0.50, 0.29), along is the
        // anticlockwise direction of travel and across points outwards.
        const float a = 30 * eng::math::kDeg2Rad;
        const Vec2 at = 0.58f * Vec2(std::cos(a), std::sin(a)), along{-std::sin(a), std::cos(a)}, across{std::cos(a), std::sin(a)};
        // The tip lies 0.34 ahead of the arc's end, and the base 0.04 behind it and 0.3 to each
        // side, so the head covers the end of the stroke.
        restart.Polygon({at + along * 0.34f, at - along * 0.04f + across * 0.3f, at - along * 0.04f - across * 0.3f}, 0.03f);
    }
    RegisterIcon("restart", restart);
    // The door opening is carved first and the three slats are filled back into it. They have the
    // opening's half width, 0.46, so they reach from side to side.
    RegisterIcon("garage", IconShape()
                               .Polygon({{-0.92f, 0.18f}, {0, 0.86f}, {0.92f, 0.18f}}, 0.05f)
                               .Box({0, -0.32f}, {0.72f, 0.5f}, 0.04f)
                               .Cut()
                               .Box({0, -0.44f}, {0.46f, 0.4f}, 0.02f)
                               .Add()
                               .Box({0, -0.18f}, {0.46f, 0.04f})
                               .Box({0, -0.36f}, {0.46f, 0.04f})
                               .Box({0, -0.54f}, {0.46f, 0.04f}));
    // The door reaches down to -0.88, just past the wall's lower edge at -0.86, so it is open at
    // the bottom.
    RegisterIcon("home", IconShape()
                             .Polygon({{-0.9f, 0.1f}, {0, 0.88f}, {0.9f, 0.1f}}, 0.05f)
                             .Box({0, -0.36f}, {0.62f, 0.5f}, 0.04f)
                             .Cut()
                             .Box({0, -0.56f}, {0.18f, 0.32f}, 0.04f));
    RegisterIcon("star", IconShape().Polygon(
                             [] {
                                 std::vector<Vec2> p;
                                 for (int i = 0; i < 10; ++i) {
                                     // Even corners are the points and odd ones the notches
                                     // between them, 36 degrees apart, starting at the top.
                                     const float r = i % 2 ? 0.42f : 0.92f;
                                     const float a = (90.0f + 36.0f * static_cast<float>(i)) * eng::math::kDeg2Rad;
                                     // The points reach 0.92 up but only about 0.74 down, so the
                                     // shift of 0.06 evens this out to 0.86 and -0.80.
                                     p.push_back({r * std::cos(a), r * std::sin(a) - 0.06f});
                                 }
                                 return p;
                             }(),
                             0.04f));
    RegisterIcon("warning", IconShape()
                                .Polygon({{0, 0.8f}, {0.86f, -0.72f}, {-0.86f, -0.72f}}, 0.08f)
                                .Cut()
                                .Segment({0, 0.34f}, {0, -0.2f}, 0.09f)
                                .Circle({0, -0.46f}, 0.1f));
    RegisterIcon("keyboard", IconShape()
                                 .Box({0, 0}, {0.92f, 0.56f}, 0.12f)
                                 .Cut()
                                 .Box({-0.55f, 0.25f}, {0.12f, 0.1f}, 0.03f)
                                 .Box({-0.18f, 0.25f}, {0.12f, 0.1f}, 0.03f)
                                 .Box({0.18f, 0.25f}, {0.12f, 0.1f}, 0.03f)
                                 .Box({0.55f, 0.25f}, {0.12f, 0.1f}, 0.03f)
                                 .Box({-0.55f, 0}, {0.12f, 0.1f}, 0.03f)
                                 .Box({0.55f, 0}, {0.12f, 0.1f}, 0.03f)
                                 .Box({0, -0.27f}, {0.48f, 0.1f}, 0.03f));
    RegisterIcon("gamepad", IconShape()
                                .Box({0, 0.05f}, {0.62f, 0.36f}, 0.3f)
                                .Circle({-0.55f, -0.2f}, 0.34f)
                                .Circle({0.55f, -0.2f}, 0.34f)
                                .Cut()
                                .Box({-0.5f, 0}, {0.2f, 0.06f})
                                .Box({-0.5f, 0}, {0.06f, 0.2f})
                                .Circle({0.42f, 0.1f}, 0.08f)
                                .Circle({0.62f, -0.1f}, 0.08f));
}

}  // namespace

void RegisterGameIcons() {
    // The comma expression runs RegisterAll and yields true. A local static is initialised on the
    // first call only, even with several threads, so later calls do nothing; if RegisterAll
    // throws, the next call tries again.
    static const bool registered = (RegisterAll(), true);
    (void)registered;
}
