#pragma once
#include "engine/core/ObjectRef.h"
#include "engine/tween/Ease.h"

#include <functional>
#include <memory>

namespace Engine {

class Object;

enum class LoopType {
    Restart, // every loop runs from the start value to the end value
    Yoyo,    // loops alternate: forwards, then back to the start value
};

namespace Detail {
struct TweenState;
}

// What one kind of tween does; the scheduler drives every tween through these two hooks.
struct TweenDriver {
    // Once, when the tween starts after its delay: read the start value here.
    std::function<void()> begin;
    // After begin, at every step: put the value at eased progress (0 = start, 1 = end; the
    // Back curves go beyond both). With a standard ease the last step passes exactly 0 or 1.
    std::function<void(float easedProgress)> apply;
};

// A weak handle to a tween. Every call is safe once the tween has ended (and then does
// nothing). Setters return the handle so calls chain: TweenMove(...).SetDelay(0.5f).SetEase(...).
class Tween {
public:
    Tween() = default;

    // Running or waiting out its delay; false once completed or killed.
    bool IsActive() const;
    // Stops the tween. With complete it first jumps to its final value and runs OnComplete.
    void Kill(bool complete = false);

    // Seconds to wait before starting; the start value is read when the delay is over.
    // Ignored once the tween has started.
    Tween& SetDelay(float seconds);
    // Default OutQuad.
    Tween& SetEase(Ease ease);
    // A custom curve: progress 0..1 in, eased progress out (0 = start value, 1 = end value).
    Tween& SetEase(EaseFunction curve);
    // loops cycles of the tween; -1 (any negative) repeats forever, 0 counts as 1.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // With unscaledTime the tween runs on real time and ignores Time::timeScale.
    Tween& SetUpdate(bool unscaledTime);

    // Runs once, after the step that put the last value, unless the tween was killed
    // without complete or its target was destroyed. It may start and kill tweens.
    Tween& OnComplete(std::function<void()> callback);
    // Runs after every step that put a value.
    Tween& OnUpdate(std::function<void()> callback);

private:
    friend Tween StartTween(Ref<Object> target, float durationSeconds, TweenDriver driver);
    explicit Tween(std::weak_ptr<Detail::TweenState> state) : state_(std::move(state)) {}
    std::shared_ptr<Detail::TweenState> Live() const;

    std::weak_ptr<Detail::TweenState> state_;
};

// Starts a tween lasting durationSeconds per loop. It is killed, without OnComplete, as
// soon as target reads empty; a default (never set) target means it has none.
// It is first advanced by the next TweenRunner::Step.
Tween StartTween(Ref<Object> target, float durationSeconds, TweenDriver driver);

} // namespace Engine
