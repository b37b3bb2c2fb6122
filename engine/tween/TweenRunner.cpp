/*
 * Keeps the one shared list of tweens and moves them on through a frame loop hook. StartTween
 * appends a state and returns a handle to it, and Step passes each state to Detail::Advance.
 * Ending a tween only sets its finished flag; the entry leaves the list later. While stepping is
 * set, the kill and complete calls leave the list's size alone, because Step is walking it by
 * index.
 */
#include "engine/tween/TweenRunner.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/run/FrameLoop.h"
#include "engine/tween/TweenState.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace Engine {
namespace {

struct RunnerState {
    std::vector<std::shared_ptr<Detail::TweenState>> tweens; // in creation order
    bool stepping = false;
    int hookId = 0;
};

RunnerState& R() {
    static RunnerState state;
    return state;
}

// Erases flagged tweens and keeps the rest in creation order. It must not run inside the Step
// loop: the list would shrink below the count taken there.
void DropFinished() {
    std::erase_if(R().tweens, [](const auto& tween) { return tween->finished; });
}

} // namespace

Tween StartTween(Ref<Object> target, float durationSeconds, TweenDriver driver) {
    if (!driver.apply) {
        Log::Error("StartTween: a tween needs an apply hook; none started");
        return Tween{};
    }
    auto state = std::make_shared<Detail::TweenState>();
    state->target = target;
    // Remembered here so that a target that later reads as null means destroyed, not never given.
    state->hasTarget = target.GetHandle().generation != 0;
    state->driver = std::move(driver);
    // isfinite also turns away NaN and infinity, which could never reach an end.
    if (!(std::isfinite(durationSeconds) && durationSeconds >= 0.0f)) {
        Log::Warning("StartTween: duration must be a number of seconds >= 0; the tween ends at once");
        durationSeconds = 0.0f;
    }
    state->durationSeconds = durationSeconds;
    R().tweens.push_back(state);
    return Tween(state);
}

void TweenRunner::Install() {
    RunnerState& runner = R();
    // Without the removal a second Install would step every tween twice per frame.
    if (runner.hookId != 0) FrameLoop::RemovePhaseHook(runner.hookId);
    // Once per frame, in the tween phase.
    runner.hookId = FrameLoop::AddPhaseHook(FrameLoop::Phase::Tweens,
                                            [] { Step(Time::deltaTime(), Time::unscaledDeltaTime()); });
}

void TweenRunner::Step(float scaledDeltaSeconds, float unscaledDeltaSeconds) {
    RunnerState& runner = R();
    // A nested step would advance tweens twice, and its DropFinished would shorten the list under
    // the outer loop.
    if (runner.stepping) {
        Log::Error("TweenRunner::Step called from inside a tween callback; ignored");
        return;
    }
    runner.stepping = true;
    // Tweens added by callbacks land past this count and wait for the next step.
    const size_t count = runner.tweens.size();
    for (size_t i = 0; i < count; ++i) {
        // A copy keeps the tween alive while its callbacks run and the list grows.
        const std::shared_ptr<Detail::TweenState> tween = runner.tweens[i];
        Detail::Advance(*tween, tween->unscaledTime ? unscaledDeltaSeconds : scaledDeltaSeconds);
    }
    runner.stepping = false;
    DropFinished();
}

void TweenRunner::KillAll() {
    for (const auto& tween : R().tweens) {
        tween->finished = true;
    }
    // During a step the flags are enough: Step drops the tweens when its loop is over.
    if (!R().stepping) R().tweens.clear();
}

void TweenRunner::KillTweensOf(const Object* target) {
    if (!target) return;
    for (const auto& tween : R().tweens) {
        if (tween->hasTarget && tween->target.Get() == target) tween->finished = true;
    }
    if (!R().stepping) DropFinished();
}

void TweenRunner::CompleteTweensOf(const Object* target) {
    if (!target) return;
    // OnComplete may start or kill tweens: work on the ones that stood here.
    std::vector<std::shared_ptr<Detail::TweenState>> running;
    for (const auto& tween : R().tweens)
        if (!tween->finished && tween->hasTarget && tween->target.Get() == target) running.push_back(tween);
    // Checked again because an earlier OnComplete may have killed this one since it was collected.
    for (const auto& tween : running)
        if (!tween->finished) Detail::Complete(*tween);
    if (!R().stepping) DropFinished();
}

int TweenRunner::Count() {
    const auto& tweens = R().tweens;
    // Tweens flagged during a step are still in the list, so its size would count too many.
    return static_cast<int>(
        std::count_if(tweens.begin(), tweens.end(), [](const auto& t) { return !t->finished; }));
}

} // namespace Engine
