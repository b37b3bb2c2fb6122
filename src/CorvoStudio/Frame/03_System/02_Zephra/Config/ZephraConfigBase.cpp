/*
 * Builds the animation easing by copying the configured keys into a new linear curve, so editing
 * the list later leaves an easing that was already returned unchanged.
 */
#include "src/CorvoStudio/Frame/03_System/02_Zephra/Config/ZephraConfigBase.h"

#include "engine/tween/KeyframeCurve.h"

namespace CorvoStudio::Frame::_03_System {

Engine::EaseFunction ZephraConfigBase::AnimationEase() const {
    if (animationCurve.empty())
        return [](float progress) { return Engine::Evaluate(Engine::Ease::OutQuad, progress); };
    Engine::KeyframeCurve curve({}, Engine::KeyframeCurve::Interpolation::Linear);
    for (const glm::vec2& key : animationCurve) curve.AddKey(key.x, key.y);
    return curve;
}

} // namespace CorvoStudio::Frame::_03_System
