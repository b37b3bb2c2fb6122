/*
 * Runs a tutorial as a sequence of steps, moving on when the current step is reported by name.
 * Start collects the steps and shows step 0; each matching ExcuteNextStep shows the next one, and
 * after the last it raises the finish event. currentStepNum links the two methods, telling which
 * report is expected.
 */
#include "src/CorvoStudio/Frame/02_Manager/09_Guide/GuidePanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "src/CorvoStudio/Frame/02_Manager/02_Event/EventManager.h"
#include "src/CorvoStudio/Frame/02_Manager/09_Guide/GuideConst.h"

namespace CorvoStudio::Frame::_02_Manager {

void GuidePanel::Start() {
    guideCutout = gameObject()->GetComponentInChildren<GuideCutout>(true);
    currentStepNum = 0;
    // Has to come before ExcuteStep, which checks its number against the collected list.
    InitSteps();
    ExcuteStep(0);
}

void GuidePanel::InitSteps() {
    guideSteps.clear();
    const Engine::Transform* own = transform();
    // Child order sets step order. Children without a GuideStep are passed over, so a step's
    // number can differ from its child index.
    for (int i = 0; i < own->childCount(); ++i)
        if (auto* step = own->GetChild(i)->gameObject()->GetComponent<GuideStep>())
            guideSteps.emplace_back(step);
}

void GuidePanel::HideAllSteps() {
    for (const Engine::Ref<GuideStep>& step : guideSteps)
        if (step) step->gameObject()->SetActive(false);
}

void GuidePanel::ShowStep(int stepNum) {
    if (IsStep(stepNum) && guideSteps[stepNum]) guideSteps[stepNum]->gameObject()->SetActive(true);
}

void GuidePanel::ExcuteStep(int stepNum) {
    if (isExcuting) return;
    HideAllSteps();
    // The step's object is made active before its hole is cut.
    ShowStep(stepNum);
    isExcuting = true;
    currentStepNum = stepNum;
    if (!IsStep(stepNum)) return;
    if (GuideStep* step = guideSteps[stepNum].Get()) {
        if (guideCutout)
            step->Excute(*guideCutout);
        else
            Engine::Log::Error("CorvoFramework: the tutorial '" + gameObject()->name() + "' has no mask");
    }
    isExcuting = false;
}

void GuidePanel::ExcuteNextStep(std::string_view currentStepName) {
    if (!IsStep(currentStepNum) || !guideSteps[currentStepNum]) return;
    // A late or repeated report names a step that is no longer current, so it doesn't skip ahead
    // unless two steps share a name.
    if (guideSteps[currentStepNum]->stepName != currentStepName) return;
    // With 3 steps, a report at index 1 shows step 2, while a report at index 2 raises the event.
    if (currentStepNum + 1 < static_cast<int>(guideSteps.size())) {
        HideAllSteps();
        ExcuteStep(currentStepNum + 1);
        return;
    }
    if (EventManager* events = EventManager::Instance())
        events->EventTrigger<Engine::Ref<Engine::GameObject>>(GuideConst::OnFinishGuide,
                                                              Engine::Ref<Engine::GameObject>(gameObject()));
}

} // namespace CorvoStudio::Frame::_02_Manager
