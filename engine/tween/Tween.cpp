/*
 * Each setter finds the tween's record through the system and the id, changes it in place and
 * returns the handle for chaining. A default handle has no system, and Lookup gives null once the
 * tween has ended or its slot has been reused, so both cases fall through without effect.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Log.h"
#include "engine/tween/TweenSystem.h"

#include <string>

namespace eng {

Tween& Tween::SetEase(Ease e) {
    if (auto* r = system_ ? system_->Lookup(id_) : nullptr) r->ease = e;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // The comparison also turns NaN into 0. Tick uses the delay only until the first pass begins,
    // so a later change has no effect.
    if (auto* r = system_ ? system_->Lookup(id_) : nullptr) r->delay = seconds > 0 ? seconds : 0;
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    if (auto* r = system_ ? system_->Lookup(id_) : nullptr) r->unscaled = unscaled;
    return *this;
}

Tween& Tween::SetLoops(int passes, Loop loop) {
    auto* r = system_ ? system_->Lookup(id_) : nullptr;
    if (!r || r->target == TweenSystem::Target::Call) return *this;
    if (passes != kEndless && passes < 1) {
        LogError("tween loops: expected a pass count >= 1 or Tween::kEndless, got " + std::to_string(passes));
        // A bad count such as 0 or -2 becomes a single pass.
        passes = 1;
    }
    r->passes = passes;
    r->loop = loop;
    return *this;
}

Tween& Tween::SetFrom(float v) {
    if (system_) system_->SetFrom(id_, TweenSystem::Kind::Float, Vec4(v, 0, 0, 0));
    return *this;
}
Tween& Tween::SetFrom(const Vec2& v) {
    if (system_) system_->SetFrom(id_, TweenSystem::Kind::Vec2, Vec4(v, 0, 0));
    return *this;
}
Tween& Tween::SetFrom(const Vec3& v) {
    if (system_) system_->SetFrom(id_, TweenSystem::Kind::Vec3, Vec4(v, 0));
    return *this;
}
Tween& Tween::SetFrom(const Color& v) {
    if (system_) system_->SetFrom(id_, TweenSystem::Kind::Color, Vec4(v.r, v.g, v.b, v.a));
    return *this;
}
Tween& Tween::SetFrom(const Quat& v) {
    // The order x, y, z, w must match ToQuat in TweenSystem.cpp, since the record holds a bare
    // Vec4.
    if (system_) system_->SetFrom(id_, TweenSystem::Kind::Quat, Vec4(v.x, v.y, v.z, v.w));
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    if (auto* r = system_ ? system_->Lookup(id_) : nullptr) r->onComplete = std::move(fn);
    return *this;
}

void Tween::Cancel() {
    if (system_) system_->Cancel(*this);
}

bool Tween::active() const { return system_ && system_->Lookup(id_) != nullptr; }

}  // namespace eng
