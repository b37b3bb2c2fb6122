#pragma once
#include "engine/core/ObjectRef.h"
#include "engine/ui/Button.h"

#include <functional>
#include <string_view>

// A tutorial's button wired to one handler from the tutorial's start until it is destroyed;
// every press plays the button sound first. A button the template leaves empty is reported.
class GuideCloseButton {
public:
    GuideCloseButton() = default;
    GuideCloseButton(const GuideCloseButton&) = delete;
    GuideCloseButton& operator=(const GuideCloseButton&) = delete;
    ~GuideCloseButton() { Unwire(); }

    void Wire(const Engine::Ref<Engine::Button>& button, std::string_view owner,
              std::function<void()> onPress);
    void Unwire();

private:
    Engine::Ref<Engine::Button> button_;
    int listener_ = 0;
};
