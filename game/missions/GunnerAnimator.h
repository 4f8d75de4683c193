#pragma once
// A gunner's two moves on its arms (with the weapon they hold): the boolean "a" raises
// them from the hip to the shoulder, and the trigger "shoot" kicks them back with the
// recoil, settling again within a fraction of a second.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

#include <string_view>

class GunnerAnimator : public eng::Component {
public:
    eng::Ref<eng::Object> arms;  // turned about its own x axis
    float restPitch = 40;        // degrees, weapon pointing down at the hip
    float aimPitch = 0;          // level at the shoulder
    float raiseSpeed = 4;        // of the way per second
    float kick = 14;             // degrees of recoil
    float kickDecay = 12;        // per second

    void SetBool(std::string_view name, bool value);
    void SetTrigger(std::string_view name);
    bool aiming() const { return aim_; }

    void OnUpdate() override;

private:
    bool aim_ = false;
    float pitch_ = -1000;  // below any pose: not placed yet
    float recoil_ = 0;
};
