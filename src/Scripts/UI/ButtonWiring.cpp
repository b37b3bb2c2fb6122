/*
 * Stores each click listener it adds as a pair of button and listener id, so that clearing removes
 * exactly those; a second clear finds an empty list.
 */
#include "src/Scripts/UI/ButtonWiring.h"

#include "engine/core/Log.h"

#include <string>

void ButtonWiring::Wire(std::string_view screenName, const Engine::Ref<Engine::Button>& button, std::function<void()> onClick) {
    if (!button) {
        Engine::Log::Error(std::string(screenName) + ": a button is not set");
        return;
    }
    wired_.push_back({button, button->onClick.AddListener(std::move(onClick))});
}

void ButtonWiring::Clear() {
    for (const Wired& wired : wired_)
        if (wired.button) wired.button->onClick.RemoveListener(wired.listenerId);
    wired_.clear();
}
