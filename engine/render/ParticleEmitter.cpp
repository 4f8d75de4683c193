/*
 * Turns play, stop and burst calls into state that the render side polls: whether emission is
 * running, and how many particles are still owed. Enabling registers the emitter with its world's
 * registry before playback may start. Disabling clears that state, so a later enable starts fresh.
 */
#include "engine/render/ParticleEmitter.h"

#include "engine/core/World.h"
#include "engine/render/RenderRegistry.h"

#include <algorithm>
#include <utility>

namespace eng {

void ParticleEmitter::Play() {
    playing_ = true;
    playStart_ = world().time().time;
    Emit(burst);
}

void ParticleEmitter::Stop() { playing_ = false; }

void ParticleEmitter::Emit(int32_t count) {
    // Capped, so that nothing piles up while no renderer takes them (headless).
    pendingEmits_ = std::clamp(pendingEmits_ + std::max(count, 0), 0, std::max(maxParticles, 0));
}

bool ParticleEmitter::isPlaying() const {
    // With a duration of 2 and a start at 10 s this holds until just before 12 s; playing_ itself
    // stays set after that.
    return playing_ && (duration <= 0 || world().time().time - playStart_ < duration);
}

int32_t ParticleEmitter::TakePendingEmits() { return std::exchange(pendingEmits_, 0); }

void ParticleEmitter::OnEnable() {
    render::RenderRegistry::For(world()).emitters.Add(this, registrySlot_);
    if (playOnEnable) Play();
}

void ParticleEmitter::OnDisable() {
    playing_ = false;
    pendingEmits_ = 0;
    if (auto* r = render::RenderRegistry::Find(world())) {
        r->emitters.Remove(registrySlot_);
        render::RenderRegistry::ReleaseIfEmpty(world());
    }
}

}  // namespace eng
