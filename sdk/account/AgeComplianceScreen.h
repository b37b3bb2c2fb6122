#pragma once
#include "engine/core/Behaviour.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <functional>
#include <string>
#include <string_view>

namespace Sdk::Account {

enum class AgeRange { Under8, From8To17, Adult };

// The local account service's age check: the player picks an age range, or switches
// account when the service offers it. It reports on the main thread and closes itself.
class AgeComplianceScreen final : public Engine::Behaviour {
public:
    static constexpr std::string_view kTypeName = "AgeComplianceScreen";

    struct Reports {
        std::function<void(AgeRange range)> chosen;
        std::function<void()> switchAccount;
    };

    // Set in the prefab.
    Engine::Ref<Engine::Button> under8Btn, from8To17Btn, adultBtn, switchAccountBtn;
    Engine::Ref<Engine::Text> accountLabel;
    std::string accountFormat; // "{}" stands for the account's name

    void Open(const std::string& accountName, bool showSwitchAccount, Reports reports);
    // Forgets the reports and closes without a result.
    void Close();

    // When enabled: wires the buttons.
    void OnEnable() override;
    // When disabled: unwires them.
    void OnDisable() override;

    static void Reflect(Engine::TypeBuilder<AgeComplianceScreen>& type) {
        type.Field("under8Btn", &AgeComplianceScreen::under8Btn)
            .Field("from8To17Btn", &AgeComplianceScreen::from8To17Btn)
            .Field("adultBtn", &AgeComplianceScreen::adultBtn)
            .Field("switchAccountBtn", &AgeComplianceScreen::switchAccountBtn)
            .Field("accountLabel", &AgeComplianceScreen::accountLabel)
            .Field("accountFormat", &AgeComplianceScreen::accountFormat);
    }

private:
    void Choose(AgeRange range);

    Reports reports_;
    std::vector<std::pair<Engine::Ref<Engine::Button>, int>> listeners_; // wired buttons and their listener ids
};

} // namespace Sdk::Account
