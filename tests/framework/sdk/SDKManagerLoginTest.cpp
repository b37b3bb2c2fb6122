/*
 * Checks the account side of SDKManager: login, logout, the check for a current account and the
 * compliance result. The manager talks to a FakeAccountService, which holds a request open until
 * the test answers it; the outcome is then read from the finished task, the values in SaveManager
 * and the login events heard. Answers and compliance results take effect only when frames run, so
 * a test starts the request, answers it, runs frames and checks last.
 */
#include "../FrameworkTestSupport.h"
#include "FakeAccountService.h"

#include "engine/storage/DataFolder.h"
#include "src/CorvoStudio/Frame/01_Base/GameConst.h"
#include "src/CorvoStudio/Frame/02_Manager/10_SDK/SDKManager.h"
#include "src/CorvoStudio/Frame/03_System/01_Save/SaveManager.h"
#include "tests/engine/storage/StorageTestSupport.h"

#include <gmock/gmock.h>

namespace {

using CorvoStudio::Frame::_01_Base::Bind;
using CorvoStudio::Frame::_01_Base::GameConst;
using CorvoStudio::Frame::_02_Manager::AccountTask;
using CorvoStudio::Frame::_02_Manager::EventManager;
using CorvoStudio::Frame::_02_Manager::SDKManager;
using CorvoStudio::Frame::_03_System::SaveManager;
using Sdk::Account::AccountResult;
using SdkManagerTest::FakeAccountService;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Notes the login events it hears, by name.
struct LoginEvents {
    // In the order heard, so a test can check that an event came once and that no other of the
    // four came with it.
    std::vector<std::string> heard;
    void OnSuccess() { heard.push_back("LoginSuccess"); }
    void OnCanceled() { heard.push_back("LoginCanceled"); }
    void OnFail() { heard.push_back("LoginFail"); }
    void OnAntiAddictionFail() { heard.push_back("AntiAddictionFail"); }
};

// Builds the answer for the fake service. Only the Account outcome gets a record; its open id
// "open-7" is what the tests later look for as the stored user id.
AccountResult Outcome(AccountResult::Outcome outcome) {
    AccountResult result;
    result.outcome = outcome;
    if (outcome == AccountResult::Outcome::Account) {
        result.account = Sdk::Account::AccountRecord{"secret-token", "open-7", "union-7", "小林", "", "xl@accounts.local"};
    }
    return result;
}

class SDKManagerLoginTest : public FrameworkTest::FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        // The data folder is redirected before the save state is reset, so that the test works
        // with its own temporary folder.
        Engine::DataFolder::SetRoot(temp.path());
        SaveManager::ResetStateForTests();
        root = Engine::GameObject::Create("GameRoot");
        events = root->AddComponent<EventManager>();
        events->Init();
        sdk = root->AddComponent<SDKManager>();
        sdk->PallasClientId = "client-1";
        sdk->PallasclientToken.value = "token-1";
        sdk->Init();
        auto owned = std::make_unique<FakeAccountService>();
        // Kept because ownership passes to the manager below; the pointer is good only while the
        // manager holds the service.
        account = owned.get();
        sdk->SetAccountService(std::move(owned));
        // All four events are heard in each test, so one raised by mistake shows up as well.
        events->AddListener(GameConst::LoginSuccess, Bind<&LoginEvents::OnSuccess>(&heard));
        events->AddListener(GameConst::LoginCanceled, Bind<&LoginEvents::OnCanceled>(&heard));
        events->AddListener(GameConst::LoginFail, Bind<&LoginEvents::OnFail>(&heard));
        events->AddListener(GameConst::AntiAddictionFail, Bind<&LoginEvents::OnAntiAddictionFail>(&heard));
    }
    void TearDown() override {
        FrameworkFixture::TearDown();
        // The saved values are dropped and the root is put back while the temporary folder still
        // exists, as members are destroyed only after TearDown returns.
        SaveManager::ResetStateForTests();
        Engine::DataFolder::SetRoot({});
    }

    std::shared_ptr<AccountTask> LogInWith(AccountResult::Outcome outcome) {
        // The login has to start first, since the answer needs an open request to go to.
        std::shared_ptr<AccountTask> task = sdk->PallasStartLogin();
        account->Answer(Outcome(outcome));
        // Gives the waiting login frames in which to pick up the answer, store the account and
        // raise its event.
        RunFrames(2);
        return task;
    }
    static std::vector<std::string> StoredAccountKeys() {
        // LoginSuccess is both the name of an event and a key in the save data; here it is the
        // key.
        return {SaveManager::GetString(GameConst::UserName), SaveManager::GetString(GameConst::UserId),
                SaveManager::GetString(GameConst::LoginSuccess)};
    }

    StorageTest::TempFolder temp;
    Engine::GameObject* root = nullptr;
    EventManager* events = nullptr;
    SDKManager* sdk = nullptr;
    FakeAccountService* account = nullptr;
    LoginEvents heard;
};

