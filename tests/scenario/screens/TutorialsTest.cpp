/*
 * Plays the tutorials by taps and events and checks which step is on screen, what can be tapped
 * meanwhile and what is remembered afterwards. The start tutorial leads from choosing a slot
 * through three turns to confirming, and appears once the title has left the screen. The booster,
 * mission and star tutorials close on their own buttons. Finishing is recorded by the guide
 * manager under a screen's name, and for some tutorials in the player's record too; several tests
 * restart the game to see that this lasts. Helpers wait out the animations, so their delays are
 * part of the expected behaviour.
 */
#include "ScreenSceneSupport.h"

#include "src/CorvoStudio/Frame/02_Manager/09_Guide/GuideManager.h"
#include "src/Scripts/Controller/HexController.h"
#include "src/Scripts/Controller/MissionController.h"
#include "src/Scripts/EventArgs/InGameMissionArgs.h"
#include "src/Scripts/UI/UI_BoosterPanel_Guide.h"
#include "src/Scripts/UI/UI_GameConnectionScorePanel_Guide.h"
#include "src/Scripts/UI/UI_InGameMissionPanel_Guide.h"
#include "src/Scripts/UI/UI_StartPanel_Guide.h"

#include <string>
#include <vector>

using namespace ScreenTest;
using CorvoStudio::Frame::_02_Manager::GuideManager;
using CorvoStudio::Frame::_02_Manager::GuidePanel;

namespace {

// The main scene's tutorials on a player who has finished none of them.
class TutorialsTest : public ScreenScene {
protected:
    // Gives null when the screen is not shown, so tests can use it to check absence as well as to
    // reach the tutorial.
    template <class Tutorial> static Tutorial* Shown(const Engine::Ref<Engine::GameObject>& screenTemplate) {
        Engine::GameObject* shown = UIManager::Instance()->GetPanelShowed(screenTemplate.Get());
        return shown ? shown->GetComponent<Tutorial>() : nullptr;
    }
    static UI_StartPanel_Guide* StartGuide() {
        return Shown<UI_StartPanel_Guide>(Screens().UI_StartPanel_Guide);
    }
    // The name of the step on screen.
    static std::string CurrentStep(const GuidePanel& guide) {
        // Joins the names of the active steps. Comparing with a single name therefore also proves
        // that no other step shows: two at once would read "Step1Step2", and none would be empty.
        std::string current;
        for (const auto& step : guide.guideSteps)
            if (step->gameObject()->activeSelf()) current += step->stepName;
        return current;
    }
    static bool IsFinished(const char* screen) {
        return GuideManager::Instance()->IsPanelGuideFinish(screen);
    }
    // Waits until the turn has ended. A request made during a turn is not counted, so without the
    // wait three swipes could count as one.
    static void Swipe() {
        EventManager::Instance()->EventTrigger(ProjectConst::On_TileLeftRotate);
        RunSeconds(0.35f);
    }
    // A failed assertion leaves this helper but not the calling test, so tests check the outcome
    // of the confirmation themselves.
    static void Confirm() {
        ASSERT_NE(PlacePanel(), nullptr);
        Tap(PlacePanel()->checkBtn);
        RunSeconds(0.5f);
    }
    // Raises the trigger numbers far beyond what a test reaches, so that a mission comes from the
    // test's own event and not from play. It changes the current controller, so it is called again
    // after a restart.
    static void NoRandomMissions() {
        MissionController& missions = *MissionController::Instance();
        missions.ScoreMissionTriggerNum = missions.BaseTileMissionTriggerNum = 1000000;
        missions.RiverTileMissionTriggerNum = missions.RailWayTileMissionTriggerNum = 1000000;
    }
};

TEST_F(TutorialsTest, TheStartTutorialWalksThroughSlotSwipesAndConfirmWithConfirmMaskedUntilTheSwipes) {
    EXPECT_EQ(StartGuide(), nullptr) << "not over the start screen itself";
    PressStart();
    UI_StartPanel_Guide* guide = StartGuide();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->gameObject()->parent()->name(), "layer05");
    EXPECT_EQ(CurrentStep(*guide), "Step1");

