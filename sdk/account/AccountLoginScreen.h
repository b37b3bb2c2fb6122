#pragma once
#include "engine/core/Behaviour.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Sdk::Account {

// The local account service's login screen: pick a listed account or type a name and log
// in, cancel, or make the login fail on purpose. It reports the choice on the main thread
// and closes itself.
class AccountLoginScreen final : public Engine::Behaviour {
public:
    static constexpr std::string_view kTypeName = "AccountLoginScreen";

    struct Reports {
        std::function<void(const std::string& name)> chosen; // "" when no name was given
        std::function<void()> cancelled;
        std::function<void()> failed;
    };

    // Set in the prefab: each listed account's button and name, in the same order.
    std::vector<Engine::Ref<Engine::Button>> accountButtons;
    std::vector<std::string> accountNames;
    Engine::Ref<Engine::InputField> nameField;
    Engine::Ref<Engine::Button> loginBtn, cancelBtn, failBtn;

    void Open(Reports reports) { reports_ = std::move(reports); }
    // Forgets the reports, so nothing reaches a service that is going away.
    void Detach() { reports_ = {}; }

    // When enabled: wires the buttons.
    void OnEnable() override;
    // When disabled: unwires them.
    void OnDisable() override;

    static void Reflect(Engine::TypeBuilder<AccountLoginScreen>& type) {
        type.Field("accountButtons", &AccountLoginScreen::accountButtons)
            .Field("accountNames", &AccountLoginScreen::accountNames)
            .Field("nameField", &AccountLoginScreen::nameField)
            .Field("loginBtn", &AccountLoginScreen::loginBtn)
            .Field("cancelBtn", &AccountLoginScreen::cancelBtn)
            .Field("failBtn", &AccountLoginScreen::failBtn);
    }

private:
    void Finish(const std::function<void()>& report);

    Reports reports_;
    std::vector<std::pair<Engine::Ref<Engine::Button>, int>> listeners_; // wired buttons and their listener ids
};

} // namespace Sdk::Account
