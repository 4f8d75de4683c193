/*
 * Draws the colour once, before the loop, so the listed parts of a car match; empty renderer
 * references are skipped.
 */
#include "game/world/TrafficPaint.h"

#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"

void TrafficPaint::OnEnable() {
    if (palette.empty()) return;
    const int n = static_cast<int>(palette.size());
    const eng::Color c = palette[static_cast<size_t>(world().random().Range(0, n))];
    for (const auto& r : renderers)
        if (eng::MeshRenderer* m = r.get()) m->SetColor(c);
}
