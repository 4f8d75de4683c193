#pragma once
// A traffic car's engine, heard near the camera only: the looping clip of the car's
// audio source plays while the camera is within `range`, louder the nearer it is, its
// pitch rising with the car's speed. Beyond the range the voice is stopped, so a street
// full of cars does not fill the mixer.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class AudioSource;
}
class CarAI;

class CarHum : public eng::Component {
public:
    float range = 30;       // metres
    float volume = 0.35f;   // at the car
    float idlePitch = 0.8f;
    float fullPitch = 1.25f;  // at the clear-road speed

    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    eng::AudioSource* source_ = nullptr;
    CarAI* car_ = nullptr;
};