    OfferAt(Slot(0));
    EXPECT_EQ(CurrentStep(*guide), "Step2");
    Swipe();
    // The wording is spelled out in full once. Later checks use RotationText, which then only has
    // to supply the right number.
    EXPECT_EQ(guide->step2Tmp->text, "区域内滑动可以对地块进行左右旋转\n请尝试滑动 （1/3）次");
    Swipe();
    // Too early: the mask takes a tap on confirm, and the tutorial stays on the swipes.
    ASSERT_NE(PlacePanel(), nullptr);
    // Looks for the reason and not just for a refusal: confirm must be blocked by something lying
    // over it, not because it is hidden or disabled.
    EXPECT_NE(WhyUntappable(PlacePanel()->checkBtn).find("is covered by"), std::string::npos);
    EXPECT_EQ(CurrentStep(*guide), "Step2");
    EXPECT_EQ(guide->step2Tmp->text, UI_StartPanel_Guide::RotationText(2));
    EXPECT_FALSE(IsFinished("UI_StartPanel"));

    // The third turn brings two changes together: the text shows 3 and the tutorial moves on,
    // which uncovers confirm.
    Swipe();
    EXPECT_EQ(guide->step2Tmp->text, UI_StartPanel_Guide::RotationText(3));
    EXPECT_EQ(CurrentStep(*guide), "Step3");
    Confirm();
    // Gives the closed tutorial a frame to leave the screen.
    RunFrame();
    EXPECT_EQ(StartGuide(), nullptr) << "closed by the guide manager";
    EXPECT_TRUE(IsFinished("UI_StartPanel"));
    // Finishing is kept in two places, the guide manager and the player's record, and both have to
    // agree.
    EXPECT_TRUE(Record()->startGuideFinish);
}

TEST_F(TutorialsTest, TheStartTutorialCountsOnlyTurnsOfTheOfferedTileDuringItsSwipeStep) {
    PressStart();
    UI_StartPanel_Guide* guide = StartGuide();
    ASSERT_NE(guide, nullptr);
    // A drag on the board before any slot was tapped: turn requests with nothing to turn.
    for (int swipe = 0; swipe < 4; ++swipe) Swipe();
    OfferAt(Slot(0));
    ASSERT_EQ(CurrentStep(*guide), "Step2");
    // The four requests above came without an offered tile. Had they counted, the swipe step would
    // already be over when it began.
    EXPECT_EQ(guide->RotateTimes, 0) << "swipes before the offer turned nothing";

    // One long swipe asks again every few pixels, while the tile turns once.
    for (int request = 0; request < 3; ++request) {
        // Three requests in three successive frames, all within the time of one turn, so the count
        // rises by one and not by three.
        EventManager::Instance()->EventTrigger(ProjectConst::On_TileRightRotate);
        RunFrame();
    }
    RunSeconds(0.35f);
    EXPECT_EQ(guide->RotateTimes, 1);
    EXPECT_EQ(guide->step2Tmp->text, UI_StartPanel_Guide::RotationText(1));
    EXPECT_EQ(CurrentStep(*guide), "Step2");

    // One turn is already counted, so these two make three and end the swipe step.
    Swipe();
    Swipe();
    EXPECT_EQ(CurrentStep(*guide), "Step3") << "three turns move on";
    // A turn is still possible while confirming, but the counter must stay at 3 or the text would
    // show a number above its goal.
    Swipe(); // on the confirm step: not counted
    EXPECT_EQ(guide->step2Tmp->text, UI_StartPanel_Guide::RotationText(3));
    Confirm();
    RunFrame();
    EXPECT_EQ(StartGuide(), nullptr);
    EXPECT_TRUE(Record()->startGuideFinish);
}

TEST_F(TutorialsTest, TheStartTutorialWaitsUntilTheTitleHasLeft) {
    UI_StartPanel* start = StartPanel();
    Tap(start->startGameBtn);
    RunSeconds(1.6f); // the buttons are away, the title still slides up
    EXPECT_EQ(StartGuide(), nullptr) << "not through the sliding title";
    // 2.6 s after the tap the title has gone and the tutorial is up, so it comes between 1.6 s and
    // here.
    RunSeconds(1.0f);
    ASSERT_NE(StartGuide(), nullptr);
    EXPECT_EQ(start->Top->anchoredPosition, glm::vec2(start->TopOriginalPos)) << "the title is away";

    // Back while the title leaves: the start screen returns and no tutorial comes.
    Engine::GameObject* guide = StartGuide()->gameObject();
    // Takes the tutorial away without finishing it, so that it would be due again at the next
    // Start.
    UIManager::Instance()->HidePanel(guide->name());
    RunFrame();
    Tap(start->BackBtn);
    RunSeconds(1.6f);
    Tap(start->startGameBtn);
    RunSeconds(1.6f);
    // Pressed 1.6 s after Start, when Back is available but the tutorial has not yet come.
    Tap(start->BackBtn);
    // This reaches 3.1 s after that Start, beyond the 2.6 s by which the tutorial was up earlier.
    // If Back had not cancelled it, it would show by now.
    RunSeconds(1.5f);
    EXPECT_EQ(StartGuide(), nullptr);
}

