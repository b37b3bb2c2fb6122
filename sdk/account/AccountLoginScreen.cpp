/*
 * Turns a click on the login screen into a report to whoever opened it. OnEnable attaches the
 * button listeners and keeps their ids so that OnDisable can remove them. The wired actions end in
 * Finish, which reports and then closes the screen.
 */
#include "sdk/account/AccountLoginScreen.h"

#include "engine/core/GameObject.h"

namespace Sdk::Account {

void AccountLoginScreen::OnEnable() {
    const auto wire = [this](Engine::Button* button, std::function<void()> action) {
        if (button) listeners_.emplace_back(Engine::Ref<Engine::Button>(button), button->onClick.AddListener(std::move(action)));
    };
    // Pairs by index and stops at the shorter list: three buttons with two names leave the third
    // unwired.
    for (size_t i = 0; i < accountButtons.size() && i < accountNames.size(); ++i) {
        wire(accountButtons[i].Get(), [this, name = accountNames[i]] {
            Finish([this, name] { if (reports_.chosen) reports_.chosen(name); });
        });
    }
    wire(loginBtn.Get(), [this] {
        const std::string name = nameField ? nameField->text() : std::string();
        Finish([this, name] { if (reports_.chosen) reports_.chosen(name); });
    });
    wire(cancelBtn.Get(), [this] { Finish([this] { if (reports_.cancelled) reports_.cancelled(); }); });
    wire(failBtn.Get(), [this] { Finish([this] { if (reports_.failed) reports_.failed(); }); });
}

void AccountLoginScreen::OnDisable() {
    for (auto& [button, id] : listeners_)
        if (button) button->onClick.RemoveListener(id);
    listeners_.clear();
}

void AccountLoginScreen::Finish(const std::function<void()>& report) {
    // The report must run before the reset, because the callables passed in read reports_.
    report();
    reports_ = {};
    Engine::Object::Destroy(gameObject());
}

} // namespace Sdk::Account
