#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/reflect/TypeRegistry.h"
#include "src/CorvoStudio/Frame/02_Manager/09_Guide/GuideCutout.h"
#include "src/CorvoStudio/Frame/02_Manager/09_Guide/GuideStep.h"

#include <string_view>
#include <vector>

namespace CorvoStudio::Frame::_02_Manager {

// A first-time tutorial: its direct children are its steps, shown one at a time over the
// mask. The tutorial's own code reports each step's action; after the last one the panel
// raises "OnFinishGuide" with its object.
class GuidePanel : public Engine::Behaviour {
public:
    static constexpr std::string_view kTypeName = "GuidePanel";

    Engine::Ref<GuideCutout> guideCutout;
    std::vector<Engine::Ref<GuideStep>> guideSteps;
    int currentStepNum = 0;
    bool isExcuting = false;

    static void Reflect(Engine::TypeBuilder<GuidePanel>&) {}

    // Before the first frame: collects the steps and shows the first. Derived tutorials call
    // it before subscribing.
    void Start() override;
    // When destroyed; derived tutorials drop their subscriptions here.
    void OnDestroy() override {}

    // The player did what step currentStepName asked: the next step, or the end. A report for
    // any other step is ignored.
    void ExcuteNextStep(std::string_view currentStepName);
    // Shows step stepNum alone and cuts its hole; a number outside the steps shows nothing
    // and leaves the panel refusing every later step.
    void ExcuteStep(int stepNum);
    void HideAllSteps();

private:
    void ShowStep(int stepNum);
    void InitSteps();
    bool IsStep(int stepNum) const { return stepNum >= 0 && stepNum < static_cast<int>(guideSteps.size()); }
};

} // namespace CorvoStudio::Frame::_02_Manager
