/*
 * Keeps one registry per world in a process-wide map keyed by the world's address. For creates it
 * on demand, while Find only looks. ReleaseIfEmpty destroys it, so a pointer from Find must not be
 * used after that call.
 */
#include "engine/render/RenderRegistry.h"

#include <memory>
#include <unordered_map>

namespace eng::render {

namespace {

std::unordered_map<const World*, std::unique_ptr<RenderRegistry>>& Registries() {
    static std::unordered_map<const World*, std::unique_ptr<RenderRegistry>> m;
    return m;
}

}  // namespace

RenderRegistry& RenderRegistry::For(World& world) {
    auto& slot = Registries()[&world];
    if (!slot) slot = std::make_unique<RenderRegistry>();
    return *slot;
}

RenderRegistry* RenderRegistry::Find(const World& world) {
    auto& m = Registries();
    auto it = m.find(&world);
    return it == m.end() ? nullptr : it->second.get();
}

void RenderRegistry::ReleaseIfEmpty(const World& world) {
    auto& m = Registries();
    auto it = m.find(&world);
    if (it != m.end() && it->second->empty()) m.erase(it);
}

bool RenderRegistry::empty() const {
    // A list added to the class must be tested here too, or the registry could be dropped with
    // items still in it.
    return renderers.empty() && emitters.empty() && halos.empty() && cameras.empty() && lights.empty() &&
           settings.empty() && volumes.empty();
}

}  // namespace eng::render
