#pragma once
#include "engine/run/Coroutine.h"

#include <cstddef>
#include <exception>
#include <functional>
#include <utility>

namespace Engine {

// What a suspended routine waits for before it is resumed.
struct RoutineWait {
    enum class Kind { NextFrame, GameSeconds, RealSeconds, Condition };
    Kind kind = Kind::NextFrame;
    double until = 0.0;              // frame number, or Time::time / realtime deadline
    std::function<bool()> condition; // Kind::Condition
};

// A coroutine run by the Scheduler once per frame, after Update:
//   Routine Blink() { co_await WaitSeconds{0.5f}; ... }
// Started with Scheduler::Start, it runs at once up to its first co_await.
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { failure = std::current_exception(); }
        std::exception_ptr failure;

        // Routine frames come from free lists of their size that keep what ended, so that
        // starting routines in play takes nothing from the heap once sizes have been seen.
        static void* operator new(std::size_t bytes);
        static void operator delete(void* frame, std::size_t bytes) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { if (handle_) handle_.destroy(); }

    Handle Release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

// Awaitables. Each stores what the routine waits for; the Scheduler checks it each frame.
namespace Detail {
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) { handle.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};
RoutineWait MakeNextFrameWait();
RoutineWait MakeGameSecondsWait(float seconds);
RoutineWait MakeRealSecondsWait(float seconds);
} // namespace Detail

// Resumes in the next frame's routine step.
struct NextFrame {
    Detail::WaitAwaiter operator co_await() const { return {Detail::MakeNextFrameWait()}; }
};
// Resumes once this many seconds of scaled game time have passed.
struct WaitSeconds {
    float seconds;
    Detail::WaitAwaiter operator co_await() const { return {Detail::MakeGameSecondsWait(seconds)}; }
};
// Resumes once this many real seconds have passed, whatever the time scale.
struct WaitRealSeconds {
    float seconds;
    Detail::WaitAwaiter operator co_await() const { return {Detail::MakeRealSecondsWait(seconds)}; }
};
// Resumes in the first routine step in which the condition holds (checked from the next frame).
// Await it as a named local, not a temporary: GCC 12 destroys a co_await operand's
// temporaries twice, which breaks conditions that capture owning values.
//   WaitUntil loaded{[request] { return request->isDone(); }};
//   co_await loaded;
struct WaitUntil {
    std::function<bool()> condition;
    Detail::WaitAwaiter operator co_await() const {
        return {RoutineWait{RoutineWait::Kind::Condition, 0.0, condition}};
    }
};

} // namespace Engine
