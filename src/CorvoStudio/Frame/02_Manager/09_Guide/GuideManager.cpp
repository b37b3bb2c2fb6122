/*
 * Keeps each panel's tutorial status as an integer saved under the panel's name, and hides a
 * tutorial panel when its finish event arrives. That event does not write the status;
 * SetPanelGuideFinishStatus does.
 */
#include "src/CorvoStudio/Frame/02_Manager/09_Guide/GuideManager.h"

#include "src/CorvoStudio/Frame/01_Base/Handler.h"
#include "src/CorvoStudio/Frame/02_Manager/02_Event/EventManager.h"
#include "src/CorvoStudio/Frame/02_Manager/07_UI/UIManager.h"
#include "src/CorvoStudio/Frame/02_Manager/09_Guide/GuideConst.h"
#include "src/CorvoStudio/Frame/03_System/01_Save/SaveManager.h"

namespace CorvoStudio::Frame::_02_Manager {

using _03_System::SaveManager;

// A stored 0 gives false, 1 or 2 gives true, and an empty result becomes 1, so true.
bool GuideManager::IsPanelGuideFinish(std::string_view panelName) const {
    // A store that cannot be read says nothing of the tutorial: it is not shown again for that.
    return SaveManager::TryGetInt(panelName).value_or(1) != 0;
}

void GuideManager::SetPanelGuideFinishStatus(std::string_view panelName, int status) {
    SaveManager::SetInt(panelName, status);
}

void GuideManager::Start() {
    subscriptions_.Listen(GuideConst::OnFinishGuide, _01_Base::Bind<&GuideManager::OnFinishGuide>(this));
}

void GuideManager::OnDestroy() { subscriptions_.Clear(); }

void GuideManager::OnFinishGuide(const Engine::Ref<Engine::GameObject>& guidePanel) {
    if (!guidePanel) return;
    // Hidden by name because the event carries the live instance, which is named like its
    // template.
    if (UIManager* panels = UIManager::Instance()) panels->HidePanel(guidePanel->name());
}

} // namespace CorvoStudio::Frame::_02_Manager
