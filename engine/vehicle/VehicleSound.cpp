#include "engine/vehicle/VehicleSound.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Collision.h"
#include "engine/vehicle/VehicleController.h"

#include <cmath>

namespace eng {

void VehicleSound::OnCreate() {
    vehicle_ = GetComponent<VehicleController>();
    source_ = GetComponent<AudioSource>();
    if (!source_) {
        source_ = object()->AddComponent<AudioSource>();
        source_->playOnAwake = false;
    }
}

void VehicleSound::OnEnable() {
    source_->clip = engineClip;
    source_->loop = true;
    source_->volume = idleVolume;
    source_->pitch = idlePitch;
    source_->Play();
}

void VehicleSound::OnUpdate() {
    if (!vehicle_) return;
    // Idle revs sound at the idle pitch, the limiter at the top one.
    const float rev = math::InverseLerp(vehicle_->minEngineRPM, vehicle_->maxEngineRPM, vehicle_->engineRPM());
    const float throttle = math::Clamp01(std::abs(vehicle_->input().throttle));
    // A touch of throttle in the pitch, so the engine answers the pedal before the revs rise.
    source_->pitch = math::Lerp(idlePitch, maxPitch, 0.85f * rev + 0.15f * throttle);
    source_->volume = math::Lerp(idleVolume, fullVolume, 0.5f * rev + 0.5f * throttle);
}

void VehicleSound::OnCollisionEnter(const Collision& c) {
    // Loose cargo knocking about in the bed is not a crash.
    if (c.tag() == "Cargo") return;
    const float speed = glm::length(c.relativeVelocity);
    if (speed < crashMinSpeed) return;
    source_->PlayOneShot(crashClip, math::InverseLerp(crashMinSpeed, crashFullSpeed, speed) * 0.8f + 0.2f);
}

}  // namespace eng
