/*
 * Plays the first start of the game on the real login panel and checks what each way out leaves in
 * the saved strings. A test refuses or accepts the consent popup, then presses an account or an
 * ending button on the account screen, and after a successful login a button on the age screen.
 * Restart() ends and boots the scene within one test, so the second start shows where the stored
 * strings lead. The clock is fixed before the scene boots, because the age check depends on the
 * day and hour.
 */
#include "ScreenSceneSupport.h"

#include "engine/core/Clock.h"
#include "engine/platform/Application.h"
#include "engine/ui/Text.h"
#include "src/CorvoStudio/Frame/01_Base/GameConst.h"
#include "src/Scripts/UI/UI_FirstInitialLoginAndPopup.h"

namespace {

using CorvoStudio::Frame::_01_Base::GameConst;
using ScreenTest::Bind;
using ScreenTest::EventManager;
using ScreenTest::UIManager;
using CorvoStudio::Frame::_03_System::SaveManager;

// Counts the login events, whoever raises them.
struct LoginEventCount {
    int count = 0;
    void OnAny() { ++count; }
};

// The first start on the real main scene: consent, the local account's login and age check.
class LoginPanelTest : public ScreenTest::ScreenScene {
protected:
    void SetUp() override {
        returningPlayer = false;
        // A Tuesday morning: a minor may not play now, an adult may.
        Engine::Clock::SetNow(*Engine::LocalDateTime::Parse("2027-01-05 09:00:00"));
        ScreenScene::SetUp();
    }
    void TearDown() override {
        // The scene goes down while the clock is still fixed; the system clock returns last, so
        // the fixed date does not leak into the next test.
        ScreenScene::TearDown();
        Engine::Clock::ResetToSystem();
    }
    void Restart() {
        Shutdown();
        Boot();
    }

    static UI_FirstInitialLoginAndPopup* Panel() {
        // Looked up anew on every call and null while the panel is closed, so no pointer is kept
        // across a login that closes it or a restart.
        Engine::GameObject* shown = UIManager::Instance()->GetPanelShowed(Screens().UI_FirstInitialLoginAndPopup.Get());
        return shown ? shown->GetComponent<UI_FirstInitialLoginAndPopup>() : nullptr;
    }
    // False both for a hidden popup and for a closed panel, so a test that wants an open panel
    // without its popup asserts Panel() as well.
    static bool PopupShown() { return Panel() && Panel()->popup && Panel()->popup->activeInHierarchy(); }
    static void Press(const std::string& path) {
        Engine::GameObject* object = Engine::GameObject::Find(path);
        // A failed ASSERT leaves only this helper; the test itself goes on after it.
        ASSERT_NE(object, nullptr) << path;
        Tap(object->GetComponent<Engine::Button>());
        RunSeconds(0.5f);
    }
    static std::string Tip() {
        Engine::GameObject* label = Engine::GameObject::Find("GameRoot/Canvas/UITips/Body/Label");
        // An absent label and an empty one both read as "", which is what the NoAccountReturned
        // row expects.
        return label ? label->GetComponent<Engine::Text>()->text : "";
    }
    static std::string Stored(std::string_view key) { return SaveManager::GetString(key); }

