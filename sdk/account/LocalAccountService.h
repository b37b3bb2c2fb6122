#pragma once
#include "engine/core/ObjectRef.h"
#include "sdk/account/AgeComplianceScreen.h"
#include "sdk/account/IAccountService.h"
#include "sdk/account/LocalAccountSettings.h"
#include "sdk/common/WorkerThread.h"

#include <mutex>
#include <optional>

namespace Sdk::Account {

class AccountLoginScreen;

// An account service that runs on this device. Login opens its own screen
// ("AccountLoginScreen": listed accounts, a name field, cancel, and a button that makes the
// login fail); an empty name returns no account. The compliance check opens
// "AgeComplianceScreen": adults get code 500, minors get 500 only in their configured play
// hours and kMinorOutsidePlayHours otherwise; switching account gives kSwitchedAccount. A
// refusal's message is written for the player (a minor's names the play hours).
// Results come from its worker thread. It must be made, used and destroyed on the main thread.
class LocalAccountService final : public IAccountService {
public:
    static constexpr int kMinorOutsidePlayHours = 1030;
    static constexpr int kSwitchedAccount = 1040;
    static constexpr int kNoSuchUser = 1050;

    explicit LocalAccountService(LocalAccountConfig config);
    ~LocalAccountService() override;

    void SetComplianceCallback(ComplianceCallback callback) override;
    void Init(const CoreOptions& core, const ComplianceOptions& compliance) override;
    void Login(const std::vector<std::string>& scopes, ResultCallback done) override;
    void GetCurrentAccount(ResultCallback done) override;
    void StartCompliance(const std::string& userId) override;
    void Logout() override;
    void ExitCompliance() override;

    // What the last Init was given, for checking; the token is left out.
    std::optional<CoreOptions> InitialisedOptions() const;

    // The code the age check gives an age range now, on the game's local clock.
    int ComplianceCode(AgeRange range) const;
    // The refusal a minor outside the play hours gets, naming the days and hours.
    std::string MinorPlayHoursText() const;

private:
    static AccountRecord MakeAccount(const std::string& name);
    void Finish(const ResultCallback& done, AccountResult result);
    void ReportCompliance(int code, std::string message);

    LocalAccountConfig config_;
    std::optional<CoreOptions> options_;
    ComplianceOptions compliance_;

    mutable std::mutex mutex_;
    ComplianceCallback complianceCallback_;
    std::optional<AccountRecord> current_;

    // Main thread only.
    Engine::Ref<AccountLoginScreen> loginScreen_;
    Engine::Ref<AgeComplianceScreen> complianceScreen_;

    // Last, so it stops before anything its jobs use goes away.
    WorkerThread worker_;
};

} // namespace Sdk::Account
