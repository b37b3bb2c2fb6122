/*
 * Grows a step's explanation box when the step is shown, and passes the step's target, shape and
 * click setting to the mask.
 */
#include "src/CorvoStudio/Frame/02_Manager/09_Guide/GuideStep.h"

#include "engine/tween/TransformTweens.h"
#include "src/CorvoStudio/Frame/02_Manager/09_Guide/GuideCutout.h"

namespace CorvoStudio::Frame::_02_Manager {

namespace {
constexpr float kChildPanelGrowSeconds = 0.6f;
} // namespace

void GuideStep::OnEnable() {
    if (!NeedchildPanelScaleAnimation || !childPanel) return;
    // Ends a growth still under way, so two tweens don't drive the same scale.
    grow_.Kill();
    grow_ = Engine::TweenScale(childPanel->transform(), glm::vec3(1.0f), kChildPanelGrowSeconds);
}

void GuideStep::Excute(GuideCutout& guideCutout) {
    guideCutout.ShowGuideCutout(target.Get(), guideCutoutType, canPassClick);
}

} // namespace CorvoStudio::Frame::_02_Manager
