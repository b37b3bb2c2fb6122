/*
 * Advances the shared frame time and hands out fixed steps against the scaled time it has built
 * up.
 */
#include "engine/core/Time.h"

#include "engine/core/Clock.h"

#include <algorithm>

namespace Engine {

void Time::BeginFrame(double realDeltaSeconds) {
    const double real = std::max(0.0, realDeltaSeconds);
    state_.realtime += real;
    Clock::AdvanceFrameSeconds(real);
    state_.unscaledDeltaTime = static_cast<float>(std::min<double>(real, maximumDeltaTime));
    state_.deltaTime = state_.unscaledDeltaTime * state_.timeScale;
    state_.unscaledTime += state_.unscaledDeltaTime;
    state_.time += state_.deltaTime;
    ++state_.frameCount;
}

bool Time::ConsumeFixedStep() {
    // With fixedTime 0.04 and time 0.07 one step fits, reaching 0.06; the next would need 0.08, so
    // it returns false.
    if (state_.fixedTime + fixedDeltaTime > state_.time + 1e-9) return false;
    state_.fixedTime += fixedDeltaTime;
    return true;
}

} // namespace Engine
