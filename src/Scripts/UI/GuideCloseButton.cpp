/*
 * Keeps at most one click listener, on one close button. Wiring unwires the previous button first,
 * so even a call with an unset button takes the old listener off. A press plays the button sound
 * if there is an audio manager, then runs the handler.
 */
#include "src/Scripts/UI/GuideCloseButton.h"

#include "engine/core/Log.h"
#include "src/Scripts/Manager/GameAudioManager.h"

#include <string>

void GuideCloseButton::Wire(const Engine::Ref<Engine::Button>& button, std::string_view owner,
                            std::function<void()> onPress) {
    Unwire();
    if (!button) {
        Engine::Log::Error(std::string(owner) +
                           ": a close button is not set; the tutorial cannot be closed with it");
        return;
    }
    button_ = button;
    listener_ = button->onClick.AddListener([onPress = std::move(onPress)] {
        if (GameAudioManager* audio = GameAudioManager::Instance()) audio->PlayBtnSound();
        onPress();
    });
}

void GuideCloseButton::Unwire() {
    if (button_) button_->onClick.RemoveListener(listener_);
    button_ = nullptr;
}