    // Needs the panel open with its consent popup still unanswered. The path may also name a
    // button that ends the login without an account, such as CancelBtn.
    void AgreeAndLogInAs(const std::string& accountPath) {
        ASSERT_NE(Panel(), nullptr);
        Tap(Panel()->agreeBtn);
        RunFrame();
        Tap(Panel()->loginButton);
        RunSeconds(0.2f);
        Press(accountPath);
    }
};

TEST_F(LoginPanelTest, DisagreeStoresTheRefusalQuitsAndAsksAgainNextTime) {
    ASSERT_TRUE(PopupShown());
    Tap(Panel()->disagreeBtn);
    RunFrame();
    EXPECT_EQ(Stored(GameConst::CheckPrivacyPopup), "PrivacyPopupReject");
    EXPECT_TRUE(Engine::Application::IsQuitRequested());
    EXPECT_EQ(Stored(GameConst::UserId), "");

    Restart();
    EXPECT_FALSE(Engine::Application::IsQuitRequested());
    EXPECT_TRUE(PopupShown());
}

TEST_F(LoginPanelTest, AgreeLoginAndAPassedAgeCheckLeadStraightToTheGameNextTime) {
    AgreeAndLogInAs("AccountLoginScreen/Card/Account0");
    EXPECT_EQ(Panel(), nullptr) << "a successful login closes the panel";
    EXPECT_EQ(Stored(GameConst::CheckPrivacyPopup), "PrivacyPopupPass");
    EXPECT_EQ(Stored(GameConst::UserName), "小林");
    EXPECT_TRUE(Stored(GameConst::UserId).starts_with("local-"));
    EXPECT_EQ(Stored(GameConst::LoginSuccess), "LoginSuccess");
    Press("AgeComplianceScreen/Card/AdultBtn");
    EXPECT_EQ(Stored(GameConst::CheckAntiAddiction), "AntiAddictionPass");

    Restart();
    EXPECT_EQ(Panel(), nullptr);
    ASSERT_NE(StartPanel(), nullptr);
}

TEST_F(LoginPanelTest, AFailedAgeCheckReopensThePanelWithoutThePopup) {
    LoginEventCount raised;
    EventManager::Instance()->AddListener(GameConst::AntiAddictionFail, Bind<&LoginEventCount::OnAny>(&raised));
    AgreeAndLogInAs("AccountLoginScreen/Card/Account1");
    // The fixed Tuesday 09:00 lies outside the Friday to Sunday, 20:00-21:00 window that the tip
    // names, so this age group is refused.
    Press("AgeComplianceScreen/Card/From8To17Btn");
    EXPECT_EQ(Stored(GameConst::CheckAntiAddiction), "AntiAddictionFail");
    EXPECT_EQ(raised.count, 1);
    ASSERT_NE(Panel(), nullptr);
    EXPECT_FALSE(PopupShown());
    EXPECT_EQ(Tip(), "未成年人仅可在周五、周六、周日 20:00-21:00进入游戏") << "the refusal says why";

    Restart();
    ASSERT_NE(Panel(), nullptr) << "the board stays out of reach until a check passes";
    EXPECT_FALSE(PopupShown());
}

struct LoginEndRow {
    const char* name;
    const char* buttonPath;
    const char* tip;
    friend void PrintTo(const LoginEndRow& row, std::ostream* out) { *out << row.name; }
};

class LoginEndTest : public LoginPanelTest, public ::testing::WithParamInterface<LoginEndRow> {};

TEST_P(LoginEndTest, ShowsItsTipStoresNothingAndKeepsThePanel) {
    LoginEventCount successes;
    EventManager::Instance()->AddListener(GameConst::LoginSuccess, Bind<&LoginEventCount::OnAny>(&successes));
    AgreeAndLogInAs(GetParam().buttonPath);
    EXPECT_EQ(Tip(), GetParam().tip);
    EXPECT_EQ(successes.count, 0);
    EXPECT_EQ(Stored(GameConst::UserName), "");
    EXPECT_EQ(Stored(GameConst::UserId), "");
    EXPECT_EQ(Stored(GameConst::LoginSuccess), "");
    ASSERT_NE(Panel(), nullptr);
    // The age screen follows a successful login, so it must not exist after any of these endings.
    EXPECT_EQ(Engine::GameObject::Find("AgeComplianceScreen"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Rows, LoginEndTest,
                         ::testing::Values(LoginEndRow{"Cancelled", "AccountLoginScreen/Card/CancelBtn", "登录被取消了，请重新登录"},
                                           LoginEndRow{"Failed", "AccountLoginScreen/Card/FailBtn", "登录失败，请检查账户与密码"},
                                           LoginEndRow{"NoAccountReturned", "AccountLoginScreen/Card/LoginBtn", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoginPanelTest, EveryPressStartsANewAttemptAfterTheLastEnded) {
    AgreeAndLogInAs("AccountLoginScreen/Card/CancelBtn");
    // Consent was given in the first attempt, so the second one needs only the login button.
    Tap(Panel()->loginButton);
    RunSeconds(0.2f);
    Press("AccountLoginScreen/Card/Account2");
    EXPECT_EQ(Stored(GameConst::UserName), "阿青");
    EXPECT_EQ(Panel(), nullptr);
}

} // namespace
