#pragma once

namespace Engine {

class Object;

// Advances every tween once per frame, in the frame loop's tween phase (after delayed
// calls and coroutines, before LateUpdate). Tweens advance in the order they were created;
// one created during a step is first advanced by the next step.
class TweenRunner {
public:
    // Hooks Step into the frame loop with Time's scaled and unscaled delta. Calling it again
    // replaces the hook, so it is safe after FrameLoop::Reset too.
    static void Install();

    // Advances scaled tweens by scaledDeltaSeconds and unscaled ones by unscaledDeltaSeconds.
    static void Step(float scaledDeltaSeconds, float unscaledDeltaSeconds);

    // Kills every tween without completing it.
    static void KillAll();
    // Kills, without completing, the tweens whose target is target (a Transform's tweens
    // target the Transform, not its GameObject).
    static void KillTweensOf(const Object* target);
    // Jumps each running tween of target to its final value and runs its OnComplete, in
    // creation order (as Kill with complete does for one tween).
    static void CompleteTweensOf(const Object* target);
    // Tweens still running or waiting out their delay.
    static int Count();
};

} // namespace Engine
