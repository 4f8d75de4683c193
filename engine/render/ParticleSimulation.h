#pragma once
// The particles of one emitter, simulated in world space on the CPU. No graphics calls:
// the render system turns them into sprites.
#include "engine/core/Random.h"
#include "engine/math/Math.h"

#include <vector>

namespace eng {
class ParticleEmitter;
}

namespace eng::render {

struct Particle {
    Vec3 position{0};
    Vec3 velocity{0};
    float age = 0;
    float lifetime = 1;
};

// What a particle looks like at its age: colour and size blended from birth to end.
struct ParticleLook {
    Color color;
    float size = 0;
};

class ParticleSimulation {
public:
    // Ages and moves the living particles by `dt`, drops the expired ones, then adds the
    // emitter's new ones (its rate while playing, and any burst it asked for).
    void Step(ParticleEmitter& emitter, float dt, Random& random);
    const std::vector<Particle>& particles() const { return particles_; }
    // `scale` is ScaleOf(emitter), worked out once per emitter.
    static ParticleLook LookOf(const ParticleEmitter& emitter, const Particle& p, float scale);
    // The emitter object's mean scale, which sizes the whole effect.
    static float ScaleOf(const ParticleEmitter& emitter);

private:
    void Spawn(const ParticleEmitter& emitter, float scale, Random& random);

    std::vector<Particle> particles_;
    float emitCarry_ = 0;  // the fraction of a particle that the rate owes from last step
};

}  // namespace eng::render
