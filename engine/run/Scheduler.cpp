#include "engine/run/Scheduler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ScratchLease.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <mutex>
#include <new>
#include <vector>

namespace Engine {

namespace Detail {
RoutineWait MakeNextFrameWait()
{
    return {RoutineWait::Kind::NextFrame, static_cast<double>(Time::frameCount() + 1), {}};
}
RoutineWait MakeGameSecondsWait(float seconds)
{
    return {RoutineWait::Kind::GameSeconds, Time::time() + seconds, {}};
}
RoutineWait MakeRealSecondsWait(float seconds)
{
    return {RoutineWait::Kind::RealSeconds, Time::realtimeSinceStartup() + seconds, {}};
}
} // namespace Detail

namespace {

// Frames are filed by size in steps of kFrameStepBytes up to kPooledFrameBytes; bigger ones go
// to the heap each time. Under AddressSanitizer every frame is a heap block of its own, so
// that a use after the end is still caught.
constexpr std::size_t kFrameStepBytes = 64;
constexpr std::size_t kPooledFrameBytes = 4096;

struct FreeFrame {
    FreeFrame* next;
};

FreeFrame*& FreeFramesOfSize(std::size_t bytes) {
    thread_local FreeFrame* lists[kPooledFrameBytes / kFrameStepBytes] = {};
    return lists[(bytes - 1) / kFrameStepBytes];
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPoolFrames = false;
#else
constexpr bool kPoolFrames = true;
#endif

} // namespace

void* Routine::promise_type::operator new(std::size_t bytes) {
    if (!kPoolFrames || bytes == 0 || bytes > kPooledFrameBytes) return ::operator new(bytes);
    FreeFrame*& list = FreeFramesOfSize(bytes);
    if (FreeFrame* reused = list) {
        list = reused->next;
        return reused;
    }
    // Whole steps, so any frame of the step fits the block.
    return ::operator new((bytes + kFrameStepBytes - 1) / kFrameStepBytes * kFrameStepBytes);
}

void Routine::promise_type::operator delete(void* frame, std::size_t bytes) noexcept {
    if (!kPoolFrames || bytes == 0 || bytes > kPooledFrameBytes) {
        ::operator delete(frame);
        return;
    }
    FreeFrame*& list = FreeFramesOfSize(bytes);
    list = new (frame) FreeFrame{list};
}

namespace {

// Deadlines are float seconds added to double clocks; this much early still counts as due.
constexpr double kDeadlineSlackSeconds = 1e-5;

// With this slack a deadline of 2.0 is reached at 1.999995 but not at 1.9999.
bool Reached(double now, double deadline) { return now + kDeadlineSlackSeconds >= deadline; }

struct RunningRoutine {
    Scheduler::RoutineId id;
    Ref<Behaviour> owner;
    // The owner's epoch at the start; once it differs the routine ends for good, even if the owner
    // is active again.
    uint32_t ownerEpoch;
    Routine::Handle handle;
    uint64_t startFrame; // a condition is first checked in a later frame
};

struct DelayedCall {
    Ref<Object> owner;
    // Tells a call given no owner, which runs regardless, from one whose owner has gone, which is
    // dropped.
    bool hasOwner;
    double dueTime;
    uint64_t order;
    std::function<void()> call;
};

struct State {
    std::vector<RunningRoutine> routines;
    std::vector<DelayedCall> delayedCalls;
    Scheduler::RoutineId nextRoutineId = 1;
    uint64_t nextCallOrder = 0;
    // Guards mainThreadQueue alone; the other fields are used without a lock and belong to the
    // main thread.
    std::mutex queueMutex;
    std::vector<std::function<void()>> mainThreadQueue;
};

State& S()
{
    static State state;
    return state;
}

bool OwnerStillRuns(const RunningRoutine& routine)
{
    const Behaviour* owner = routine.owner.Get();
    // Disabling the behaviour alone does not stop its routines; leaving the hierarchy or
    // being marked for destruction does.
    if (!owner || owner->ActivationEpoch() != routine.ownerEpoch || owner->IsDestroyScheduled()) return false;
    // A destroy scheduled on any ancestor takes the owner with it, so the whole parent chain is
    // checked.
    for (const GameObject* object = owner->gameObject(); object; object = object->parent())
        if (object->IsDestroyScheduled()) return false;
    return true;
}

bool IsDue(const RunningRoutine& routine)
{
    const RoutineWait& wait = routine.handle.promise().wait;
    switch (wait.kind) {
    case RoutineWait::Kind::NextFrame: return static_cast<double>(Time::frameCount()) >= wait.until;
    case RoutineWait::Kind::GameSeconds: return Reached(Time::time(), wait.until);
    case RoutineWait::Kind::RealSeconds: return Reached(Time::realtimeSinceStartup(), wait.until);
    case RoutineWait::Kind::Condition:
        // A routine started in frame 10 has its condition checked from frame 11 on. An empty
        // condition is never due, as calling it would throw.
        return Time::frameCount() > routine.startFrame && wait.condition && wait.condition();
    }
    return true;
}

// Resumes a routine; false once it has finished (or failed, which is logged).
bool Resume(Routine::Handle handle)
{
    handle.resume();
    // The final suspend keeps a finished coroutine's frame alive, so done() and the stored
    // exception can still be read; the caller then destroys it through Finish.
    if (!handle.done()) {
        return true;
    }
    if (auto failure = handle.promise().failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& error) {
            Log::Error(std::string("routine failed: ") + error.what());
        } catch (...) {
            Log::Error("routine failed with an unknown exception");
        }
    }
    return false;
}

// Does nothing for an unknown id. The entry leaves the list before the frame is destroyed, because
// destructors of the routine's locals may call back into the Scheduler.
void Finish(Scheduler::RoutineId id)
{
    auto& routines = S().routines;
    auto it = std::find_if(routines.begin(), routines.end(), [id](const RunningRoutine& r) { return r.id == id; });
    if (it != routines.end()) {
        Routine::Handle handle = it->handle;
        routines.erase(it);
        handle.destroy();
    }
}

} // namespace

Scheduler::RoutineId Scheduler::Start(Behaviour* owner, Routine routine)
{
    // From here the bare handle has no owning Routine: each path must destroy it or put it in the
    // list.
    Routine::Handle handle = routine.Release();
    if (!handle) {
        return 0;
    }
    if (!owner || !owner->isActiveAndEnabled()) {
        Log::Warning("a routine can only start on an active and enabled behaviour");
        handle.destroy();
        return 0;
    }
    // Ids count up from 1, which leaves 0 to mean that nothing was started. A routine that
    // finishes in its first step still returns its id, but IsRunning is then false.
    const RoutineId id = S().nextRoutineId++;
    S().routines.push_back({id, Ref<Behaviour>(owner), owner->ActivationEpoch(), handle, Time::frameCount()});
    if (!Resume(handle)) {
        Finish(id);
    }
    return id;
}

void Scheduler::Stop(RoutineId id)
{
    Finish(id);
}

void Scheduler::StopAll(const Behaviour* owner)
{
    // Finish erases from the list, so the ids are gathered before any routine is ended.
    std::vector<RoutineId> ids;
    for (const RunningRoutine& routine : S().routines) {
        if (routine.owner.Get() == owner) ids.push_back(routine.id);
    }
    for (RoutineId id : ids) Finish(id);
}

bool Scheduler::IsRunning(RoutineId id)
{
    const auto& routines = S().routines;
    return std::any_of(routines.begin(), routines.end(), [id](const RunningRoutine& r) { return r.id == id; });
}

void Scheduler::Invoke(const Object* owner, float delaySeconds, std::function<void()> call)
{
    // A negative delay counts as 0, which makes the call due in the next RunDue pass.
    S().delayedCalls.push_back({Ref<Object>(const_cast<Object*>(owner)), owner != nullptr,
                                Time::time() + std::max(0.0f, delaySeconds), S().nextCallOrder++, std::move(call)});
}

void Scheduler::CancelInvokes(const Object* owner)
{
    std::erase_if(S().delayedCalls, [owner](const DelayedCall& c) { return c.hasOwner && c.owner.Get() == owner; });
}

void Scheduler::PostToMainThread(std::function<void()> call)
{
    std::lock_guard lock(S().queueMutex);
    S().mainThreadQueue.push_back(std::move(call));
}

void Scheduler::DrainMainThreadQueue()
{
    std::vector<std::function<void()>> calls;
    {
        std::lock_guard lock(S().queueMutex);
        // The swap lets the calls run without the lock, so a call may post more work without
        // deadlocking; that work waits for the next drain.
        calls.swap(S().mainThreadQueue);
    }
    for (auto& call : calls) call();
}

void Scheduler::RunDue()
{
    // Delayed calls due by now, earliest first; calls added meanwhile wait for a later pass.
    // The lists are kept from frame to frame, so a frame allocates nothing here.
    ScratchLease<std::vector<DelayedCall>> dueLease;
    std::vector<DelayedCall>& due = *dueLease;
    due.clear();
    auto& calls = S().delayedCalls;
    for (auto it = calls.begin(); it != calls.end();) {
        if (Reached(Time::time(), it->dueTime)) {
            due.push_back(std::move(*it));
            it = calls.erase(it);
        } else {
            ++it;
        }
    }
    // Orders are unique, so this is the stable order without stable_sort's buffer.
    std::sort(due.begin(), due.end(), [](const DelayedCall& a, const DelayedCall& b) {
        return a.dueTime != b.dueTime ? a.dueTime < b.dueTime : a.order < b.order;
    });
    for (DelayedCall& call : due) {
        if (!call.hasOwner || call.owner) call.call();
    }
    due.clear();

    // Routines started during this pass wait for the next frame.
    ScratchLease<std::vector<RoutineId>> idsLease;
    std::vector<RoutineId>& ids = *idsLease;
    ids.clear();
    for (const RunningRoutine& routine : S().routines) ids.push_back(routine.id);
    for (RoutineId id : ids) {
        auto& routines = S().routines;
        auto it = std::find_if(routines.begin(), routines.end(), [id](const RunningRoutine& r) { return r.id == id; });
        if (it == routines.end()) continue;
        if (!OwnerStillRuns(*it)) {
            Finish(id);
            continue;
        }
        if (!IsDue(*it)) continue;
        if (!Resume(it->handle)) Finish(id);
    }
}

void Scheduler::Reset()
{
    // The list holds bare handles, so clearing it alone would leak the coroutine frames. The id
    // counter runs on, so an old id cannot match a later routine.
    for (RunningRoutine& routine : S().routines) routine.handle.destroy();
    S().routines.clear();
    S().delayedCalls.clear();
    std::lock_guard lock(S().queueMutex);
    S().mainThreadQueue.clear();
}

} // namespace Engine
