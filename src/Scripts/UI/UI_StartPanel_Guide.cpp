/*
 * Moves a tutorial along from game events: a pressed slot, a turned tile and a confirmed placement
 * each ask GuidePanel to finish a named step. Start asks for the first step's end at once if a
 * tile is already on offer, then subscribes; OnDestroy drops the subscriptions. The turning step
 * also keeps its own count in RotateTimes.
 */
#include "src/Scripts/UI/UI_StartPanel_Guide.h"

#include "src/CorvoStudio/Frame/01_Base/Handler.h"
#include "src/CorvoStudio/Frame/02_Manager/02_Event/EventManager.h"
#include "src/Scripts/HexSpawner.h"
#include "src/Scripts/ProjectConst.h"

using CorvoStudio::Frame::_01_Base::Bind;
using CorvoStudio::Frame::_02_Manager::EventManager;
using Guide = UI_StartPanel_Guide;

namespace {
// RotationText writes this number as a literal "/3", so the two have to change together.
constexpr int kRotationsToLearn = 3;
} // namespace

std::string Guide::RotationText(int rotateTimes) {
    return "区域内滑动可以对地块进行左右旋转\n请尝试滑动 （" + std::to_string(rotateTimes) + "/3）次";
}

void Guide::Start() {
    GuidePanel::Start();
    // A slot tapped before the tutorial came (the board takes presses as the title leaves):
    // the tile is on offer already, so the tutorial starts at its swipes.
    if (const Engine::GameObject* found = Engine::GameObject::Find("HexSpawner"))
        if (const auto* spawner = found->GetComponent<HexSpawner>(); spawner && spawner->IsShowTile)
            ExcuteNextStep("Step1");
    auto& on = subscriptions_;
    on.Listen(ProjectConst::OnIndicatorClick, Bind<&Guide::OnIndicatorClick>(this));
    on.Listen(ProjectConst::OnTileRotationStart, Bind<&Guide::OnTileRotationStart>(this));
    on.Listen(ProjectConst::OnUI_TilePlacePanelClick, Bind<&Guide::OnUI_TilePlacePanelClick>(this));
}

void Guide::OnDestroy() {
    GuidePanel::OnDestroy();
    subscriptions_.Clear();
}

void Guide::OnIndicatorClick(const Engine::Ref<Engine::Transform>&) {
    ExcuteNextStep("Step1");
}

void Guide::CountRotation() {
    // The index and the pointer are tested before stepName is read, so a turn that comes before
    // the first step or after the last is not counted.
    const bool onSwipeStep = currentStepNum >= 0 && currentStepNum < static_cast<int>(guideSteps.size()) &&
                             guideSteps[currentStepNum] && guideSteps[currentStepNum]->stepName == "Step2";
    if (!onSwipeStep) return;
    ++RotateTimes;
    if (step2Tmp) step2Tmp->text = RotationText(RotateTimes);
    if (RotateTimes >= kRotationsToLearn) ExcuteNextStep("Step2");
}

void Guide::OnUI_TilePlacePanelClick(const UIArgs&) {
    ExcuteNextStep("Step3");
}
