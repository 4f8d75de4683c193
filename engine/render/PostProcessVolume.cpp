/*
 * Registers the volume with its world while enabled; the registry is released when its last entry
 * leaves.
 */
#include "engine/render/PostProcessVolume.h"

#include "engine/render/RenderRegistry.h"

namespace eng {

void PostProcessVolume::OnEnable() { render::RenderRegistry::For(world()).volumes.Add(this); }

void PostProcessVolume::OnDisable() {
    if (auto* r = render::RenderRegistry::Find(world())) {
        r->volumes.Remove(this);
        render::RenderRegistry::ReleaseIfEmpty(world());
    }
}

}  // namespace eng
