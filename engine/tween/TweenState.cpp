#include "engine/tween/TweenState.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Engine::Detail {
namespace {

// Frame deltas are floats: a delay or a tween of 1 s stepped by 0.02 s should end on the 50th step.
constexpr double kEndToleranceSeconds = 1e-5;

bool TargetGone(const TweenState& state) {
    return state.hasTarget && !state.target;
}

bool IsYoyoBackwards(const TweenState& state, int64_t loop) {
    return state.loopType == LoopType::Yoyo && loop % 2 == 1;
}

// Progress where the whole tween ends: a Yoyo with an even number of loops ends at the start.
float FinalProgress(const TweenState& state) {
    if (state.loops < 0) return 1.0f;
    return IsYoyoBackwards(state, state.loops - 1) ? 0.0f : 1.0f;
}

float EasedProgress(const TweenState& state, float progress) {
    return state.customEase ? state.customEase(progress) : Evaluate(state.ease, progress);
}

// Runs a callback from a copy: it may replace itself or kill its own tween.
void Run(const std::function<void()>& callback) {
    if (callback) {
        const std::function<void()> call = callback;
        call();
    }
}

void Begin(TweenState& state) {
    state.started = true;
    if (state.driver.begin) state.driver.begin();
}

// Puts the value and ends the tween when isLast; callbacks run only while it stays alive.
void Put(TweenState& state, float progress, bool isLast, bool runUpdate) {
    state.driver.apply(EasedProgress(state, progress));
    if (runUpdate && !state.finished) Run(state.onUpdate);
    if (!isLast || state.finished) return;
    state.finished = true;
    if (TargetGone(state)) return;
    const std::function<void()> onComplete = std::move(state.onComplete);
    state.onComplete = nullptr;
    if (onComplete) onComplete();
}

} // namespace

void Advance(TweenState& state, float deltaSeconds) {
    if (state.finished) return;
    if (TargetGone(state)) {
        state.finished = true;
        return;
    }
    double stepSeconds = deltaSeconds;
    if (!state.started) {
        state.delayElapsedSeconds += deltaSeconds;
        const double pastDelaySeconds = static_cast<double>(state.delayElapsedSeconds) - state.delaySeconds;
        if (pastDelaySeconds + kEndToleranceSeconds < 0.0) return;
        // What is left of this step past the delay already counts for the tween.
        stepSeconds = std::max(0.0, pastDelaySeconds);
        Begin(state);
        if (state.finished || TargetGone(state)) {
            state.finished = true;
            return;
        }
    }

    state.elapsedSeconds += stepSeconds;
    const double duration = state.durationSeconds;
    if (duration <= 0.0) {
        Put(state, FinalProgress(state), true, true);
        return;
    }
    const double cycles = (state.elapsedSeconds + kEndToleranceSeconds) / duration;
    if (state.loops >= 0 && cycles >= state.loops) {
        Put(state, FinalProgress(state), true, true);
        return;
    }
    const double loop = std::floor(state.elapsedSeconds / duration);
    const float local = static_cast<float>(state.elapsedSeconds / duration - loop);
    const bool backwards = IsYoyoBackwards(state, static_cast<int64_t>(loop));
    Put(state, backwards ? 1.0f - local : local, false, true);
}

void Complete(TweenState& state) {
    if (state.finished) return;
    if (TargetGone(state)) {
        state.finished = true;
        return;
    }
    if (!state.started) {
        Begin(state);
        if (state.finished || TargetGone(state)) {
            state.finished = true;
            return;
        }
    }
    Put(state, FinalProgress(state), true, false);
}

} // namespace Engine::Detail
