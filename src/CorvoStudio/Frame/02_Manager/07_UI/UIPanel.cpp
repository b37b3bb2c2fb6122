/*
 * Ties a panel's texts to the language event: Start subscribes and shows them once, OnDestroy
 * unsubscribes, and subscribed_ tells it whether there is a listener to remove.
 */
#include "src/CorvoStudio/Frame/02_Manager/07_UI/UIPanel.h"

#include "src/CorvoStudio/Frame/01_Base/GameConst.h"
#include "src/CorvoStudio/Frame/01_Base/Handler.h"
#include "src/CorvoStudio/Frame/02_Manager/02_Event/EventManager.h"

namespace CorvoStudio::Frame::_02_Manager {

void UIPanel::Start() {
    if (EventManager* events = EventManager::Instance()) {
        events->AddListener(_01_Base::GameConst::UpdateLanguage,
                            _01_Base::Bind<&UIPanel::OnLanguageChange>(this));
        subscribed_ = true;
    }
    // Runs without an event manager too: the panel then still shows its texts once.
    OnLanguageChange();
}

void UIPanel::OnDestroy() {
    if (!subscribed_) return;
    if (EventManager* events = EventManager::Instance())
        events->RemoveListener(_01_Base::GameConst::UpdateLanguage,
                               _01_Base::Bind<&UIPanel::OnLanguageChange>(this));
    subscribed_ = false;
}

} // namespace CorvoStudio::Frame::_02_Manager
