#include "game/garage/MenuIcons.h"

#include "engine/ui/Icons.h"

void RegisterMenuIcons() {
    using eng::IconShape;
    // A globe: its rim, the equator, a meridian ellipse drawn as two arcs.
    RegisterIcon("language", IconShape()
                                 .Arc({0, 0}, 0.8f, 0.09f)
                                 .Segment({-0.8f, 0}, {0.8f, 0}, 0.07f)
                                 .Segment({-0.7f, 0.4f}, {0.7f, 0.4f}, 0.06f)
                                 .Segment({-0.7f, -0.4f}, {0.7f, -0.4f}, 0.06f)
                                 .Arc({0.55f, 0}, 0.95f, 0.07f, 147, 213)
                                 .Arc({-0.55f, 0}, 0.95f, 0.07f, -33, 33)
                                 .Segment({0, 0.8f}, {0, -0.8f}, 0.07f));
    // A pair of quavers.
    RegisterIcon("music", IconShape()
                              .Circle({-0.42f, -0.52f}, 0.24f)
                              .Circle({0.46f, -0.36f}, 0.24f)
                              .Segment({-0.22f, -0.5f}, {-0.22f, 0.62f}, 0.08f)
                              .Segment({0.66f, -0.34f}, {0.66f, 0.78f}, 0.08f)
                              .Polygon({{-0.22f, 0.62f}, {0.66f, 0.78f}, {0.66f, 0.52f}, {-0.22f, 0.36f}}));
    // A framed picture of a mountain and the sun.
    RegisterIcon("graphics", IconShape()
                                 .Box({0, 0}, {0.86f, 0.66f}, 0.1f)
                                 .Cut()
                                 .Box({0, 0}, {0.7f, 0.5f}, 0.04f)
                                 .Add()
                                 .Polygon({{-0.7f, -0.5f}, {-0.2f, 0.2f}, {0.12f, -0.18f}, {0.32f, 0.02f}, {0.7f, -0.5f}})
                                 .Circle({0.4f, 0.28f}, 0.13f));
    // The buttons layout: two arrows on the left, a tall and a short pedal on the right.
    RegisterIcon("scheme_buttons", IconShape()
                                       .Polygon({{-0.92f, -0.2f}, {-0.62f, 0.12f}, {-0.62f, -0.52f}}, 0.04f)
                                       .Polygon({{-0.18f, -0.2f}, {-0.48f, 0.12f}, {-0.48f, -0.52f}}, 0.04f)
                                       .Box({0.42f, -0.08f}, {0.16f, 0.5f}, 0.08f)
                                       .Box({0.8f, -0.26f}, {0.14f, 0.32f}, 0.07f));
    // A phone held sideways and tilted, with the arc of the tilt over it.
    RegisterIcon("tilt", IconShape()
                             .Box({0, -0.18f}, {0.72f, 0.36f}, 0.1f, 14)
                             .Cut()
                             .Box({0, -0.18f}, {0.56f, 0.24f}, 0.03f, 14)
                             .Add()
                             .Arc({0, -0.4f}, 1.05f, 0.07f, 55, 125)
                             .Polygon({{-0.72f, 0.58f}, {-0.5f, 0.32f}, {-0.36f, 0.62f}}, 0.02f)
                             .Polygon({{0.72f, 0.58f}, {0.5f, 0.32f}, {0.36f, 0.62f}}, 0.02f));
}
