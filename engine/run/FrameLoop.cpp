#include "engine/run/FrameLoop.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/run/Scheduler.h"

#include <algorithm>
#include <memory>

namespace Engine {
namespace {

struct Hook {
    int id;
    FrameLoop::Phase phase;
    // Shared, so a hook that adds hooks (moving the list) runs on from where it stands;
    // null once removed while the hooks run.
    std::shared_ptr<const FrameLoop::PhaseHook> run;
};

struct Hooks {
    std::vector<Hook> list;
    int runningDepth = 0;
};

Hooks& AllHooks()
{
    static Hooks hooks;
    return hooks;
}

int nextHookId = 1;

// Hooks added while they run wait for the next pass; a hook removed while they run does
// not run again, and leaves the list once the outermost pass is done.
void RunHooks(FrameLoop::Phase phase)
{
    Hooks& hooks = AllHooks();
    ++hooks.runningDepth;
    const size_t count = hooks.list.size();
    for (size_t i = 0; i < count && i < hooks.list.size(); ++i) { // a hook may reset them all
        if (hooks.list[i].phase != phase || !hooks.list[i].run) continue;
        const std::shared_ptr<const FrameLoop::PhaseHook> run = hooks.list[i].run;
        (*run)();
    }
    if (--hooks.runningDepth == 0) std::erase_if(hooks.list, [](const Hook& hook) { return !hook.run; });
}

} // namespace

int FrameLoop::AddPhaseHook(Phase phase, PhaseHook hook)
{
    AllHooks().list.push_back({nextHookId, phase, std::make_shared<const PhaseHook>(std::move(hook))});
    return nextHookId++;
}

void FrameLoop::RemovePhaseHook(int hookId)
{
    Hooks& hooks = AllHooks();
    for (Hook& hook : hooks.list)
        if (hook.id == hookId) hook.run = nullptr;
    if (hooks.runningDepth == 0) std::erase_if(hooks.list, [](const Hook& hook) { return !hook.run; });
}

void FrameLoop::RunFrame(double realDeltaSeconds)
{
    Time::BeginFrame(realDeltaSeconds);
    Scheduler::DrainMainThreadQueue();
    RunHooks(Phase::FrameStart);
    World::RunPendingStarts();
    while (Time::ConsumeFixedStep()) {
        World::RunFixedUpdate();
    }
    World::RunUpdate();
    Scheduler::RunDue();
    RunHooks(Phase::AfterUpdate);
    RunHooks(Phase::Tweens);
    World::RunLateUpdate();
    RunHooks(Phase::AfterLateUpdate);
    World::FlushDestroys();
    RunHooks(Phase::FrameEnd);
}

void FrameLoop::Reset()
{
    AllHooks().list.clear();
    Scheduler::Reset();
}

} // namespace Engine
