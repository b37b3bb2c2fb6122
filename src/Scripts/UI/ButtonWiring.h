#pragma once
#include "engine/core/ObjectRef.h"
#include "engine/ui/Button.h"

#include <functional>
#include <string_view>
#include <vector>

// The click listeners a screen put on its buttons, taken off together. A button that is not
// set is reported (naming the screen) and skipped.
class ButtonWiring {
public:
    ButtonWiring() = default;
    ButtonWiring(const ButtonWiring&) = delete;
    ButtonWiring& operator=(const ButtonWiring&) = delete;
    ~ButtonWiring() { Clear(); }

    void Wire(std::string_view screenName, const Engine::Ref<Engine::Button>& button, std::function<void()> onClick);
    // Takes every listener off the buttons still alive.
    void Clear();

private:
    struct Wired {
        Engine::Ref<Engine::Button> button;
        int listenerId = 0;
    };
    std::vector<Wired> wired_;
};
