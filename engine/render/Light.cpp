/*
 * Lists the light in its world's registry while enabled, and removes it by pointer if the registry
 * still exists.
 */
#include "engine/render/Light.h"

#include "engine/render/RenderRegistry.h"

namespace eng {

void Light::OnEnable() { render::RenderRegistry::For(world()).lights.Add(this); }

void Light::OnDisable() {
    if (auto* r = render::RenderRegistry::Find(world())) {
        r->lights.Remove(this);
        render::RenderRegistry::ReleaseIfEmpty(world());
    }
}

}  // namespace eng
