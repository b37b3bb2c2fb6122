#pragma once
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace Engine::Detail {

// One tween as the scheduler keeps it; handles see it through a weak_ptr.
struct TweenState {
    Ref<Object> target;
    bool hasTarget = false;
    TweenDriver driver;
    float durationSeconds = 0.0f;
    float delaySeconds = 0.0f;
    Ease ease = Ease::OutQuad;
    EaseFunction customEase; // wins over ease when set
    int loops = 1;           // negative: forever
    LoopType loopType = LoopType::Restart;
    bool unscaledTime = false;
    std::function<void()> onComplete;
    std::function<void()> onUpdate;

    float delayElapsedSeconds = 0.0f;
    double elapsedSeconds = 0.0; // since the start, the delay not counted
    bool started = false;
    bool finished = false;
};

// Moves the tween on by deltaSeconds: the delay, then begin, apply, OnUpdate, and OnComplete
// on the step that reaches the end. A destroyed target ends it without callbacks.
void Advance(TweenState& state, float deltaSeconds);

// Puts the final value at once and runs OnComplete (Kill with complete).
void Complete(TweenState& state);

} // namespace Engine::Detail
