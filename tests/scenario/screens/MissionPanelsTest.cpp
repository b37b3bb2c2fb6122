/*
 * Checks the mission rows, the star count and their tutorials by raising the game's own events on
 * the real scene. SetMission() sets a running flag on the controller and announces a target, then
 * connection or tile events count the row up. Once the completion has played, the flag drops and
 * the reward reaches the player's record. BoardWatch, subscribed in SetUp(), notes when the slots
 * are hidden and shown and when the stack changes, so tests can check the timing.
 * NoRandomMissions() keeps the same tile events from starting missions of their own.
 */
#include "ScreenSceneSupport.h"

#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "src/CorvoStudio/Frame/02_Manager/09_Guide/GuideConst.h"
#include "src/CorvoStudio/Frame/02_Manager/09_Guide/GuideManager.h"
#include "src/Scripts/Controller/HexController.h"
#include "src/Scripts/Controller/MissionController.h"
#include "src/Scripts/EventArgs/InGameMissionArgs.h"
#include "src/Scripts/UI/UI_GameConnectionScorePanel.h"
#include "src/Scripts/UI/UI_GameOverPanel.h"
#include "src/Scripts/UI/UI_InGameMissionPanel.h"

#include <ostream>
#include <set>

using namespace ScreenTest;

namespace {

// What the board hears from the mission panel, with the second it came at.
struct BoardWatch {
    std::vector<float> hidden, shown;
    std::vector<std::pair<float, int>> stackChanges;
    void OnHide() { hidden.push_back(Now()); }
    void OnShow() { shown.push_back(Now()); }
    void OnStack(int change) { stackChanges.emplace_back(Now(), change); }
    // Game time, the same time that RunSeconds() advances, so differences between entries can be
    // compared with the waits in a test.
    static float Now() { return static_cast<float>(Engine::Time::time()); }
};

class MissionPanelsTest : public ScreenScene {
protected:
    void SetUp() override {
        ScreenScene::SetUp();
        PressStart();
        // Subscribed only after the start panel is passed, so events raised during start-up are
        // not recorded.
        events().AddListener(ProjectConst::OnHideIndicator, Bind<&BoardWatch::OnHide>(&watch));
        events().AddListener(ProjectConst::OnShowIndicator, Bind<&BoardWatch::OnShow>(&watch));
        events().AddListener(ProjectConst::OnUI_TileSpawnListNumChange, Bind<&BoardWatch::OnStack>(&watch));
    }
    static EventManager& events() { return *EventManager::Instance(); }
    static MissionController& Missions() { return *MissionController::Instance(); }
    // The panel must be shown, as the result is dereferenced without a check; ScorePanel() gives
    // null instead, because tests also ask for it while it is closed.
    static UI_InGameMissionPanel& Panel() {
        Engine::GameObject* shown =
            UIManager::Instance()->GetPanelShowed(Screens().UI_InGameMissionPanel.Get());
        return *shown->GetComponent<UI_InGameMissionPanel>();
    }
    static UI_GameConnectionScorePanel* ScorePanel() {
        Engine::GameObject* shown =
            UIManager::Instance()->GetPanelShowed(Screens().UI_GameConnectionScorePanel.Get());
        return shown ? shown->GetComponent<UI_GameConnectionScorePanel>() : nullptr;
    }
    // A mission announced as the controller does it: the flag first, then the event.
    static void SetMission(std::string_view eventName, bool MissionController::*running, int target) {
        Missions().*running = true;
        // The event's name travels in the arguments too, because the panel ignores an announcement
        // whose arguments name another event.
        events().EventTrigger<InGameMissionArgs>(eventName, InGameMissionArgs(target, eventName));
    }
    // Each side is worth one point in the score row and one star in the star count: Connect(4)
    // takes the row from 0/10 to 4/10.
    static void Connect(int sides) {
        events().EventTrigger<int>(ProjectConst::OnUI_TilePlacePanelClickWithConnectionNum, sides);
    }
    // Missions start only where a test sets them.
    static void NoRandomMissions() {
        // Far more events than a test raises, so the controller does not reach its own trigger. A
        // test that wants the controller to start a mission lowers the number again afterwards.
        Missions().ScoreMissionTriggerNum = Missions().BaseTileMissionTriggerNum = 1000000;
        Missions().RiverTileMissionTriggerNum = Missions().RailWayTileMissionTriggerNum = 1000000;
    }

