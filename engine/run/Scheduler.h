#pragma once
#include "engine/core/Behaviour.h"
#include "engine/run/Routine.h"

#include <cstdint>
#include <functional>

namespace Engine {

// Timed work on the main thread: delayed calls, routines, and work posted from other
// threads. The frame loop drains the queue at the start of a frame and runs due calls
// and routines after Update.
class Scheduler {
public:
    using RoutineId = uint64_t;

    // Runs routine until its first co_await, then once per frame while its owner lives and
    // stays in the active hierarchy; it stops for good when the owner is deactivated or destroyed.
    static RoutineId Start(Behaviour* owner, Routine routine);
    static void Stop(RoutineId id);
    static void StopAll(const Behaviour* owner);
    static bool IsRunning(RoutineId id);

    // Calls call after delaySeconds of game time, unless owner (when given) is gone by then.
    static void Invoke(const Object* owner, float delaySeconds, std::function<void()> call);
    // Drops owner's pending delayed calls.
    static void CancelInvokes(const Object* owner);

    // Safe from any thread: call runs on the main thread at the start of the next frame.
    static void PostToMainThread(std::function<void()> call);

    // Frame loop steps.
    static void DrainMainThreadQueue();
    static void RunDue();
    static void Reset();
};

} // namespace Engine
