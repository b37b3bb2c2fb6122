#pragma once
#include <functional>
#include <vector>

namespace Engine {

// One frame of the game, in the order the game relies on: queued main-thread work and
// FrameStart hooks (input, scene loads), pending Starts, fixed steps, Update, delayed calls
// and coroutines, tweens, LateUpdate, end-of-frame destroys, FrameEnd hooks (rendering).
class FrameLoop {
public:
    enum class Phase { FrameStart, AfterUpdate, Tweens, AfterLateUpdate, FrameEnd };
    using PhaseHook = std::function<void()>;

    // Runs a hook at a phase of every frame, after the built-in work of that phase.
    // Services above core (tweens, input, rendering) plug in here.
    static int AddPhaseHook(Phase phase, PhaseHook hook);
    static void RemovePhaseHook(int hookId);

    // Advances time by the real seconds elapsed and runs one frame.
    static void RunFrame(double realDeltaSeconds);

    // Forgets every hook and pending call (tests, shutdown).
    static void Reset();
};

} // namespace Engine