TEST_F(SDKManagerLoginTest, InitRegistersTheComplianceCallbackThenInitialisesForTheRegion) {
    sdk->InitPallasSDK();
    // The first call ran with the default flags and gave mainland and Chinese. The same manager is
    // now set to overseas and debug, which changes the second Init entry to overseas, english and
    // log.
    sdk->isOverSee = true;
    sdk->isOpenPallasDebug = true;
    sdk->InitPallasSDK();
    // The callback is registered before each Init, so that a compliance result cannot come before
    // there is someone to take it.
    EXPECT_THAT(account->calls, ElementsAre("SetComplianceCallback", "Init client-1 token-1 mainland chinese switch ages",
                                            "SetComplianceCallback", "Init client-1 token-1 overseas english log switch ages"));
}

TEST_F(SDKManagerLoginTest, AnAccountIsStoredThenAnnounced) {
    std::shared_ptr<AccountTask> task = sdk->PallasStartLogin();
    EXPECT_THAT(account->calls, ElementsAre("Login public_profile"));
    // These frames pass without an answer, to show that the task does not finish just because time
    // goes by.
    RunFrames(2);
    EXPECT_FALSE(task->IsDone()) << "the login waits for the SDK";
    account->Answer(Outcome(AccountResult::Outcome::Account));
    RunFrames(2);
    EXPECT_TRUE(task->IsDone());
    EXPECT_THAT(StoredAccountKeys(), ElementsAre("小林", "open-7", "LoginSuccess"));
    EXPECT_THAT(heard.heard, ElementsAre("LoginSuccess"));
}

// A login outcome that brings no account, with the events it should raise.
struct LoginEndRow {
    const char* name;
    AccountResult::Outcome outcome;
    std::vector<std::string> events;
    friend void PrintTo(const LoginEndRow& row, std::ostream* out) { *out << row.name; }
};

class SDKManagerLoginEndTest : public SDKManagerLoginTest, public ::testing::WithParamInterface<LoginEndRow> {};

TEST_P(SDKManagerLoginEndTest, StoresNothingAndRaisesOnlyItsEvent) {
    std::shared_ptr<AccountTask> task = LogInWith(GetParam().outcome);
    EXPECT_TRUE(task->IsDone());
    EXPECT_EQ(heard.heard, GetParam().events);
    // A key that was never stored reads as an empty string, so three of them mean nothing was
    // written.
    EXPECT_THAT(StoredAccountKeys(), ElementsAre("", "", ""));
}

