/*
 * Leads through two steps by way of the base class, then hides the screen and stores two tutorials
 * as finished.
 */
#include "src/Scripts/UI/UI_BoosterPanel_Guide.h"

#include "src/CorvoStudio/Frame/02_Manager/07_UI/UIManager.h"
#include "src/CorvoStudio/Frame/02_Manager/09_Guide/GuideManager.h"
#include "src/Scripts/UI/UI_LogicalManager.h"

using CorvoStudio::Frame::_02_Manager::GuideManager;
using CorvoStudio::Frame::_02_Manager::UIManager;

void UI_BoosterPanel_Guide::Start() {
    GuidePanel::Start();
    step1_.Wire(Step1closeBtn, kTypeName, [this] { OnStep1closeBtn(); });
    step2_.Wire(Step2closeBtn, kTypeName, [this] { OnStep2closeBtn(); });
}

void UI_BoosterPanel_Guide::OnDestroy() {
    // Reverse order of Start: the buttons are released before the base class cleans up.
    step1_.Unwire();
    step2_.Unwire();
    GuidePanel::OnDestroy();
}

void UI_BoosterPanel_Guide::OnStep1closeBtn() {
    ExcuteNextStep("Step1");
}

void UI_BoosterPanel_Guide::OnStep2closeBtn() {
    const UI_LogicalManager* screens = UI_LogicalManager::Instance();
    if (!screens) return;
    if (UIManager* panels = UIManager::Instance(); panels && screens->UI_BoosterPanel_Guide)
        panels->HidePanel(screens->UI_BoosterPanel_Guide.Get());
    if (GuideManager* guides = GuideManager::Instance()) {
        // Status 1 goes under the template's name, while UI_BoosterPanel asks by its object's
        // name, so the two must match.
        guides->SetPanelGuideFinishStatus(screens->TemplateName("UI_BoosterPanel"), 1);
        guides->SetPanelGuideFinishStatus(screens->TemplateName("UI_TileSpawnList"), 1);
    }
}
