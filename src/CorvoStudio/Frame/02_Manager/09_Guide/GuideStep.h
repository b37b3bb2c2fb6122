#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "src/CorvoStudio/Frame/02_Manager/09_Guide/GuideCutoutType.h"

#include <string>
#include <string_view>

namespace CorvoStudio::Frame::_02_Manager {

class GuideCutout;

// One step of a tutorial panel (a direct child of it): the control it points at, the shape
// of the hole around it, whether touches reach that control, and its explanation box.
class GuideStep final : public Engine::Behaviour {
public:
    static constexpr std::string_view kTypeName = "GuideStep";

    std::string stepName;
    Engine::Ref<Engine::RectTransform> target;
    GuideCutoutType guideCutoutType = GuideCutoutType::Rect;
    bool canPassClick = true;
    bool NeedchildPanelScaleAnimation = false;
    Engine::Ref<Engine::GameObject> childPanel;

    static void Reflect(Engine::TypeBuilder<GuideStep>& type) {
        type.Field("stepName", &GuideStep::stepName)
            .Field("target", &GuideStep::target)
            .Field("guideCutoutType", &GuideStep::guideCutoutType)
            .Field("canPassClick", &GuideStep::canPassClick)
            .Field("NeedchildPanelScaleAnimation", &GuideStep::NeedchildPanelScaleAnimation)
            .Field("childPanel", &GuideStep::childPanel);
    }

    // When the step's object is shown: grows the explanation box in when asked to.
    void OnEnable() override;
    // When it is hidden: a box half grown stops where it is.
    void OnDisable() override { grow_.Kill(); }

    // Cuts this step's hole in the mask.
    void Excute(GuideCutout& guideCutout);

private:
    Engine::Tween grow_;
};

} // namespace CorvoStudio::Frame::_02_Manager
