// The login and age-compliance side of SDKManager.
#include "src/CorvoStudio/Frame/02_Manager/10_SDK/SDKManager.h"

#include "engine/core/Log.h"
#include "engine/run/Scheduler.h"
#include "sdk/account/LocalAccountService.h"
#include "src/CorvoStudio/Frame/01_Base/GameConst.h"
#include "src/CorvoStudio/Frame/02_Manager/02_Event/EventManager.h"
#include "src/CorvoStudio/Frame/03_System/01_Save/SaveManager.h"

namespace CorvoStudio::Frame::_02_Manager {

using _01_Base::GameConst;
using _03_System::SaveManager;
using Sdk::Account::AccountResult;

namespace {

// Runs login, logout and the age check through one account service and turns its answers into
// saved strings and events. Answers are posted to the main thread before they touch saved data or
// a task, so nothing here takes a lock. A login hands its answer through a shared slot to a
// waiting routine, while an account query fills its task straight from the posted function.
// Strings are saved before the event that announces them, so listeners can read them at once.
void Raise(std::string_view eventName) {
    if (EventManager* events = EventManager::Instance()) events->EventTrigger(eventName);
    else Engine::Log::Error("CorvoFramework: no EventManager; " + std::string(eventName) + " is lost");
}

// Hands an answer from the SDK's thread to the main thread.
Sdk::Account::IAccountService::ResultCallback AnswerInto(std::shared_ptr<std::optional<AccountResult>> answer) {
    // The result is copied into the posted function, because the SDK's reference need not outlive
    // this callback. The slot is shared, so a late answer still has somewhere to go.
    return [answer](const AccountResult& result) {
        Engine::Scheduler::PostToMainThread([answer, result] { *answer = result; });
    };
}

} // namespace

// Call it before InitPallasSDK, which registers the callback and initialises only the service held
// at that moment. A null service brings the local one back at the next use.
void SDKManager::SetAccountService(std::unique_ptr<Sdk::Account::IAccountService> service) {
    accountService_ = std::move(service);
}

Sdk::Account::IAccountService& SDKManager::AccountService() {
    // Built on first use and then kept, so replacing accountSettings later has no effect on it.
    if (!accountService_) {
        if (!accountSettings) Engine::Log::Warning("CorvoFramework: SDKManager has no account settings; using defaults");
        accountService_ = std::make_unique<Sdk::Account::LocalAccountService>(
            accountSettings ? accountSettings->Config() : Sdk::Account::LocalAccountConfig{});
    }
    return *accountService_;
}

void SDKManager::InitPallasSDK() {
    Sdk::Account::CoreOptions core;
    core.clientId = PallasClientId;
    core.clientToken = PallasclientToken.value;
    core.region = isOverSee ? Sdk::Account::Region::Overseas : Sdk::Account::Region::MainlandChina;
    core.language = isOverSee ? Sdk::Account::Language::English : Sdk::Account::Language::SimplifiedChinese;
    core.logEnabled = isOpenPallasDebug;
    const Sdk::Account::ComplianceOptions compliance{.showSwitchAccount = true, .useAgeRanges = true};
    // The callback may come from the SDK's thread: it goes on on the main thread, if the
    // manager is still there.
    AccountService().SetComplianceCallback([self = self_](int code, const std::string& message) {
        // The manager is tested inside the posted function, not before posting, since it may be
        // destroyed while the call waits in the queue.
        Engine::Scheduler::PostToMainThread([self, code, message] {
            if (*self) (*self)->ComplianceCallback(code, message);
        });
    });
    // Init comes after the callback is registered, so a result that arrives during initialisation
    // has a receiver.
    AccountService().Init(core, compliance);
}

std::shared_ptr<AccountTask> SDKManager::PallasStartLogin() {
    auto task = std::make_shared<AccountTask>();
    auto answer = std::make_shared<std::optional<AccountResult>>();
    AccountService().Login({"public_profile"}, AnswerInto(answer));
    Engine::Scheduler::Start(this, Login(answer, task));
    return task;
}

// Both pointers are taken by value, so the suspended routine keeps the slot and the task alive.
Engine::Routine SDKManager::Login(std::shared_ptr<std::optional<AccountResult>> answer, std::shared_ptr<AccountTask> task) {
    Engine::WaitUntil answered{[answer] { return answer->has_value(); }};
    co_await answered;
    const AccountResult& result = **answer;
    switch (result.outcome) {
    case AccountResult::Outcome::Account:
        SaveManager::SetString(GameConst::UserName, result.account->displayName);
        SaveManager::SetString(GameConst::UserId, result.account->openId);
        SaveManager::SetString(GameConst::LoginSuccess, GameConst::LoginSuccess);
        Raise(GameConst::LoginSuccess);
        break;
    case AccountResult::Outcome::NoAccount: break;
    case AccountResult::Outcome::Cancelled: Raise(GameConst::LoginCanceled); break;
    case AccountResult::Outcome::Failed: Raise(GameConst::LoginFail); break;
    }
    // Set last and for every outcome: whoever polls the task finds the account strings already
    // saved, while listeners of the event still see it unfinished.
    task->done = true;
}

std::shared_ptr<AccountTask> SDKManager::PallasCheckLogin() {
    auto task = std::make_shared<AccountTask>();
    AccountService().GetCurrentAccount([task](const AccountResult& result) {
        Engine::Scheduler::PostToMainThread([task, result] {
            if (result.outcome == AccountResult::Outcome::Account) {
                task->account = result.account;
            } else if (result.outcome != AccountResult::Outcome::NoAccount) {
                // Cancelled and failed queries end here with account left empty, so the caller
                // sees the same as when nobody is logged in.
                Engine::Log::Warning("获取用户信息失败 " + result.failureMessage);
            }
            task->done = true;
        });
    });
    return task;
}

void SDKManager::PallasStartCompliance(const std::string& userID) { AccountService().StartCompliance(userID); }

// The compliance failure is stored first: a crash part-way must not leave a pass behind
// for an account that has gone.
void SDKManager::PallasLogout() {
    AccountService().Logout();
    AccountService().ExitCompliance();
    SaveManager::SetString(GameConst::CheckAntiAddiction, GameConst::AntiAddictionFail);
    // A single space replaces the name and id, so the keys still exist after logout and do not
    // read as empty.
    SaveManager::SetString(GameConst::UserName, " ");
    SaveManager::SetString(GameConst::UserId, " ");
}

void SDKManager::ComplianceCallback(int code, const std::string& s) {
    if (code == Sdk::Account::kCompliancePlayAllowed) {
        SaveManager::SetString(GameConst::CheckAntiAddiction, GameConst::AntiAddictionPass);
        return;
    }
    SaveManager::SetString(GameConst::CheckAntiAddiction, GameConst::AntiAddictionFail);
    // Stored before the event, so a listener can call ComplianceRefusal() for the reason.
    complianceRefusal_ = s;
    Raise(GameConst::AntiAddictionFail);
}

} // namespace CorvoStudio::Frame::_02_Manager
