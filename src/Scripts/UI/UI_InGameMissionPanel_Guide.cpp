/*
 * Wires the close button after the base tutorial has started and unwires it before the base cleans
 * up; a press finishes the single step, then hides the tutorial.
 */
#include "src/Scripts/UI/UI_InGameMissionPanel_Guide.h"

#include "src/CorvoStudio/Frame/02_Manager/07_UI/UIManager.h"
#include "src/Scripts/UI/UI_LogicalManager.h"

using CorvoStudio::Frame::_02_Manager::UIManager;

void UI_InGameMissionPanel_Guide::Start() {
    GuidePanel::Start();
    close_.Wire(closeBtn, kTypeName, [this] { OnCliseBtnClick(); });
}

void UI_InGameMissionPanel_Guide::OnDestroy() {
    close_.Unwire();
    GuidePanel::OnDestroy();
}

void UI_InGameMissionPanel_Guide::OnCliseBtnClick() {
    ExcuteNextStep("Step1");
    const UI_LogicalManager* screens = UI_LogicalManager::Instance();
    // The panel manager is given the template, not this instance, to say which panel to hide.
    if (UIManager* panels = UIManager::Instance(); panels && screens && screens->UI_InGameMissionPanel_Guide)
        panels->HidePanel(screens->UI_InGameMissionPanel_Guide.Get());
}
