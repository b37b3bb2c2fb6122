#pragma once
#include <functional>
#include <string_view>

namespace Engine {

// The standard easing curves. Each maps progress 0..1 to eased progress, exactly 0 at 0 and
// exactly 1 at 1; the Back family overshoots in between.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

// A curve of our own: progress 0..1 in, eased progress out (a KeyframeCurve converts to one).
using EaseFunction = std::function<float(float progress)>;

// Eased progress for progress clamped into [0, 1].
float Evaluate(Ease ease, float progress);

// "OutQuad" and so on; "?" for a value outside the enum.
std::string_view EaseName(Ease ease);

} // namespace Engine
