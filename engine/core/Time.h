#pragma once
#include <cstdint>

namespace Engine {

// What Time reports; the frame loop advances it.
struct TimeState {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    double time = 0.0;
    double unscaledTime = 0.0;
    double realtime = 0.0;
    double fixedTime = 0.0;
    uint64_t frameCount = 0;
    float timeScale = 1.0f;
};

// Frame time. The frame loop advances it once per frame; everything else reads it.
class Time {
public:
    // Seconds of the last frame, scaled and clamped to maximumDeltaTime.
    static float deltaTime() { return state_.deltaTime; }
    // Seconds of the last frame, unscaled but clamped.
    static float unscaledDeltaTime() { return state_.unscaledDeltaTime; }
    // Scaled seconds since start.
    static double time() { return state_.time; }
    static double unscaledTime() { return state_.unscaledTime; }
    // Real seconds since start as the frame loop saw them (fixed steps when headless).
    static double realtimeSinceStartup() { return state_.realtime; }
    static uint64_t frameCount() { return state_.frameCount; }
    static float timeScale() { return state_.timeScale; }
    static void SetTimeScale(float scale) { state_.timeScale = scale < 0.0f ? 0.0f : scale; }
    static constexpr float fixedDeltaTime = 0.02f;
    static constexpr float maximumDeltaTime = 0.3333333f;
    // Scaled time at the last fixed step.
    static double fixedTime() { return state_.fixedTime; }

    // Called by the frame loop at the start of each frame with the real seconds elapsed.
    static void BeginFrame(double realDeltaSeconds);
    // Fixed steps due this frame; each call consumes one.
    static bool ConsumeFixedStep();
    static void Reset() { state_ = TimeState{}; }

private:
    static inline TimeState state_;
};

} // namespace Engine