    // The listeners hold its address, so it is a member of the fixture and not a local of SetUp().
    BoardWatch watch;
};

TEST_F(MissionPanelsTest, TheScoreRowCountsToItsTargetCompletesOnceAndDropsTheSurplus) {
    NoRandomMissions();
    SetMission(ProjectConst::OnScoreMissionSetTrigger, &MissionController::isInScoreMissionProcess, 10);
    ASSERT_TRUE(Panel().Score->activeSelf());
    std::vector<std::string> labels{Panel().ScoreTmp->text};
    // The sides add up to 13 against a target of 10. The last step goes from 8 to 10, and the 3
    // points left over are dropped.
    for (int sides : {4, 4, 5}) {
        Connect(sides);
        labels.push_back(Panel().ScoreTmp->text);
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"0/10", "4/10", "8/10", "10/10"}));
    EXPECT_EQ(Missions().CurrentScoreInMissionPanel, 10);
    EXPECT_EQ(Missions().TargetScoreInMissionPanel, 10);
    Connect(2); // during the completion: counts nothing, starts nothing
    EXPECT_EQ(Panel().ScoreTmp->text, "10/10");

    RunSeconds(1.7f); // 0.5 s wait + 1 s shrink
    EXPECT_FALSE(Panel().Score->activeSelf());
    EXPECT_FALSE(Missions().isInScoreMissionProcess);
    // Panel and controller each keep a score, and both must be back at 0 or the next mission would
    // start part way.
    EXPECT_EQ(Panel().currentScore, 0);
    EXPECT_EQ(Missions().CurrentScoreInMissionPanel, 0);
    EXPECT_EQ(watch.hidden.size(), 1u) << "the row completes once";
    // The mission id picks the reward entry, and "100" is the item whose amount goes to the tile
    // stack.
    const int reward = static_cast<int>(Missions().missionRewardsConfig->GetItemRewardNum("m1000", "100"));
    ASSERT_EQ(watch.stackChanges.size(), 1u);
    EXPECT_EQ(watch.stackChanges[0].second, reward);
    // A new player holds 36 tiles, so the record shows the reward exactly once.
    EXPECT_EQ(Record()->currentTileNum, 36 + reward);
}

// A tile row's completion: the reward comes 3 s after its last event, the slots are hidden 3.2 s.
struct TileRowCase {
    const char* name;
    std::string_view setEvent;
    std::string_view countEvent;
    bool MissionController::*running;
    // Pointers to members let one test body run on all three rows; each case has to name the flag,
    // row and label of the same mission.
    Engine::Ref<Engine::GameObject> UI_InGameMissionPanel::*row;
    Engine::Ref<Engine::Text> UI_InGameMissionPanel::*label;
    const char* rewardId;
};
void PrintTo(const TileRowCase& c, std::ostream* os) {
    *os << c.name;
}

class TileRowCompletion : public MissionPanelsTest, public ::testing::WithParamInterface<TileRowCase> {};

