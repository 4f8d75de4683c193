#pragma once
// A handle to one running tween or delayed call, with the fluent setters:
//   TweenSystem::Of(world).Move(obj, to, 0.25f).SetEase(Ease::OutBack).SetDelay(0.1f)
//       .SetUnscaled().OnComplete(fn);
// Setters on a handle whose tween has ended or was cancelled do nothing. A handle is
// good for as long as the TweenSystem that made it.
#include "engine/math/Math.h"
#include "engine/tween/Ease.h"

#include <cstdint>
#include <functional>

namespace eng {

class TweenSystem;

enum class Loop { Restart, PingPong };

class Tween {
public:
    static constexpr int kEndless = -1;

    Tween() = default;

    Tween& SetEase(Ease e);
    // Waits this long before the first pass; the start value is read when it ends.
    Tween& SetDelay(float seconds);
    // Runs on real time, so it plays while the world's time scale is near zero.
    Tween& SetUnscaled(bool unscaled = true);
    // `passes` passes in all (kEndless: without end); Restart jumps back to the start
    // value after each pass, PingPong plays every second pass backwards. A finite
    // ping-pong with an even count ends where it began. Delayed calls ignore loops.
    Tween& SetLoops(int passes, Loop loop = Loop::Restart);
    Tween& SetPingPong(int passes = kEndless) { return SetLoops(passes, Loop::PingPong); }
    // Starts from this value instead of the target's value at the start. The value's kind
    // must match the tween's (a float for alpha, a Vec3 for a move ...).
    Tween& SetFrom(float v);
    Tween& SetFrom(const Vec2& v);
    Tween& SetFrom(const Vec3& v);
    Tween& SetFrom(const Color& v);
    Tween& SetFrom(const Quat& v);
    // Runs once when the last pass ends; never for a cancelled or stopped tween.
    Tween& OnComplete(std::function<void()> fn);

    void Cancel();
    bool active() const;
    uint64_t id() const { return id_; }

private:
    friend class TweenSystem;
    Tween(TweenSystem* system, uint64_t id) : system_(system), id_(id) {}

    TweenSystem* system_ = nullptr;
    uint64_t id_ = 0;  // slot index and generation; 0 is none
};

}  // namespace eng
