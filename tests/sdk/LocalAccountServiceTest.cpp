/*
 * Exercises LocalAccountService through its real login and age screens: a test starts the service,
 * presses buttons by their path and waits for the answer. Answers arrive on another thread, so
 * they are stored under a lock while the test keeps running frames until one is there. The fixture
 * fills the config before the service is made, and takes the service down before the engine.
 * Tables of rows cover the logins that give no account and the age check at different local times.
 */
#include "SdkTestSupport.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "sdk/account/LocalAccountService.h"

#include <atomic>
#include <mutex>
#include <optional>

namespace {

using namespace Sdk::Account;

// Collects what the service hands back, from whatever thread it comes.
struct Answers {
    // Guards the three fields the callbacks write. The thread id below is set once at construction
    // and only read afterwards, so it needs no lock.
    std::mutex mutex;
    std::optional<AccountResult> result;
    std::optional<int> complianceCode;
    bool onOtherThread = false;
    std::thread::id mainThread = std::this_thread::get_id();

    // The callback keeps a pointer to this object, so Answers must stay in place and outlive the
    // service that holds the callback. Result and thread flag are written under one lock, so
    // whoever sees the result also finds the flag set.
    IAccountService::ResultCallback ResultInto() {
        return [this](const AccountResult& answer) {
            std::lock_guard lock(mutex);
            result = answer;
            onOtherThread = std::this_thread::get_id() != mainThread;
        };
    }
    IAccountService::ComplianceCallback ComplianceInto() {
        return [this](int code, const std::string&) {
            std::lock_guard lock(mutex);
            complianceCode = code;
        };
    }
    // Taking the lock also makes the callback's writes visible to the test thread. Once this is
    // true, the tests read the fields directly, with no further request pending.
    bool HasResult() {
        std::lock_guard lock(mutex);
        return result.has_value();
    }
    bool HasCode() {
        std::lock_guard lock(mutex);
        return complianceCode.has_value();
    }
};

class LocalAccountServiceTest : public SdkTest::SdkFixture {
protected:
    void SetUp() override {
        SdkFixture::SetUp();
        // No delay keeps the tests short, but answers still come from another thread and have to
        // be waited for.
        config.callbackDelaySeconds = 0.0f;
        config.loginScreen = Engine::AssetDatabase::LoadPrefab("prefabs/sdk/AccountLoginScreen");
        config.complianceScreen = Engine::AssetDatabase::LoadPrefab("prefabs/sdk/AgeComplianceScreen");
    }
    void TearDown() override {
        // Some tests fix the time, and the clock is shared by the whole process, so a time left
        // set would reach the next test.
        Engine::Clock::ResetToSystem();
        // The service goes first, while the engine it shows screens in and the answers its
        // callbacks write to still exist.
        service.reset();
        SdkFixture::TearDown();
    }

    // Makes a new service on each call, so a second login in one test goes through service->Login
    // instead. The compliance callback is set before Init, and Init comes before any login because
    // a login without it fails.
    LocalAccountService& Start() {
        service = std::make_unique<LocalAccountService>(config);
        service->SetComplianceCallback(answers.ComplianceInto());
        CoreOptions core;
        core.clientId = "client";
        core.clientToken = "token-7f3a";
        service->Init(core, ComplianceOptions{});
        return *service;
    }
    // Logs in by pressing the button at path on the login screen.
    AccountResult LoginBy(const std::string& buttonPath) {
        // Click looks the button up at once, without a frame in between, so the login screen must
        // already exist when Login returns.
        Start().Login({"public_profile"}, answers.ResultInto());
        Click(buttonPath);
        EXPECT_TRUE(RunFramesUntil([&] { return answers.HasResult(); }));
        return *answers.result;
    }

