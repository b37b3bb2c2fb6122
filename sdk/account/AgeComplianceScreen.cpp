/*
 * Shows the age check and hands back the player's answer. Open stores the callbacks and fills in
 * the label, and the listeners wired in OnEnable lead to Choose or to the account switch. Both of
 * these close the screen before they report.
 */
#include "sdk/account/AgeComplianceScreen.h"

#include "engine/core/GameObject.h"

namespace Sdk::Account {

void AgeComplianceScreen::Open(const std::string& accountName, bool showSwitchAccount, Reports reports) {
    reports_ = std::move(reports);
    if (switchAccountBtn) switchAccountBtn->gameObject()->SetActive(showSwitchAccount);
    if (accountLabel) {
        std::string text = accountFormat;
        // Replaces only the first placeholder: "Hi {}" with the name Ann becomes "Hi Ann", and a
        // format without one is shown unchanged.
        if (const size_t at = text.find("{}"); at != std::string::npos) text.replace(at, 2, accountName);
        accountLabel->text = text;
    }
}

void AgeComplianceScreen::Close() {
    reports_ = {};
    Engine::Object::Destroy(gameObject());
}

void AgeComplianceScreen::OnEnable() {
    const auto wire = [this](Engine::Button* button, std::function<void()> action) {
        if (button) listeners_.emplace_back(Engine::Ref<Engine::Button>(button), button->onClick.AddListener(std::move(action)));
    };
    wire(under8Btn.Get(), [this] { Choose(AgeRange::Under8); });
    wire(from8To17Btn.Get(), [this] { Choose(AgeRange::From8To17); });
    wire(adultBtn.Get(), [this] { Choose(AgeRange::Adult); });
    wire(switchAccountBtn.Get(), [this] {
        const auto report = reports_.switchAccount;
        Close();
        if (report) report();
    });
}

void AgeComplianceScreen::OnDisable() {
    for (auto& [button, id] : listeners_)
        if (button) button->onClick.RemoveListener(id);
    listeners_.clear();
}

void AgeComplianceScreen::Choose(AgeRange range) {
    // Copied first because Close empties reports_; reading the callback afterwards would find
    // nothing to call.
    const auto report = reports_.chosen;
    Close();
    if (report) report(range);
}

} // namespace Sdk::Account
