/*
 * Ties a panel's language callback to its lifetime, from start to destruction.
 */
#include "src/CorvoStudio/Frame/02_Manager/07_UI/UIPanel.h"

#include "src/CorvoStudio/Frame/01_Base/GameConst.h"
#include "src/CorvoStudio/Frame/01_Base/Handler.h"
#include "src/CorvoStudio/Frame/02_Manager/02_Event/EventManager.h"

namespace CorvoStudio::Frame::_02_Manager {

void UIPanel::Start() {
    languageSubscription_.Listen(_01_Base::GameConst::UpdateLanguage, _01_Base::Bind<&UIPanel::OnLanguageChange>(this));
    // Reaches the derived panel's override, which would otherwise wait for the next event.
    OnLanguageChange();
}

void UIPanel::OnDestroy() { languageSubscription_.Clear(); }

} // namespace CorvoStudio::Frame::_02_Manager
