#include "sdk/account/LocalAccountService.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/reflect/Instantiate.h"
#include "sdk/account/AccountLoginScreen.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>

namespace Sdk::Account {
namespace {

// Sixteen zero-padded digits and the terminating null fill the 17 bytes exactly; 255 gives
// 00000000000000ff.
std::string Hex(uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// 0 Sunday .. 6 Saturday.
int Weekday(const Engine::LocalDateTime& when) {
    const int days = Engine::LocalDateTime::DaysBetween(Engine::LocalDateTime{1970, 1, 1, 0, 0, 0}, when);
    // The 4 makes day 0 a Thursday. The 7 is for dates before 1970, as a C++ remainder keeps its
    // sign: -6 days gives -6 + 7 + 4 = 5, Friday, where leaving it out would give -2.
    return ((days % 7) + 7 + 4) % 7; // 1970-01-01 was a Thursday
}

} // namespace

LocalAccountService::LocalAccountService(LocalAccountConfig config) : config_(config.Checked()) {}

// The reports held by both screens capture this, so they are emptied before the service goes:
// Detach does it for the login screen, and Close does it for the age check.
LocalAccountService::~LocalAccountService() {
    if (loginScreen_) {
        loginScreen_->Detach();
        Engine::Object::Destroy(loginScreen_->gameObject());
    }
    if (complianceScreen_) complianceScreen_->Close();
}

void LocalAccountService::SetComplianceCallback(ComplianceCallback callback) {
    std::lock_guard lock(mutex_);
    complianceCallback_ = std::move(callback);
}

void LocalAccountService::Init(const CoreOptions& core, const ComplianceOptions& compliance) {
    // A refused Init returns before touching options_, so the settings of an earlier successful
    // one stay in force.
    if (core.clientId.empty() || core.clientToken.empty()) {
        Engine::Log::Error("LocalAccountService: a client id and a client token are needed; not initialised");
        return;
    }
    options_ = core;
    compliance_ = compliance;
    if (core.logEnabled) {
        Engine::Log::Info(std::string("LocalAccountService: initialised for client ") + core.clientId + ", region " +
                          (core.region == Region::Overseas ? "overseas" : "mainland China"));
    }
}

std::optional<CoreOptions> LocalAccountService::InitialisedOptions() const {
    if (!options_) return std::nullopt;
    // The token is blanked in a copy; the stored options keep theirs.
    CoreOptions shown = *options_;
    shown.clientToken.clear();
    return shown;
}

void LocalAccountService::Login(const std::vector<std::string>& /*scopes*/, ResultCallback done) {
    AccountResult refusal;
    refusal.outcome = AccountResult::Outcome::Failed;
    if (!options_) {
        refusal.failureMessage = "the account service is not initialised";
        return Finish(done, refusal);
    }
    // An open screen marks a login as running; refusing here keeps its reference from being
    // overwritten by a second screen.
    if (loginScreen_) {
        refusal.failureMessage = "a login is already running";
        return Finish(done, refusal);
    }
    Engine::GameObject* screenTemplate = config_.loginScreen.Get();
    Engine::GameObject* shown = screenTemplate ? Engine::Instantiate(screenTemplate) : nullptr;
    AccountLoginScreen* screen = shown ? shown->GetComponent<AccountLoginScreen>() : nullptr;
    // Covers a missing template, a failed instantiation and an instance without the component. In
    // the last case the instance already exists and has to be destroyed again.
    if (!screen) {
        if (shown) Engine::Object::Destroy(shown);
        refusal.failureMessage = "the account service has no login screen";
        return Finish(done, refusal);
    }
    loginScreen_ = screen;
    AccountLoginScreen::Reports reports;
    reports.chosen = [this, done](const std::string& name) {
        AccountResult result;
        // An empty name leaves the outcome at its default, NoAccount, and does not touch current_,
        // so an earlier account stays logged in.
        if (!name.empty()) {
            result.outcome = AccountResult::Outcome::Account;
            result.account = MakeAccount(name);
            // The lock ends with this block, before the result is queued.
            std::lock_guard lock(mutex_);
            current_ = result.account;
        }
        Finish(done, result);
    };
    reports.cancelled = [this, done] {
        AccountResult result;
        result.outcome = AccountResult::Outcome::Cancelled;
        result.failureMessage = "the player cancelled the login";
        Finish(done, result);
    };
    reports.failed = [this, done] {
        AccountResult result;
        result.outcome = AccountResult::Outcome::Failed;
        result.failureMessage = "the account or password is wrong";
        Finish(done, result);
    };
    screen->Open(std::move(reports));
}

void LocalAccountService::GetCurrentAccount(ResultCallback done) {
    AccountResult result;
    {
        std::lock_guard lock(mutex_);
        if (current_) {
            result.outcome = AccountResult::Outcome::Account;
            result.account = current_;
        }
    }
    Finish(done, result);
}

void LocalAccountService::StartCompliance(const std::string& userId) {
    std::optional<AccountRecord> account;
    {
        std::lock_guard lock(mutex_);
        account = current_;
    }
    if (!account || account->openId != userId) {
        return ReportCompliance(kNoSuchUser, "账号未登录，请重新登录");
    }
    if (complianceScreen_) complianceScreen_->Close();
    Engine::GameObject* screenTemplate = config_.complianceScreen.Get();
    Engine::GameObject* shown = screenTemplate ? Engine::Instantiate(screenTemplate) : nullptr;
    AgeComplianceScreen* screen = shown ? shown->GetComponent<AgeComplianceScreen>() : nullptr;
    if (!screen) {
        if (shown) Engine::Object::Destroy(shown);
        Engine::Log::Error("LocalAccountService: no age check screen; the check cannot run");
        return;
    }
    complianceScreen_ = screen;
    AgeComplianceScreen::Reports reports;
    reports.chosen = [this](AgeRange range) {
        const int code = ComplianceCode(range);
        ReportCompliance(code, code == kCompliancePlayAllowed ? "the player may play now" : MinorPlayHoursText());
    };
    reports.switchAccount = [this] { ReportCompliance(kSwitchedAccount, "请选择要登录的账号"); };
    screen->Open(account->displayName, compliance_.showSwitchAccount, std::move(reports));
}

void LocalAccountService::Logout() {
    std::lock_guard lock(mutex_);
    current_.reset();
}

void LocalAccountService::ExitCompliance() {
    if (complianceScreen_) complianceScreen_->Close();
}

std::string LocalAccountService::MinorPlayHoursText() const {
    static constexpr const char* kDayNames[] = {"周日", "周一", "周二", "周三", "周四", "周五", "周六"};
    std::string days;
    for (int day : config_.minorPlayWeekdays) {
        if (day < 0 || day > 6) continue;
        if (!days.empty()) days += "、";
        days += kDayNames[day];
    }
    char hours[32];
    std::snprintf(hours, sizeof hours, "%02d:00-%02d:00", config_.minorPlayStartHour, config_.minorPlayEndHour);
    return "未成年人仅可在" + days + " " + hours + "进入游戏";
}

// Adults pass at any time, and both younger ranges follow the same rule: the weekday must be
// listed and the hour must lie in the window. The end hour is exclusive, so 20 to 21 admits 20:59
// and refuses 21:00. A window across midnight, such as 22 to 2, would match no hour.
int LocalAccountService::ComplianceCode(AgeRange range) const {
    if (range == AgeRange::Adult) return kCompliancePlayAllowed;
    const Engine::LocalDateTime now = Engine::Clock::Now();
    const auto& days = config_.minorPlayWeekdays;
    const bool playDay = std::find(days.begin(), days.end(), Weekday(now)) != days.end();
    const bool playHour = now.hour >= config_.minorPlayStartHour && now.hour < config_.minorPlayEndHour;
    return playDay && playHour ? kCompliancePlayAllowed : kMinorOutsidePlayHours;
}

AccountRecord LocalAccountService::MakeAccount(const std::string& name) {
    // The ids come from the name's hash alone, so the same name gets the same openId again within
    // a run; std::hash promises no equality between runs.
    const uint64_t nameHash = std::hash<std::string>{}(name);
    AccountRecord account;
    account.openId = "local-" + Hex(nameHash);
    // The xor with a nonzero constant makes these digits differ from those of openId for the same
    // name.
    account.unionId = "local-union-" + Hex(nameHash ^ 0x9e3779b97f4a7c15ull);
    account.displayName = name;
    account.email = "player-" + Hex(nameHash).substr(0, 8) + "@accounts.local";
    // Its own randomness, apart from the game's seeded random source.
    static thread_local std::mt19937_64 tokens{std::random_device{}()};
    // Two 64-bit draws give 32 hex digits, drawn anew at each login, unlike the ids.
    account.accessToken = Hex(tokens()) + Hex(tokens());
    return account;
}

void LocalAccountService::Finish(const ResultCallback& done, AccountResult result) {
    if (!done) return;
    // The task owns copies of the callback and the result and does not capture this, so it reads
    // nothing from the service when it runs.
    worker_.RunAfter(config_.callbackDelaySeconds, [done, result = std::move(result)] { done(result); });
}

void LocalAccountService::ReportCompliance(int code, std::string message) {
    // The callback is looked up when the task runs, so one set during the delay still receives
    // this code.
    worker_.RunAfter(config_.callbackDelaySeconds, [this, code, message = std::move(message)] {
        ComplianceCallback callback;
        {
            std::lock_guard lock(mutex_);
            callback = complianceCallback_;
        }
        // Called after the lock is released, so the callback can itself call methods that take
        // mutex_, such as Logout, without deadlocking.
        if (callback) callback(code, message);
    });
}

} // namespace Sdk::Account
