/*
 * Presses Escape in the running scene and checks what it acts on in each state of the game: the
 * bare start screen, an open pop-up, play with and without an offer, and a tutorial step. Each
 * test brings the scene into a state, presses the key through the shared fixture helper and then
 * looks at panels and counts. Where nothing should react, BackKey::Target() is also expected to be
 * null.
 */
#include "PanelTestSupport.h"
#include "engine/input/Input.h"
#include "src/Scripts/Controller/HexController.h"
#include "src/Scripts/UI/BackKey.h"
#include "src/Scripts/UI/UI_DailyRewardsPanel.h"
#include "src/Scripts/UI/UI_SettingPanel.h"

using namespace ScreenTest;

namespace {

class BackKeyTest : public ScreenScene {
protected:
    // Set in the constructor because googletest runs it before SetUp.
    BackKeyTest() { finishedTutorials = kEveryTutorial; }
    // The key is fed between BeginFrame and RunFrame so that it belongs to the frame being run.
    // The 0.8 seconds let whatever the press started play out before the caller checks.
    static void PressBackKey() {
        Engine::Input::BeginFrame();
        Engine::Input::FeedKeyDown(Engine::Key::Escape);
        Engine::FrameLoop::RunFrame(kFrameSeconds);
        RunSeconds(0.8f);
    }
    // Also false when there is no start panel, so tests that expect false check the panel
    // separately.
    static bool InPlay() { return StartPanel() && StartPanel()->BackBtn->gameObject()->activeSelf(); }
};

TEST_F(BackKeyTest, OnTheStartScreenItDoesNothing) {
    ASSERT_NE(StartPanel(), nullptr);
    EXPECT_EQ(BackKey::Target(), nullptr);
    PressBackKey();
    ASSERT_NE(StartPanel(), nullptr);
    EXPECT_FALSE(InPlay());
    StartPanel()->startGameBtn->Click(); // Start still works: nothing was left half done
    RunSeconds(1.6f);
    EXPECT_TRUE(InPlay());
}

TEST_F(BackKeyTest, ItClosesTheTopPopUp) {
    struct Case {
        const char* name;
        Engine::Ref<Engine::Button> UI_StartPanel::*opener;
        // Members rather than objects, so one loop body serves both screens and looks each up when
        // needed.
        Engine::Ref<Engine::GameObject> UI_LogicalManager::*screen;
    };
    const Case cases[] = {
        {"settings", &UI_StartPanel::GameSettingBtn, &UI_LogicalManager::UI_SettingPanel},
        {"daily rewards", &UI_StartPanel::DailyRewardBtn, &UI_LogicalManager::UI_DailyRewardsPanel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (StartPanel()->*c.opener)->Click();
        RunSeconds(0.6f);
        ASSERT_TRUE(UIManager::Instance()->IsPanelShowed((Screens().*c.screen).Get()));
        PressBackKey();
        EXPECT_FALSE(UIManager::Instance()->IsPanelShowed((Screens().*c.screen).Get()));
        EXPECT_NE(StartPanel(), nullptr) << "the start screen stays";
        EXPECT_FALSE(InPlay());
    }
}

TEST_F(BackKeyTest, InPlayItCancelsAnOfferThenLeavesPlay) {
    PressStart();
    ASSERT_TRUE(InPlay());
    const int stack = HexController::Instance()->CurrentNum();
    OfferAt(Slot(0));
    ASSERT_NE(PlacePanel(), nullptr);
    PressBackKey();
    EXPECT_EQ(PlacePanel(), nullptr) << "the offer is cancelled";
    EXPECT_EQ(Tiles()->childCount(), 0) << "nothing placed";
    EXPECT_EQ(HexController::Instance()->CurrentNum(), stack);
    EXPECT_TRUE(InPlay());
    PressBackKey();
    EXPECT_FALSE(InPlay()) << "then Back: the start screen returns";
    RunSeconds(2.0f);
    EXPECT_EQ(BackKey::Target(), nullptr) << "and there it does nothing";
}

class BackKeyTutorialTest : public BackKeyTest {
protected:
    // Runs after the base constructor, so the empty set replaces the full one.
    BackKeyTutorialTest() { finishedTutorials = {}; }
};

TEST_F(BackKeyTutorialTest, ATutorialMaskHoldsTheKey) {
    PressStart();
    RunSeconds(2.0f); // the first tutorial step masks all but the slot
    EXPECT_EQ(BackKey::Target(), nullptr);
    PressBackKey();
    EXPECT_TRUE(InPlay());
}

} // namespace