    LocalAccountConfig config;
    Answers answers;
    std::unique_ptr<LocalAccountService> service;
};

TEST_F(LocalAccountServiceTest, ChoosingAnAccountReturnsItFromTheWorkerThread) {
    const AccountResult result = LoginBy("AccountLoginScreen/Card/Account1");
    ASSERT_EQ(result.outcome, AccountResult::Outcome::Account);
    EXPECT_EQ(result.account->displayName, "Alex");
    EXPECT_TRUE(result.account->openId.starts_with("local-"));
    EXPECT_FALSE(result.account->accessToken.empty());
    EXPECT_FALSE(result.account->email.empty());
    EXPECT_TRUE(answers.onOtherThread);
    // One more frame is run so that the closed screen is gone before it is looked up.
    RunFrames(1);
    EXPECT_EQ(Engine::GameObject::Find("AccountLoginScreen"), nullptr) << "the screen closes itself";
}

TEST_F(LocalAccountServiceTest, TheSameNameIsTheSameAccount) {
    const std::string firstId = LoginBy("AccountLoginScreen/Card/Account0").account->openId;
    // Without this the old answer would satisfy HasResult at once, and the test would compare the
    // first id with itself.
    answers.result.reset();
    // Lets the first login screen go, so the button path can match only the screen of the second
    // login.
    RunFrames(1);
    service->Login({"public_profile"}, answers.ResultInto());
    Click("AccountLoginScreen/Card/Account0");
    ASSERT_TRUE(RunFramesUntil([&] { return answers.HasResult(); }));
    EXPECT_EQ(answers.result->account->openId, firstId);
}

// One way to end the login screen and the outcome it must give. The name becomes part of the
// test's name, so it has to be unique and free of spaces.
struct LoginEndRow {
    const char* name;
    const char* buttonPath;
    AccountResult::Outcome outcome;
    friend void PrintTo(const LoginEndRow& row, std::ostream* out) { *out << row.name; }
};

class LocalAccountLoginEndTest : public LocalAccountServiceTest, public ::testing::WithParamInterface<LoginEndRow> {};

// Each ending has its own outcome, but none may carry an account. Pressing the login button with
// no name typed counts as NoAccount, not as Failed.
TEST_P(LocalAccountLoginEndTest, EndsTheLoginWithoutAnAccount) {
    const AccountResult result = LoginBy(GetParam().buttonPath);
    EXPECT_EQ(result.outcome, GetParam().outcome);
    EXPECT_FALSE(result.account.has_value());
}

INSTANTIATE_TEST_SUITE_P(Rows, LocalAccountLoginEndTest,
                         ::testing::Values(LoginEndRow{"Cancel", "AccountLoginScreen/Card/CancelBtn", AccountResult::Outcome::Cancelled},
                                           LoginEndRow{"Fail", "AccountLoginScreen/Card/FailBtn", AccountResult::Outcome::Failed},
                                           LoginEndRow{"NoNameTyped", "AccountLoginScreen/Card/LoginBtn", AccountResult::Outcome::NoAccount}),
                         [](const auto& info) { return std::string(info.param.name); });

// The failure comes through the usual callback and no screen opens. The config does name a login
// screen, so the missing Init is the only reason.
TEST_F(LocalAccountServiceTest, ALoginBeforeInitFails) {
    service = std::make_unique<LocalAccountService>(config);
    service->Login({"public_profile"}, answers.ResultInto());
    ASSERT_TRUE(RunFramesUntil([&] { return answers.HasResult(); }));
    EXPECT_EQ(answers.result->outcome, AccountResult::Outcome::Failed);
    EXPECT_EQ(Engine::GameObject::Find("AccountLoginScreen"), nullptr);
}

TEST_F(LocalAccountServiceTest, InitNeedsAClientTokenAndNeverLogsIt) {
    // Capturing starts before the service exists and logging is switched on below, so both Init
    // calls are covered by the search for the token.
    Engine::ScopedLogCapture log;
    service = std::make_unique<LocalAccountService>(config);
    CoreOptions core;
    core.clientId = "client";
    core.logEnabled = true;
    service->Init(core, ComplianceOptions{});
    EXPECT_FALSE(service->InitialisedOptions().has_value());
    core.clientToken = "token-7f3a";
    // A refused Init does not block a later one: the same service accepts the same options once
    // the client token is filled in.
    service->Init(core, ComplianceOptions{});
    ASSERT_TRUE(service->InitialisedOptions().has_value());
    EXPECT_EQ(service->InitialisedOptions()->clientToken, "");
    for (const auto& [level, line] : log.Lines()) EXPECT_EQ(line.find("token-7f3a"), std::string::npos) << line;
}

struct ComplianceRow {
    const char* name;
    const char* when; // local clock
    const char* buttonPath;
    int code;
    friend void PrintTo(const ComplianceRow& row, std::ostream* out) { *out << row.name; }
};

class LocalAccountComplianceTest : public LocalAccountServiceTest, public ::testing::WithParamInterface<ComplianceRow> {};

// The clock is fixed before the login, so the whole flow runs at the row's time. The id has to
// come from a real login, since the check refuses any other user.
TEST_P(LocalAccountComplianceTest, TheAgeCheckGivesTheCodeForNow) {
    Engine::Clock::SetNow(*Engine::LocalDateTime::Parse(GetParam().when));
    const std::string userId = LoginBy("AccountLoginScreen/Card/Account0").account->openId;
    RunFrames(1);
    service->StartCompliance(userId);
    Click(GetParam().buttonPath);
    ASSERT_TRUE(RunFramesUntil([&] { return answers.HasCode(); }));
    EXPECT_EQ(*answers.complianceCode, GetParam().code);
}

// The 20:30 rows differ only in the day: a minor passes on Friday and is refused on Tuesday. The
// edges are refused too, at 19:59:59 on Saturday and at exactly 21:00:00 on Sunday, so the end is
// not part of the play hours. An adult passes on a Tuesday morning, and switching account gives
// its own code at that same time.
INSTANTIATE_TEST_SUITE_P(
    Rows, LocalAccountComplianceTest,
    ::testing::Values(
        ComplianceRow{"AdultOnATuesdayMorning", "2027-01-05 09:00:00", "AgeComplianceScreen/Card/AdultBtn", 500},
        ComplianceRow{"MinorOnAFridayEvening", "2027-01-08 20:30:00", "AgeComplianceScreen/Card/From8To17Btn", 500},
        ComplianceRow{"MinorOnATuesdayEvening", "2027-01-05 20:30:00", "AgeComplianceScreen/Card/From8To17Btn",
                      LocalAccountService::kMinorOutsidePlayHours},
        ComplianceRow{"MinorJustBeforeTheHour", "2027-01-09 19:59:59", "AgeComplianceScreen/Card/From8To17Btn",
                      LocalAccountService::kMinorOutsidePlayHours},
        ComplianceRow{"MinorAtTheHoursEnd", "2027-01-10 21:00:00", "AgeComplianceScreen/Card/Under8Btn",
                      LocalAccountService::kMinorOutsidePlayHours},
        ComplianceRow{"SwitchAccount", "2027-01-05 09:00:00", "AgeComplianceScreen/Card/SwitchAccountBtn",
                      LocalAccountService::kSwitchedAccount}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocalAccountServiceTest, AnAgeCheckForAnotherUserIsRefused) {
    // Nobody is logged in here, so the id matches no account. The refusal still comes through the
    // compliance callback, and no age screen opens.
    Start().StartCompliance("someone-else");
    ASSERT_TRUE(RunFramesUntil([&] { return answers.HasCode(); }));
    EXPECT_EQ(*answers.complianceCode, LocalAccountService::kNoSuchUser);
    EXPECT_EQ(Engine::GameObject::Find("AgeComplianceScreen"), nullptr);
}

TEST_F(LocalAccountServiceTest, LogoutForgetsTheAccount) {
    LoginBy("AccountLoginScreen/Card/Account2");
    // Clears the login's answer, so that the wait below ends only with the reply to
    // GetCurrentAccount.
    answers.result.reset();
    service->Logout();
    service->GetCurrentAccount(answers.ResultInto());
    ASSERT_TRUE(RunFramesUntil([&] { return answers.HasResult(); }));
    EXPECT_EQ(answers.result->outcome, AccountResult::Outcome::NoAccount);
}

} // namespace
