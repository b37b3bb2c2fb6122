#include "engine/tween/Ease.h"

#include <array>
#include <cstdint>
// tweeny needs the fixed-width integer types declared before it.
#include <tweeny.h>

namespace Engine {
namespace {

// tweeny samples a tween at whole milliseconds, so the 0..1 curve is laid over the longest
// span a segment can hold; 60000 also keeps quarters and halves on exact samples.
constexpr uint16_t kCurveMilliseconds = 60000;

using Curve = tweeny::tween<float>;

template <class Easing> Curve MakeCurve(Easing easing) {
    return tweeny::from(0.0f).to(1.0f).during(kCurveMilliseconds).via(easing);
}

struct NamedCurve {
    std::string_view name;
    Curve curve;
};

// One 0..1 float tween per easing, in the order of the enum.
const std::array<NamedCurve, 16>& Curves() {
    using E = tweeny::easing;
    static const std::array<NamedCurve, 16> curves = {{
        {"Linear", MakeCurve(E::linear)},
        {"InSine", MakeCurve(E::sinusoidalIn)},
        {"OutSine", MakeCurve(E::sinusoidalOut)},
        {"InOutSine", MakeCurve(E::sinusoidalInOut)},
        {"InQuad", MakeCurve(E::quadraticIn)},
        {"OutQuad", MakeCurve(E::quadraticOut)},
        {"InOutQuad", MakeCurve(E::quadraticInOut)},
        {"InCubic", MakeCurve(E::cubicIn)},
        {"OutCubic", MakeCurve(E::cubicOut)},
        {"InOutCubic", MakeCurve(E::cubicInOut)},
        {"InBack", MakeCurve(E::backIn)},
        {"OutBack", MakeCurve(E::backOut)},
        {"InOutBack", MakeCurve(E::backInOut)},
        {"InBounce", MakeCurve(E::bounceIn)},
        {"OutBounce", MakeCurve(E::bounceOut)},
        {"InOutBounce", MakeCurve(E::bounceInOut)},
    }};
    return curves;
}

size_t IndexOf(Ease ease) {
    return static_cast<size_t>(ease);
}

} // namespace

float Evaluate(Ease ease, float progress) {
    // The ends are pinned: some curves miss 0 or 1 by a rounding error.
    if (!(progress > 0.0f)) return 0.0f;
    if (progress >= 1.0f) return 1.0f;
    const size_t index = IndexOf(ease);
    if (index >= Curves().size()) return progress;
    return Curves()[index].curve.peek(progress);
}

std::string_view EaseName(Ease ease) {
    const size_t index = IndexOf(ease);
    return index < Curves().size() ? Curves()[index].name : "?";
}

} // namespace Engine
