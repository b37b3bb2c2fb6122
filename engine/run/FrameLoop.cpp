#include "engine/run/FrameLoop.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/run/Scheduler.h"

#include <algorithm>

namespace Engine {
namespace {

struct Hook {
    int id;
    FrameLoop::Phase phase;
    FrameLoop::PhaseHook run;
};

std::vector<Hook>& Hooks()
{
    static std::vector<Hook> hooks;
    return hooks;
}

int nextHookId = 1;

void RunHooks(FrameLoop::Phase phase)
{
    // A copy: hooks may add or remove hooks.
    const std::vector<Hook> hooks = Hooks();
    for (const Hook& hook : hooks) {
        if (hook.phase == phase) {
            hook.run();
        }
    }
}

} // namespace

int FrameLoop::AddPhaseHook(Phase phase, PhaseHook hook)
{
    Hooks().push_back({nextHookId, phase, std::move(hook)});
    return nextHookId++;
}

void FrameLoop::RemovePhaseHook(int hookId)
{
    std::erase_if(Hooks(), [hookId](const Hook& hook) { return hook.id == hookId; });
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
    Hooks().clear();
    Scheduler::Reset();
}

} // namespace Engine
