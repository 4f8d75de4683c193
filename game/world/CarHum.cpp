/*
 * Each frame the distance to the main camera sets the loudness of the object's audio source, and
 * the car's speed sets its pitch.
 */
#include "game/world/CarHum.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/world/CarAI.h"

void CarHum::OnEnable() {
    source_ = GetComponent<eng::AudioSource>();
    car_ = GetComponent<CarAI>();
}

void CarHum::OnDisable() {
    if (source_ && source_->enabled()) source_->Stop();
}

void CarHum::OnUpdate() {
    const eng::Camera* cam = eng::Camera::Main(world());
    if (!source_ || !cam || !source_->clip) return;
    const float d = glm::distance(cam->transform().position(), transform().position());
    if (d >= range) {
        if (source_->isPlaying()) source_->Stop();
        return;
    }
    // Since d is below `range` here, the divisor is above zero. Squaring steepens the fade: at 15
    // of 30 metres the volume is a quarter of `volume`.
    const float near = 1 - d / range;
    source_->volume = volume * near * near;
    // Without a CarAI the pitch stays at idlePitch.
    const float speed = car_ ? eng::math::Clamp01(car_->_speed / CarAI::kClearSpeed) : 0;
    source_->pitch = idlePitch + (fullPitch - idlePitch) * speed;
    if (!source_->isPlaying()) {
        source_->loop = true;
        source_->Play();
    }
}
