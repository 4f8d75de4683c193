/*
 * Moves one emitter's particles with simple physics and spawns new ones. Step ages, moves and
 * expires the old particles before it counts the free room, then calls Spawn for each new one.
 * Drawing code asks LookOf for the colour and size at a particle's present age.
 */
#include "engine/render/ParticleSimulation.h"

#include "engine/core/Object.h"
#include "engine/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

namespace eng::render {

namespace {

constexpr float kGravity = 9.81f;

}  // namespace

void ParticleSimulation::Step(ParticleEmitter& emitter, float dt, Random& random) {
    dt = std::max(dt, 0.0f);
    for (Particle& p : particles_) {
        p.age += dt;
        // Velocity changes before position, so the new speed already counts in this step.
        p.velocity.y -= emitter.gravity * kGravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    // Taken even when the emitter is not playing, so a direct Emit works after Stop.
    int count = emitter.TakePendingEmits();
    if (emitter.isPlaying() && emitter.rate > 0) {
        // At rate 10 and dt 0.016 each step adds 0.16: the seventh reaches 1.12, emits one
        // particle and carries 0.12.
        emitCarry_ += emitter.rate * dt;
        const float whole = std::floor(emitCarry_);
        emitCarry_ -= whole;
        count += static_cast<int>(whole);
    } else {
        emitCarry_ = 0;
    }
    // Negative after maxParticles is lowered below the living count; nothing spawns then until
    // enough have expired.
    const int room = std::max(emitter.maxParticles, 0) - static_cast<int>(particles_.size());
    count = std::min(count, room);
    if (count <= 0) return;
    const float scale = ScaleOf(emitter);
    for (int i = 0; i < count; ++i) Spawn(emitter, scale, random);
}

void ParticleSimulation::Spawn(const ParticleEmitter& e, float scale, Random& random) {
    // A direction inside the cone around forward, uniform over the cone's cap.
    const float cosMax = std::cos(std::clamp(e.spread, 0.0f, 180.0f) * math::kDeg2Rad);
    // Even steps in the cosine cover equal areas of a sphere; even steps in the angle would crowd
    // the axis.
    const float cosTheta = math::LerpUnclamped(1.0f, cosMax, random.Value());
    const float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
    const float phi = random.Range(0.0f, 2 * math::kPi);
    const Vec3 local(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
    const Vec3 dir = e.transform().rotation() * local;

    Vec3 offset(0);
    if (e.radius > 0) {
        // Rejection sampling keeps the points uniform in the sphere.
        do {
            offset = Vec3(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f));
        } while (glm::dot(offset, offset) > 1);
        offset *= e.radius * scale;
    }
    Particle p;
    p.position = e.transform().position() + offset;
    p.velocity = dir * e.speed * scale;
    // Never zero, since LookOf divides by it.
    p.lifetime = std::max(e.lifetime, 1e-3f);
    particles_.push_back(p);
}

float ParticleSimulation::ScaleOf(const ParticleEmitter& e) {
    const Vec3 s = glm::abs(e.transform().lossyScale());
    return (s.x + s.y + s.z) / 3.0f;
}

ParticleLook ParticleSimulation::LookOf(const ParticleEmitter& e, const Particle& p, float scale) {
    const float t = math::Clamp01(p.age / p.lifetime);
    return {math::Lerp(e.color, e.endColor, t), math::Lerp(e.size, e.endSize, t) * scale};
}

}  // namespace eng::render
