/*
 * Implements the tween handle as a weak reference to shared state that it does not keep alive.
 * Calls go through Live, which yields nothing once the state is gone or finished, so stale handles
 * do nothing.
 */
#include "engine/tween/Tween.h"

#include "engine/tween/TweenState.h"

#include <cmath>

namespace Engine {

// The returned shared pointer keeps the state alive while the caller works on it, even if
// callbacks run meanwhile.
std::shared_ptr<Detail::TweenState> Tween::Live() const {
    std::shared_ptr<Detail::TweenState> state = state_.lock();
    return state && !state->finished ? state : nullptr;
}

bool Tween::IsActive() const {
    return Live() != nullptr;
}

void Tween::Kill(bool complete) {
    const std::shared_ptr<Detail::TweenState> state = Live();
    if (!state) return;
    if (complete) {
        Detail::Complete(*state);
    } else {
        state->finished = true;
    }
}

Tween& Tween::SetDelay(float seconds) {
    if (const auto state = Live(); state && !state->started) {
        // Negative, NaN and infinite delays become 0.
        state->delaySeconds = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
    }
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    if (const auto state = Live()) {
        state->ease = ease;
        // Drops an earlier custom curve so that only the named ease remains; passing an empty
        // function to the other overload has the same effect on it.
        state->customEase = nullptr;
    }
    return *this;
}

Tween& Tween::SetEase(EaseFunction curve) {
    if (const auto state = Live()) state->customEase = std::move(curve);
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (const auto state = Live()) {
        state->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        state->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
    if (const auto state = Live()) state->unscaledTime = unscaledTime;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    // There is one slot, so a second call replaces the first callback.
    if (const auto state = Live()) state->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (const auto state = Live()) state->onUpdate = std::move(callback);
    return *this;
}

} // namespace Engine
