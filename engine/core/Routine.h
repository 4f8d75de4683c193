#pragma once
// Waiting routines as C++20 coroutines. A routine is a member coroutine of a component
// returning Routine; it waits with co_await on WaitSeconds (game time), WaitRealSeconds
// (unscaled time) or NextFrame. The world resumes waiting routines once per frame, after
// the due timers. A routine ends when its object is deactivated or destroyed.
#include <coroutine>
#include <exception>
#include <utility>

namespace eng {

enum class WaitKind { None, NextFrame, GameTime, RealTime };

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0;  // absolute time on the clock `wait` names
        float seconds = 0;  // requested wait, turned into `until` by the scheduler
        bool armed = false;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    Handle Release() { return std::exchange(h_, {}); }

private:
    Handle h_;
};

namespace detail {
template <WaitKind K>
struct WaitAwaiter {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        auto& p = h.promise();
        p.wait = K;
        p.seconds = seconds;
        p.armed = false;
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::WaitAwaiter<WaitKind::GameTime> WaitSeconds(float s) { return {s}; }
inline detail::WaitAwaiter<WaitKind::RealTime> WaitRealSeconds(float s) { return {s}; }
inline detail::WaitAwaiter<WaitKind::NextFrame> NextFrame() { return {0}; }

}  // namespace eng