// Cancelling and failing each have their own event, while NoAccount ends the login without one.
INSTANTIATE_TEST_SUITE_P(Rows, SDKManagerLoginEndTest,
                         ::testing::Values(LoginEndRow{"Cancelled", AccountResult::Outcome::Cancelled, {"LoginCanceled"}},
                                           LoginEndRow{"Failed", AccountResult::Outcome::Failed, {"LoginFail"}},
                                           LoginEndRow{"NoAccount", AccountResult::Outcome::NoAccount, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ComplianceRow {
    const char* name;
    int code;
    const char* stored;
    std::vector<std::string> events;
    friend void PrintTo(const ComplianceRow& row, std::ostream* out) { *out << row.name; }
};

class SDKManagerComplianceTest : public SDKManagerLoginTest, public ::testing::WithParamInterface<ComplianceRow> {};

TEST_P(SDKManagerComplianceTest, StoresTheResultOnTheMainThread) {
    // Registers the callback that the report below goes through.
    sdk->InitPallasSDK();
    account->ReportCompliance(GetParam().code);
    EXPECT_EQ(SaveManager::GetString(GameConst::CheckAntiAddiction), "") << "nothing happens off the main thread";
    // The result waits for the main thread and is stored in the next frame.
    RunFrames(1);
    EXPECT_EQ(SaveManager::GetString(GameConst::CheckAntiAddiction), GetParam().stored);
    EXPECT_EQ(heard.heard, GetParam().events);
}

// Code 500 is stored as a pass and raises none of the events listened for. 1030 and 0 both end as
// a failure with its event, 0 standing for codes without a case of their own.
INSTANTIATE_TEST_SUITE_P(Rows, SDKManagerComplianceTest,
                         ::testing::Values(ComplianceRow{"Passed", 500, "AntiAddictionPass", {}},
                                           ComplianceRow{"Refused", 1030, "AntiAddictionFail", {"AntiAddictionFail"}},
                                           ComplianceRow{"AnyOtherCode", 0, "AntiAddictionFail", {"AntiAddictionFail"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SDKManagerLoginTest, AComplianceResultForAGoneManagerIsDropped) {
    sdk->InitPallasSDK();
    // A copy, because the service belongs to the manager and cannot be asked once the root is
    // destroyed.
    const Sdk::Account::IAccountService::ComplianceCallback callback = account->complianceCallback();
    Engine::Object::DestroyImmediate(root);
    // 500 is the passing code, so if the result were still handled, the key would hold the pass
    // text instead of staying empty.
    std::thread sdkThread([&] { callback(500, "late"); });
    sdkThread.join();
    RunFrames(1);
    EXPECT_EQ(SaveManager::GetString(GameConst::CheckAntiAddiction), "");
}

TEST_F(SDKManagerLoginTest, LogoutLeavesSingleSpacesAndFailsCompliance) {
    LogInWith(AccountResult::Outcome::Account);
    // Stored as passed beforehand, so that the failure found after the logout must have been
    // written by it.
    SaveManager::SetString(GameConst::CheckAntiAddiction, GameConst::AntiAddictionPass);
    // Removes the Login entry, leaving only what the logout asks for.
    account->calls.clear();
    sdk->PallasLogout();
    EXPECT_THAT(account->calls, ElementsAre("Logout", "ExitCompliance"));
    // A logged out name or id is one space, not an empty string, so a test for emptiness does not
    // detect a logout.
    EXPECT_EQ(SaveManager::GetString(GameConst::UserName), " ");
    EXPECT_EQ(SaveManager::GetString(GameConst::UserId), " ");
    EXPECT_EQ(SaveManager::GetString(GameConst::CheckAntiAddiction), "AntiAddictionFail");
}

TEST_F(SDKManagerLoginTest, CheckLoginGivesTheCurrentAccountOrNone) {
    std::shared_ptr<AccountTask> task = sdk->PallasCheckLogin();
    account->Answer(Outcome(AccountResult::Outcome::Account));
    RunFrames(1);
    // A hard stop, since the account is read from the task below.
    ASSERT_TRUE(task->IsDone());
    ASSERT_TRUE(task->account.has_value());
    EXPECT_EQ(task->account->openId, "open-7");

    // The second check is a new task, and its empty account shows that the first answer is not
    // carried over.
    task = sdk->PallasCheckLogin();
    account->Answer(Outcome(AccountResult::Outcome::NoAccount));
    RunFrames(1);
    ASSERT_TRUE(task->IsDone());
    EXPECT_FALSE(task->account.has_value());
}

} // namespace
