/*
 * Grows the tutorial box in at the start and, on the close button, finishes its one step and hides
 * the panel.
 */
#include "src/Scripts/UI/UI_GameConnectionScorePanel_Guide.h"

#include "engine/tween/TransformTweens.h"
#include "src/CorvoStudio/Frame/02_Manager/07_UI/UIManager.h"
#include "src/Scripts/UI/UI_LogicalManager.h"

using CorvoStudio::Frame::_02_Manager::UIManager;

namespace {
constexpr float kPopupGrowSeconds = 0.6f;
} // namespace

void UI_GameConnectionScorePanel_Guide::Start() {
    GuidePanel::Start();
    if (popup) Engine::TweenScale(popup->transform(), glm::vec3(1.0f), kPopupGrowSeconds);
    close_.Wire(closeBtn, kTypeName, [this] { OnCloseBtnClick(); });
}

// Undoes Start in reverse order, with the base class last.
void UI_GameConnectionScorePanel_Guide::OnDestroy() {
    close_.Unwire();
    GuidePanel::OnDestroy();
}

void UI_GameConnectionScorePanel_Guide::OnCloseBtnClick() {
    // Finished before hiding, because the score panel's handler ignores a guide panel that no
    // longer exists.
    ExcuteNextStep("Step1");
    const UI_LogicalManager* screens = UI_LogicalManager::Instance();
    if (UIManager* panels = UIManager::Instance();
        panels && screens && screens->UI_GameConnectionScorePanel_Guide)
        panels->HidePanel(screens->UI_GameConnectionScorePanel_Guide.Get());
}
