#pragma once
// Simple particles (smoke, rain, muzzle flashes, hits): camera-facing sprites that fade
// and grow over their life, drawn blended. The component is data and control only; the
// render system simulates and draws the particles (in world space), so headless runs pay
// nothing for them. Deactivating the object removes its particles at once.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace eng {

class ParticleEmitter : public Component {
public:
    float rate = 10;        // particles per second while playing
    int32_t burst = 0;      // particles at once each time it starts playing
    float duration = 0;     // seconds of emission after Play; 0: until Stop
    float lifetime = 1.5f;  // seconds
    float speed = 2;        // m/s at birth
    float spread = 25;      // cone half-angle around the object's forward axis, degrees; 180: all ways
    float radius = 0;       // particles are born anywhere within this sphere
    float size = 0.4f;      // metres at birth ...
    float endSize = 1.0f;   // ... and at the end of life
    Color color{1, 1, 1, 0.8f};
    Color endColor{1, 1, 1, 0};
    float gravity = 0;      // in g, pulling down; negative rises (smoke)
    float stretch = 0;      // > 0: streaks along the motion, speed x stretch long (rain)
    bool additive = false;  // adds light (flashes, sparks) instead of covering
    bool playOnEnable = true;
    int32_t maxParticles = 300;
    int32_t layer = 0;
    // The object's scale multiplies size, radius and speed, so scaling the object scales
    // the whole effect.

    // (Re)starts emission: the burst comes again and the duration starts over.
    void Play();
    // No new particles; the living ones finish their life.
    void Stop();
    // `count` particles at once, on the next frame drawn.
    void Emit(int32_t count);
    bool isPlaying() const;

    void OnEnable() override;
    void OnDisable() override;

    // For the render system: particles asked for since the last call.
    int32_t TakePendingEmits();

private:
    int32_t registrySlot_ = -1;
    bool playing_ = false;
    double playStart_ = 0;
    int32_t pendingEmits_ = 0;
};

}  // namespace eng