TEST_P(TileRowCompletion, PaysThreeSecondsAfterTheLastTileAndShowsTheSlotsAfterThreePointTwo) {
    const TileRowCase& c = GetParam();
    NoRandomMissions();
    SetMission(c.setEvent, c.running, 3);
    std::vector<std::string> labels;
    for (int payload : {7, 0, 99}) { // the payload is not counted, each event is one tile
        events().EventTrigger<int>(c.countEvent, payload);
        labels.push_back((Panel().*c.label)->text);
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"1/3", "2/3", "3/3"}));
    // Taken right after the third event, as the zero point for the times below. The slots are
    // hidden in that same moment, not when the animation ends.
    const float reached = BoardWatch::Now();
    ASSERT_EQ(watch.hidden.size(), 1u);
    EXPECT_FLOAT_EQ(watch.hidden[0], reached);

    // The checks stand on both sides of each step: at 2.9 s nothing is paid, at 3.1 s the reward
    // is in but the slots are hidden, and at 3.3 s they are back. Changing the delays of a
    // completion means changing these waits too.
    RunSeconds(2.9f);
    EXPECT_TRUE(watch.stackChanges.empty()) << "nothing is paid before the row has shrunk";
    EXPECT_TRUE((Panel().*c.row)->activeSelf());
    RunSeconds(0.2f);
    const int reward = static_cast<int>(Missions().missionRewardsConfig->GetItemRewardNum(c.rewardId, "100"));
    ASSERT_EQ(watch.stackChanges.size(), 1u);
    // The tolerance covers the step of a frame, since an event can only come on a frame.
    EXPECT_NEAR(watch.stackChanges[0].first - reached, 3.0f, 0.05f);
    EXPECT_EQ(watch.stackChanges[0].second, reward);
    EXPECT_FALSE((Panel().*c.row)->activeSelf());
    EXPECT_FALSE(Missions().*c.running);
    EXPECT_TRUE(watch.shown.empty()) << "the slots are still hidden";
    RunSeconds(0.2f);
    ASSERT_EQ(watch.shown.size(), 1u);
    EXPECT_NEAR(watch.shown[0] - reached, 3.2f, 0.05f);
    EXPECT_GT(UIManager::Instance()->itemList.size(), 0u) << "the burst flies";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, TileRowCompletion,
    ::testing::Values(
        TileRowCase{"BaseTiles", ProjectConst::OnBaseTileMissionSetTrigger, ProjectConst::OnBaseTileNumChange,
                    &MissionController::isInBaseTileMissionProcess, &UI_InGameMissionPanel::BaseTile,
                    &UI_InGameMissionPanel::BaseTileTmp, "m1001"},
        TileRowCase{"RiverTiles", ProjectConst::OnRiverTileMissionSetTrigger,
                    ProjectConst::OnRiverTileNumChange, &MissionController::isInRiverTileMissionProcess,
                    &UI_InGameMissionPanel::River, &UI_InGameMissionPanel::RiverTileTmp, "m1002"},
        TileRowCase{"RailWayTiles", ProjectConst::OnRailWayTileMissionSetTrigger,
                    ProjectConst::OnRailWayTileNumChange, &MissionController::isInRailWayTileMissionProcess,
                    &UI_InGameMissionPanel::RailWay, &UI_InGameMissionPanel::RailWayTmp, "m1003"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MissionPanelsTest, AHiddenRowIgnoresTileEventsEvenWithItsFlagSet) {
    NoRandomMissions();
    // Set directly and without an announcement, so the flag says running while the row stays
    // inactive.
    Missions().isInRiverTileMissionProcess = true; // running, but never shown
    for (int i = 0; i < 4; ++i)
        events().EventTrigger<int>(ProjectConst::OnRiverTileNumChange, i);
    // Longer than the 3.2 s of a completion, so one started by mistake would have left its mark in
    // the lists.
    RunSeconds(3.5f);
    EXPECT_EQ(Panel().currentRiverTileNum, 0);
    EXPECT_FALSE(Panel().River->activeSelf());
    EXPECT_TRUE(watch.hidden.empty());
    EXPECT_TRUE(watch.stackChanges.empty());
    EXPECT_TRUE(Missions().isInRiverTileMissionProcess);
}

TEST_F(MissionPanelsTest, AnAnnouncementNamingAnotherEventIsIgnored) {
    // Raised as the base tile event while the arguments name the river one; neither row may open.
    events().EventTrigger<InGameMissionArgs>(
        ProjectConst::OnBaseTileMissionSetTrigger,
        InGameMissionArgs(5, ProjectConst::OnRiverTileMissionSetTrigger));
    EXPECT_FALSE(Panel().BaseTile->activeSelf());
    EXPECT_FALSE(Panel().River->activeSelf());
}

TEST_F(MissionPanelsTest, TheControllersMissionPopsUpAndIsPaidThroughThePanel) {
    NoRandomMissions();
    // These settings undo the block for base tiles only. The one setting of 2 with multipliers of
    // 0 gives a target of exactly 2, and a trigger number and rate of 1 let the next tile event
    // start the mission.
    Missions().BaseTileMissionSetting = {2};
    Missions().Multiply = {0.0f, 0.0f};
    Missions().BaseTileMissionTriggerNum = 1;
    Missions().MissionTriggerNum_BaseRate = 1.0f;
    // The event that starts the mission does not count towards it: the label reads 0/2, and two
    // more events are needed for 2/2.
    events().EventTrigger<int>(ProjectConst::OnBaseTileNumChange, 1); // starts a mission of 2
    ASSERT_TRUE(Panel().BaseTile->activeSelf());
    EXPECT_EQ(Panel().BaseTileTmp->text, "0/2");
    RunSeconds(1.1f);
    EXPECT_NEAR(Panel().BaseTile->transform()->localScale().x, 1.0f, 1e-4f) << "popped up to full size";
    events().EventTrigger<int>(ProjectConst::OnBaseTileNumChange, 2);
    events().EventTrigger<int>(ProjectConst::OnBaseTileNumChange, 3);
    EXPECT_EQ(Panel().BaseTileTmp->text, "2/2");
    // Past the payment at 3 s, which also clears the flag that keeps a new mission from starting.
    RunSeconds(3.1f);
    EXPECT_FALSE(Missions().isInBaseTileMissionProcess);
    EXPECT_EQ(Record()->currentTileNum,
              36 + static_cast<int>(Missions().missionRewardsConfig->GetItemRewardNum("m1001", "100")));
    events().EventTrigger<int>(ProjectConst::OnBaseTileNumChange, 4); // the next mission may start now
    EXPECT_TRUE(Missions().isInBaseTileMissionProcess);
    EXPECT_EQ(Panel().BaseTileTmp->text, "0/2");
}

TEST_F(MissionPanelsTest, TheStarCountOpensWithTheFirstStarsAndFollowsThem) {
    NoRandomMissions();
    EXPECT_EQ(ScorePanel(), nullptr) << "a new player has no stars yet";
    // A placement that connects nothing brings no stars, so it must not open the count either.
    Connect(0);
    EXPECT_EQ(ScorePanel(), nullptr);
    Connect(3);
    ASSERT_NE(ScorePanel(), nullptr);
    RunFrame();
    EXPECT_EQ(ScorePanel()->starNum->text, "3");
    // Once the count is open, its text follows within the event, so no frame is run before the
    // check.
    Connect(2);
    EXPECT_EQ(ScorePanel()->starNum->text, "5");
}

TEST_F(MissionPanelsTest, TheStarCountShowsTheStoredStarsAtStartUp) {
    Record()->starNum = 42;
    // The star count opens at start-up only when its tutorial is finished; without this flag the
    // stored 42 would not be on show after the boot.
    Record()->gameConnectionScoreGuideFinish = true;
    // Has to come before Shutdown(), as the second start reads the stars from the saved record.
    PlayerDataManager::Instance()->SavePlayerData(Record(), false);
    Shutdown();
    Boot();
    ASSERT_NE(ScorePanel(), nullptr);
    EXPECT_EQ(ScorePanel()->starNum->text, "42");
}

// The first-time tutorials of both panels, with stand-in tutorial screens.
class MissionTutorialTest : public MissionPanelsTest {
protected:
    void SetUp() override {
        MissionPanelsTest::SetUp();
        NoRandomMissions();
        // Put in place after the base SetUp(), when the scene and its screens exist, and before a
        // test opens either tutorial.
        Screens().UI_InGameMissionPanel_Guide = StandIn("UI_InGameMissionPanel_Guide");
        Screens().UI_GameConnectionScorePanel_Guide = StandIn("UI_GameConnectionScorePanel_Guide");
    }
    // The panels whose tutorial the guide manager has stored as finished.
    static std::set<std::string> Finished() {
        std::set<std::string> finished;
        // The start panel is asked as well, so a finish stored under the wrong screen's name would
        // be noticed.
        for (const char* panel : {"UI_InGameMissionPanel", "UI_GameConnectionScorePanel", "UI_StartPanel"})
            if (CorvoStudio::Frame::_02_Manager::GuideManager::Instance()->IsPanelGuideFinish(panel))
                finished.emplace(panel);
        return finished;
    }
    static Engine::Ref<Engine::GameObject> StandIn(const std::string& name) {
        // Created in the template store, so it serves as a template to be shown and is not itself
        // a screen on display.
        Engine::GameObject* screen = Engine::GameObject::CreateInScene(name, Engine::World::TemplateStore());
        Engine::RectTransform::Ensure(*screen);
        return screen;
    }
    static bool Shown(const Engine::Ref<Engine::GameObject>& screen) {
        return UIManager::Instance()->IsPanelShowed(screen.Get());
    }
    // The guide may be null, which is what the lookup of a tutorial that is not shown gives; such
    // an event must finish nothing.
    static void Finish(Engine::GameObject* guide) {
        EventManager::Instance()->EventTrigger<Engine::Ref<Engine::GameObject>>(
            CorvoStudio::Frame::_02_Manager::GuideConst::OnFinishGuide, guide);
    }
};

TEST_F(MissionTutorialTest, AScoreMissionOpensTheMissionTutorialUntilItIsFinished) {
    // A mission of another kind comes first, to show that the tutorial depends on the score
    // mission and not on the panel's first row.
    SetMission(ProjectConst::OnBaseTileMissionSetTrigger, &MissionController::isInBaseTileMissionProcess, 3);
    EXPECT_FALSE(Shown(Screens().UI_InGameMissionPanel_Guide)) << "only a score mission opens it";
    SetMission(ProjectConst::OnScoreMissionSetTrigger, &MissionController::isInScoreMissionProcess, 5);
    ASSERT_TRUE(Shown(Screens().UI_InGameMissionPanel_Guide));

    Finish(UIManager::Instance()->GetPanelShowed(
        Screens().UI_GameConnectionScorePanel_Guide.Get())); // none shown
    Finish(Screens().UI_StartPanel.Get());                   // another screen's name
    EXPECT_TRUE(Finished().empty());
    Finish(UIManager::Instance()->GetPanelShowed(Screens().UI_InGameMissionPanel_Guide.Get()));
    EXPECT_EQ(Finished(), (std::set<std::string>{"UI_InGameMissionPanel"}));

    UIManager::Instance()->HidePanel(Screens().UI_InGameMissionPanel_Guide.Get());
    RunFrame();
    // Reaches the target of 5 in one step, and the wait lets the 1.5 s completion end, so the next
    // announcement starts a fresh score mission.
    Connect(5);
    RunSeconds(1.7f);
    SetMission(ProjectConst::OnScoreMissionSetTrigger, &MissionController::isInScoreMissionProcess, 5);
    EXPECT_FALSE(Shown(Screens().UI_InGameMissionPanel_Guide)) << "a finished tutorial stays closed";
}

TEST_F(MissionTutorialTest, TheStarTutorialOpensWithTheStarCountAndItsEndIsSaved) {
    Connect(2); // the first stars open the star count
    ASSERT_NE(ScorePanel(), nullptr);
    RunFrame();
    Engine::GameObject* guide =
        UIManager::Instance()->GetPanelShowed(Screens().UI_GameConnectionScorePanel_Guide.Get());
    ASSERT_NE(guide, nullptr);
    Finish(guide);
    // The end of the tutorial is kept in two places, with the guide manager and as a flag in the
    // player's record; both are checked.
    EXPECT_EQ(Finished(), (std::set<std::string>{"UI_GameConnectionScorePanel"}));
    EXPECT_TRUE(Record()->gameConnectionScoreGuideFinish);

    Shutdown(); // the finished tutorial was saved: the next start opens the star count at once
    Boot();
    // No connection is made after the boot, so the count can only come from the saved record.
    EXPECT_NE(ScorePanel(), nullptr);
}

// The last tile completes a mission: its tiles are on their way when the stack reaches 0, so
// the game is not over. The base row completes before the stack's change is announced, the score
// row after it (its stars come last), as a confirmation raises them.
struct LastTileRow {
    const char* name;
    std::string_view missionEvent;
    bool MissionController::*running;
    // The tile count expected at the end. The stack is at 0 when the reward arrives, so this is
    // the reward alone.
    int paid;
    friend void PrintTo(const LastTileRow& row, std::ostream* out) { *out << row.name; }
};

class LastTileMissionTest : public MissionPanelsTest, public ::testing::WithParamInterface<LastTileRow> {
protected:
    // Past the tutorials: no mask over the confirm button.
    LastTileMissionTest() { finishedTutorials = kEveryTutorial; }
};

TEST_P(LastTileMissionTest, NoGameOverWhileItsTilesAreOnTheirWay) {
    const LastTileRow& row = GetParam();
    NoRandomMissions();
    // With a target of 1, the single tile placed below completes the mission.
    SetMission(row.missionEvent, row.running, 1);
    HexController& controller = *HexController::Instance();
    const int left = controller.CurrentNum();
    // Brings the stack to exactly 1: with 36 left the change is -35. The controller's number and
    // the event go together, so that listeners learn of the same change.
    controller.ChangeTileNum(1 - left);
    events().EventTrigger<int>(ProjectConst::OnUI_TileSpawnListNumChange, 1 - left);
    RunSeconds(0.5f);

    const auto gameOverShown = [] { return UIManager::Instance()->IsPanelShowed(Screens().UI_GameOverPanel.Get()); };
    OfferAt(Slot(0));
    ASSERT_NE(PlacePanel(), nullptr);
    Tap(PlacePanel()->checkBtn);
    // The base tile row is counted by the confirmation itself, but the score row needs stars,
    // which are raised here by hand after the tap.
    if (row.missionEvent == ProjectConst::OnScoreMissionSetTrigger) Connect(1); // stars of the last tile
    bool everShown = false;
    // Looked at after every frame, because a panel that opened and closed again would escape a
    // single check at the end.
    for (int frame = 0; frame < 240; ++frame) {
        RunFrame();
        everShown = everShown || gameOverShown();
    }
    EXPECT_FALSE(everShown) << "the game-over panel showed while the mission's tiles were on their way";
    EXPECT_EQ(Record()->currentTileNum, row.paid);
    // The paid tiles fill the hand again, so the player has something to place.
    EXPECT_EQ(Spawner()->currentTileList.size(), 3u);
    // The slots come back a little after the reward, so they get extra time before the check.
    RunSeconds(0.5f);
    EXPECT_TRUE(SlotsShown());
    // Offering a tile opens the place panel again, which shows that play really goes on and the
    // slots are not merely visible.
    OfferAt(Slot(0));
    EXPECT_NE(PlacePanel(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, LastTileMissionTest,
    ::testing::Values(LastTileRow{"BaseTiles", ProjectConst::OnBaseTileMissionSetTrigger,
                                  &MissionController::isInBaseTileMissionProcess, 2},
                      LastTileRow{"Score", ProjectConst::OnScoreMissionSetTrigger,
                                  &MissionController::isInScoreMissionProcess, 3}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
