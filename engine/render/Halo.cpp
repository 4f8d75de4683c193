/*
 * Lists the halo in its world's registry while enabled; removal goes by registrySlot_, and does
 * nothing if the registry is gone.
 */
#include "engine/render/Halo.h"

#include "engine/render/RenderRegistry.h"

namespace eng {

void Halo::OnEnable() { render::RenderRegistry::For(world()).halos.Add(this, registrySlot_); }

void Halo::OnDisable() {
    if (auto* r = render::RenderRegistry::Find(world())) {
        r->halos.Remove(registrySlot_);
        render::RenderRegistry::ReleaseIfEmpty(world());
    }
}

}  // namespace eng
