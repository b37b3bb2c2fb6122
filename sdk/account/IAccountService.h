#pragma once
#include "sdk/account/AccountRecord.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Sdk::Account {

enum class Region { MainlandChina, Overseas };
enum class Language { SimplifiedChinese, English };

struct CoreOptions {
    std::string clientId;
    std::string clientToken; // a secret: never logged or shown
    Region region = Region::MainlandChina;
    Language language = Language::SimplifiedChinese;
    bool logEnabled = false;
};

struct ComplianceOptions {
    bool showSwitchAccount = true;
    bool useAgeRanges = true;
};

// How a login or an account query ended: an account, none, or a failure (the player
// cancelling is a failure of its own kind).
struct AccountResult {
    enum class Outcome { Account, NoAccount, Cancelled, Failed };
    Outcome outcome = Outcome::NoAccount;
    std::optional<AccountRecord> account;
    std::string failureMessage;
};

// The compliance result: 500 means this player may play now; any other code is a refusal.
inline constexpr int kCompliancePlayAllowed = 500;

// A platform account service as the game sees it: what a binding of a real platform SDK
// implements. Calls come from the main thread; results and the compliance callback come
// from the service's own thread.
class IAccountService {
public:
    using ResultCallback = std::function<void(const AccountResult& result)>;
    using ComplianceCallback = std::function<void(int code, const std::string& message)>;

    virtual ~IAccountService() = default;

    virtual void SetComplianceCallback(ComplianceCallback callback) = 0;
    virtual void Init(const CoreOptions& core, const ComplianceOptions& compliance) = 0;
    virtual void Login(const std::vector<std::string>& scopes, ResultCallback done) = 0;
    virtual void GetCurrentAccount(ResultCallback done) = 0;
    // Runs the service's own age check for the user, then calls the compliance callback.
    virtual void StartCompliance(const std::string& userId) = 0;
    virtual void Logout() = 0;
    virtual void ExitCompliance() = 0;
};

} // namespace Sdk::Account
