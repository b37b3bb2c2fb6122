#pragma once
#include "engine/core/Behaviour.h"
#include "engine/reflect/TypeRegistry.h"

#include <string_view>
#include <vector>

namespace Engine {
class Button;
}

// The Back key (Escape on desktop, Android's Back): presses the close button of the topmost
// pop-up, or else the play screen's Back, as a finger on that button would. A button counts
// only where a finger could press it: active, interactable and the topmost thing under its
// centre, so a tutorial's mask or a dialog without a close button holds the key, and on the
// start screen (no Back shown) it does nothing.
class BackKey final : public Engine::Behaviour {
public:
    static constexpr std::string_view kTypeName = "BackKey";
    // The names a pop-up's close button goes by (the eliminate bar's cancel closes too).
    static constexpr std::string_view kCloseButtonNames[] = {"CloseBtn", "closeBtn", "CancelBtn"};

    // Every frame: answers a Back key pressed in this frame.
    void Update() override;
    // The button the Back key would press now; null when it would press nothing.
    static Engine::Button* Target();

    static void Reflect(Engine::TypeBuilder<BackKey>&) {}
};