// Settings pressed while the start screen slides away: no pop-up comes between the tutorial's
// mask and its target, and the first step can be done.
TEST_F(TutorialsTest, TheStartScreensLeavingButtonsOpenNothingOverTheTutorial) {
    using Press = Engine::Ref<Engine::Button> UI_StartPanel::*;
    for (const Press press : {&UI_StartPanel::GameSettingBtn, &UI_StartPanel::DailyRewardBtn}) {
        Tap(StartPanel()->startGameBtn);
        RunSeconds(0.2f);
        const Engine::Ref<Engine::Button>& leaving = StartPanel()->*press;
        SCOPED_TRACE(leaving->gameObject()->name());
        // Either outcome is accepted for the button itself, since it may refuse the tap. What
        // counts is that no pop-up is open afterwards.
        if (WhyUntappable(leaving).empty()) Tap(leaving);
        // 2.8 s after Start in total, long enough for the tutorial to have appeared.
        RunSeconds(2.6f);
        EXPECT_EQ(UIManager::Instance()->GetPanelShowed(Screens().UI_SettingPanel.Get()), nullptr);
        EXPECT_EQ(UIManager::Instance()->GetPanelShowed(Screens().UI_DailyRewardsPanel.Get()), nullptr);
        UI_StartPanel_Guide* guide = StartGuide();
        ASSERT_NE(guide, nullptr);
        OfferAt(Slot(0));
        // Reaching the second step shows that the slot could still be chosen with the tutorial on
        // top.
        EXPECT_EQ(CurrentStep(*guide), "Step2");
        // Out of play again, the tutorial unfinished, for the next row.
        UIManager::Instance()->HidePanel(guide->gameObject()->name());
        RunFrame();
        // The offer is closed after the tutorial has left, so the tutorial's mask no longer lies
        // over the button.
        Tap(PlacePanel()->closeBtn);
        RunFrame();
        Tap(StartPanel()->BackBtn);
        RunSeconds(1.6f);
    }
}

TEST_F(TutorialsTest, FinishedTutorialsStayFinishedAfterARestart) {
    PressStart();
    ASSERT_NE(StartGuide(), nullptr);
    OfferAt(Slot(0));
    // Three swipes are what the tutorial asks for before it lets confirm be tapped.
    for (int swipe = 0; swipe < 3; ++swipe)
        Swipe();
    Confirm();
    ASSERT_TRUE(Record()->startGuideFinish);

    Shutdown();
    Boot();
    // Read before Start is pressed, so the answer comes from what was saved and not from playing
    // again.
    EXPECT_TRUE(IsFinished("UI_StartPanel"));
    EXPECT_TRUE(Record()->startGuideFinish);
    PressStart();
    EXPECT_EQ(StartGuide(), nullptr);
    PressBack();
    RunSeconds(1.0f); // Start takes taps again once it has slid back in
    PressStart();
    EXPECT_EQ(StartGuide(), nullptr) << "nor after a later exit";
}

TEST_F(TutorialsTest, AnUnfinishedStartTutorialComesBackAtTheNextExit) {
    PressStart();
    ASSERT_NE(StartGuide(), nullptr);
    OfferAt(Slot(0));
    // The tutorial has reached its second step by now. That progress is not kept: after the
    // restart it begins at the first.
    Shutdown(); // the app closes half-way
    Boot();
    PressStart();
    ASSERT_NE(StartGuide(), nullptr);
    EXPECT_EQ(CurrentStep(*StartGuide()), "Step1") << "from its first step";
}

