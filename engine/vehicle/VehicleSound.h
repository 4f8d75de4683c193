#pragma once
// The sound of a vehicle: an engine loop whose pitch and loudness follow the engine speed
// and the throttle, and a thud on every hit, louder the harder it was. It plays through an
// AudioSource on the same object (one is added if the object has none).
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace eng {

class AudioSource;
class VehicleController;

class VehicleSound : public Component {
public:
    AudioClip engineClip = AudioClips::Get("Engine");
    float idlePitch = 0.7f;
    float maxPitch = 1.9f;
    float idleVolume = 0.35f;
    float fullVolume = 0.75f;
    AudioClip crashClip = AudioClips::Get("Impact");
    float crashMinSpeed = 3;    // relative speeds below this are silent
    float crashFullSpeed = 20;  // and from this on at full volume

    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;
    void OnCollisionEnter(const Collision& c) override;

private:
    AudioSource* source_ = nullptr;
    VehicleController* vehicle_ = nullptr;
};

}  // namespace eng
