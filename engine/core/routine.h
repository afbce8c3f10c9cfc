#pragma once
// Routines: C++20 coroutines owned by a behaviour, resumed by the engine's scheduler.
//
//   Routine Blink() { for (;;) { co_await Wait(2.0); ... } }
//   StartRoutine(Blink());
//
// A routine is a member function (so it captures `this`, which outlives it: routines stop
// when their behaviour is destroyed or its object deactivated). Waits: Wait (game time, frozen
// while the time scale is 0), WaitRealtime (unscaled), NextFrame (the next frame's routine
// pass), NextFixedStep (after the next physics step), WaitUntil (checked each frame).
#include <coroutine>
#include <exception>
#include <functional>

namespace engine::core {

enum class WaitKind { None, Frame, FixedStep, GameTime, RealTime, Until };

struct WaitSpec {
    WaitKind kind = WaitKind::None;
    double until = 0;     // GameTime / RealTime deadline
    long long frame = 0;  // frame in which the wait began
    std::function<bool()> condition;
};

class Routine {
  public:
    struct promise_type {
        WaitSpec wait;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Routine& operator=(Routine&&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Handle Release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

  private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

struct WaitAwaiter {
    WaitSpec spec;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

WaitAwaiter Wait(double seconds);
WaitAwaiter WaitRealtime(double seconds);
WaitAwaiter NextFrame();
WaitAwaiter NextFixedStep();
WaitAwaiter WaitUntil(std::function<bool()> condition);

}  // namespace engine::core