TEST_F(TutorialsTest, TheBoosterTutorialMarksTheBoosterPanelAndTheTileCounterFinished) {
    PressStart();
    // Opened directly on its layer, so the test does not have to bring the stack down to five
    // first.
    Screens().ShowScreen(Screens().UI_BoosterPanel_Guide, "UI_BoosterPanel_Guide",
                         UI_LogicalManager::Layer::layer05);
    RunFrame();
    auto* guide = Shown<UI_BoosterPanel_Guide>(Screens().UI_BoosterPanel_Guide);
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(CurrentStep(*guide), "Step1");
    EXPECT_NE(WhyUntappable(guide->Step2closeBtn), "") << "hidden with its step";
    EXPECT_FALSE(IsFinished("UI_BoosterPanel"));
    Tap(guide->Step1closeBtn);
    EXPECT_EQ(CurrentStep(*guide), "Step2");
    EXPECT_FALSE(IsFinished("UI_BoosterPanel"));
    Tap(guide->Step2closeBtn);
    RunFrame();
    EXPECT_EQ(Shown<UI_BoosterPanel_Guide>(Screens().UI_BoosterPanel_Guide), nullptr);
    // One tutorial finishes two names. The second belongs to the tile counter, whose check at five
    // would otherwise open the booster panel again.
    EXPECT_TRUE(IsFinished("UI_BoosterPanel"));
    EXPECT_TRUE(IsFinished("UI_TileSpawnList"));

    // The tile counter reaching five no longer brings the booster panel in for its tutorial.
    Engine::GameObject* booster =
        Engine::GameObject::CreateInScene("UI_BoosterPanel", Engine::World::TemplateStore());
    Engine::RectTransform::Ensure(*booster);
    // Replaces the template, so that the check below asks about exactly this object.
    Screens().UI_BoosterPanel = booster;
    // Announces the change that would lead to five, for example -31 from a count of 36. The
    // controller's own count is left alone, as the counter works from the announced difference.
    EventManager::Instance()->EventTrigger<int>(ProjectConst::OnUI_TileSpawnListNumChange,
                                                5 - HexController::Instance()->CurrentNum());
    EXPECT_FALSE(UIManager::Instance()->IsPanelShowed(booster));
}

TEST_F(TutorialsTest, TheMissionAndStarTutorialsCloseOnTheirButtonAndNeverReturn) {
    PressStart();
    // Comes before the test's own mission event, so that no other mission opens the tutorial
    // first.
    NoRandomMissions();
    // Marks the score mission as running before its event, as the second half of the test does
    // again after the restart.
    MissionController::Instance()->isInScoreMissionProcess = true;
    EventManager::Instance()->EventTrigger<InGameMissionArgs>(
        ProjectConst::OnScoreMissionSetTrigger, InGameMissionArgs(5, ProjectConst::OnScoreMissionSetTrigger));
    auto* mission = Shown<UI_InGameMissionPanel_Guide>(Screens().UI_InGameMissionPanel_Guide);
    ASSERT_NE(mission, nullptr);
    RunFrame();
    Tap(mission->closeBtn);
    RunFrame();
    EXPECT_EQ(Shown<UI_InGameMissionPanel_Guide>(Screens().UI_InGameMissionPanel_Guide), nullptr);
    EXPECT_TRUE(IsFinished("UI_InGameMissionPanel"));

    EventManager::Instance()->EventTrigger<int>(ProjectConst::OnUI_TilePlacePanelClickWithConnectionNum, 2);
    RunFrame();
    auto* star = Shown<UI_GameConnectionScorePanel_Guide>(Screens().UI_GameConnectionScorePanel_Guide);
    ASSERT_NE(star, nullptr) << "the first stars bring the star count and its tutorial";
    // Lets the box finish growing before it is measured and its button tapped; its scale must then
    // be exactly 1.
    RunSeconds(0.7f);
    EXPECT_EQ(star->popup->transform()->localScale(), glm::vec3(1.0f)) << "its box has grown in";
    Tap(star->closeBtn);
    RunFrame();
    EXPECT_EQ(Shown<UI_GameConnectionScorePanel_Guide>(Screens().UI_GameConnectionScorePanel_Guide), nullptr);
    EXPECT_TRUE(IsFinished("UI_GameConnectionScorePanel"));
    EXPECT_TRUE(Record()->gameConnectionScoreGuideFinish);

    Shutdown();
    Boot();
    PressStart();
    // The same mission event is raised again after the restart, under the same conditions. The
    // saved finish is then the one thing that can keep the tutorial away.
    NoRandomMissions();
    MissionController::Instance()->isInScoreMissionProcess = true;
    EventManager::Instance()->EventTrigger<InGameMissionArgs>(
        ProjectConst::OnScoreMissionSetTrigger, InGameMissionArgs(5, ProjectConst::OnScoreMissionSetTrigger));
    RunFrame();
    EXPECT_EQ(Shown<UI_InGameMissionPanel_Guide>(Screens().UI_InGameMissionPanel_Guide), nullptr);
    EXPECT_EQ(Shown<UI_GameConnectionScorePanel_Guide>(Screens().UI_GameConnectionScorePanel_Guide), nullptr);
}

} // namespace
