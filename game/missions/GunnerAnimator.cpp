/*
 * Adds two independent motions in each update: a pitch easing towards the wanted pose and a recoil
 * that fades.
 */
#include "game/missions/GunnerAnimator.h"

#include "engine/core/World.h"

#include <cmath>

void GunnerAnimator::SetBool(std::string_view name, bool value) {
    if (name == "a") aim_ = value;
}

void GunnerAnimator::SetTrigger(std::string_view name) {
    if (name == "shoot") recoil_ = kick;
}

void GunnerAnimator::OnUpdate() {
    eng::Object* a = arms.get();
    if (!a) return;
    const float dt = world().time().deltaTime;
    const float want = aim_ ? aimPitch : restPitch;
    if (pitch_ < -999) pitch_ = restPitch;
    pitch_ += (want - pitch_) * eng::math::Clamp01(raiseSpeed * dt);
    // The exponential makes the fading independent of frame rate: after 0.1 s, 14 degrees have
    // fallen to about 4.2.
    recoil_ *= std::exp(-kickDecay * dt);
    a->transform().SetLocalEulerAngles(eng::Vec3(pitch_ - recoil_, 0, 0));
}
