/*
 * Feeds queued tips through one label: AddTip appends and calls Show, which takes the front text,
 * sets isShow and plays the animation, whose end event clears isShow and calls Show again. isShow
 * is the gate between them: while it is set, new tips only queue up.
 */
#include "src/CorvoStudio/Frame/02_Manager/07_UI/UITips.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Text.h"
#include "src/CorvoStudio/Frame/02_Manager/06_Localization/LocalizationManager.h"

namespace CorvoStudio::Frame::_02_Manager {

void UITips::Reflect(Engine::TypeBuilder<UITips>& type) {
    type.Inherit<UIPanel>()
        .Field("infoText", &UITips::infoText)
        .Field("animator", &UITips::animator, Engine::kFieldTransient)
        .Field("isShow", &UITips::isShow, Engine::kFieldTransient);
}

void UITips::CacheAnimator() {
    if (animatorCached_) return;
    // Set before the lookup, so a missing animator is searched for and warned about once, not at
    // every tip.
    animatorCached_ = true;
    animator = gameObject()->GetComponent<Engine::Animator>();
    if (!animator) {
        Engine::Log::Warning("CorvoFramework: UITips on \"" + gameObject()->name() +
                             "\" has no animator; tips show without animation");
        return;
    }
    animator->unscaledTime = true;
    animator->SetEnabled(false);
    // The callbacks keep a Ref and test it, as the panel may be gone when an event fires.
    const Engine::Ref<UITips> self(this);
    animator->SetEventCallback("StartShowAnimationEvent", [self] {
        if (self) self->StartShowAnimationEvent();
    });
    animator->SetEventCallback("EndShowAnimationEvent", [self] {
        if (self) self->EndShowAnimationEvent();
    });
}

void UITips::AddTip(const std::string& info) {
    TipQueue.push_back(info);
    Show();
}

void UITips::Show() {
    // With A showing, B and C stay queued; the end event of A starts B, and that of B starts C.
    if (TipQueue.empty() || isShow) return;
    // Busy from here, not from the start event: a tip added before that event fires waits
    // its turn instead of replacing this one.
    isShow = true;
    CacheAnimator();
    if (const LocalizationManager* localization = LocalizationManager::Instance())
        localization->ChangeTMPFont({infoText.Get()});
    const std::string next = std::move(TipQueue.front());
    TipQueue.pop_front();
    if (infoText)
        infoText->text = next;
    else
        Engine::Log::Error("CorvoFramework: UITips has no text label to show \"" + next + "\"");
    // Without a playable "Show" state no end event would come: the next tip replaces this one.
    if (!animator) {
        isShow = false;
        return;
    }
    animator->SetEnabled(true);
    // A failed Play opens the gate again at once, otherwise the queue would stay blocked.
    if (!animator->Play(kShowState)) isShow = false;
}

void UITips::StartShowAnimationEvent() {
    isShow = true;
}

void UITips::EndShowAnimationEvent() {
    isShow = false;
    Show();
}

} // namespace CorvoStudio::Frame::_02_Manager
