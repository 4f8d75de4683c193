/*
 * Registers a world's lighting settings while they are enabled and finds the ones in force. Lookup
 * takes the front of the registry's ordered list, so when the first settings are disabled the next
 * ones enabled take over.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/World.h"
#include "engine/render/RenderRegistry.h"

namespace eng {

RenderSettings* RenderSettings::Current() {
    World* w = World::Current();
    return w ? Find(*w) : nullptr;
}

RenderSettings* RenderSettings::Find(const World& world) {
    const render::RenderRegistry* r = render::RenderRegistry::Find(world);
    return r && !r->settings.empty() ? r->settings.items().front() : nullptr;
}

void RenderSettings::OnEnable() { render::RenderRegistry::For(world()).settings.Add(this); }

void RenderSettings::OnDisable() {
    if (auto* r = render::RenderRegistry::Find(world())) {
        r->settings.Remove(this);
        render::RenderRegistry::ReleaseIfEmpty(world());
    }
}

}  // namespace eng
