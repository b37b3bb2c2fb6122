/*
 * Exercises the tile counter, the panels that open at certain counts and the panel that confirms a
 * placement. Tests change the stack through one helper, which updates the count and then announces
 * the change; the counter, the booster panel and the game over panel react to that announcement.
 * The digits run behind the count for about 1.5 s, so a test that reads them has to choose its
 * moment. The final test confirms an offered tile by tapping and checks the order of the events
 * that follow.
 */
#include "ScreenSceneSupport.h"

#include "src/Scripts/Controller/HexController.h"

#include "engine/reflect/Instantiate.h"
#include "engine/ui/RectTransform.h"
#include "src/CorvoStudio/Frame/02_Manager/09_Guide/GuideManager.h"

using namespace ScreenTest;

namespace {

class TileScreensTest : public ScreenScene {
protected:
    TileScreensTest() { finishedTutorials = kPlayTutorials; }
    // A stand-in template for a screen that later work builds.
    static Engine::Ref<Engine::GameObject> StandInScreen(const std::string& name) {
        // Goes into the template store and not the live scene, because screens are instantiated
        // from templates. The rect transform is what a screen needs to be placed on a layer.
        Engine::GameObject* screen = Engine::GameObject::CreateInScene(name, Engine::World::TemplateStore());
        Engine::RectTransform::Ensure(*screen);
        return screen;
    }
    // A change of the stack as the game makes it: the count, then its announcement.
    static void ChangeCount(int change) {
        // The count comes first, so a listener that asks the controller during the event reads the
        // new total. The event carries the difference, not the total.
        HexController::Instance()->ChangeTileNum(change);
        EventManager::Instance()->EventTrigger<int>(ProjectConst::OnUI_TileSpawnListNumChange, change);
    }
    // Dereferences without a check, so the counter has to be on screen.
    static UI_TileSpawnList& Counter() {
        return *UIManager::Instance()->GetPanelShowed(Screens().UI_TileSpawnList.Get())->GetComponent<UI_TileSpawnList>();
    }
    static std::string Shown() { return Counter().tmp->text; }
    static Engine::GameObject* ShownOn(const Engine::Ref<Engine::GameObject>& screen) {
        return UIManager::Instance()->GetPanelShowed(screen.Get());
    }
};

TEST_F(TileScreensTest, TheCounterIsTheLabelAtItsPathAndCountsUpToTheStack) {
    ASSERT_NE(Screens().UI_TileNumObj(), nullptr);
    EXPECT_EQ(Screens().UI_TileNumObj(), Counter().tmp->gameObject());
    RunSeconds(1.5f);
    EXPECT_EQ(Counter().currentNum, 36);
    EXPECT_EQ(Shown(), "36");
}

TEST_F(TileScreensTest, AChangeDuringACountStartsFromTheCountReached) {
    RunSeconds(1.5f);
    ChangeCount(-20);
    RunSeconds(0.5f); // the digits are on their way down, near 29
    const int onScreen = std::stoi(Shown());
    // Above 20 and below 36 proves the count is still running, and that the 16 seen after the next
    // change is a visible jump.
    ASSERT_GT(onScreen, 20);
    ASSERT_LT(onScreen, 36);
    ChangeCount(+4); // counts from 16, the count the earlier change reached, up to 20
    RunFrame();
    EXPECT_EQ(Shown(), "16");
    // About half of the count from 16 to 20, hence 18. The rest needs as long again, which the
    // following wait of 1.6 s covers.
    RunSeconds(0.75f);
    EXPECT_EQ(Shown(), "18");
    RunSeconds(1.6f);
    EXPECT_EQ(Counter().currentNum, 20);
    EXPECT_EQ(Shown(), "20");
}

TEST_F(TileScreensTest, ReachingFiveOpensTheBoosterPanelOnlyBeforeItsTutorialIsDone) {
    struct Case {
        int target;
        bool tutorialDone;
        bool opens;
    };
    // The counts beside five show that neither 4 nor 6 will do, and the last row that a finished
    // tutorial keeps the panel shut even at five.
    const Case cases[] = {{5, false, true}, {4, false, false}, {6, false, false}, {5, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "target " << c.target << " tutorial done " << c.tutorialDone);
        // The tutorial is looked up under the counter's name, not the booster panel's.
        CorvoStudio::Frame::_02_Manager::GuideManager::Instance()->SetPanelGuideFinishStatus("UI_TileSpawnList",
                                                                                           c.tutorialDone ? 1 : 0);
        Screens().UI_BoosterPanel = StandInScreen("UI_BoosterPanel");
        // Turns the wanted total into a change from wherever the previous row ended: after the
        // first row reaches 5, the next ones need -1, +2 and -1.
        ChangeCount(c.target - Counter().currentNum);
        EXPECT_EQ(ShownOn(Screens().UI_BoosterPanel) != nullptr, c.opens);
        // Closes the panel and gives it a frame to go, so the next row does not find it open from
        // this one.
        UIManager::Instance()->HidePanel(Screens().UI_BoosterPanel.Get());
        RunFrame();
    }
}

TEST_F(TileScreensTest, TheLastTileOpensTheGameOverPanelOnLayerFour) {
    RunSeconds(1.5f);
    // 36 - 35 leaves 1, and the next change makes it 2. Being close to the end does not open the
    // panel.
    ChangeCount(-35);
    ChangeCount(+1);
    EXPECT_EQ(ShownOn(Screens().UI_GameOverPanel), nullptr);
    ChangeCount(-2); // 0
    Engine::GameObject* gameOver = ShownOn(Screens().UI_GameOverPanel);
    ASSERT_NE(gameOver, nullptr);
    EXPECT_EQ(gameOver->parent()->name(), "layer04");
    ChangeCount(-1); // already open: stays the one instance
    EXPECT_EQ(ShownOn(Screens().UI_GameOverPanel), gameOver);
}

TEST_F(TileScreensTest, ConfirmRaisesPlacementCountConnectionsThenTheMapChange) {
    Engine::GameObject* start = UIManager::Instance()->GetPanelShowed(Screens().UI_StartPanel.Get());
    Tap(start->GetComponent<UI_StartPanel>()->startGameBtn);
    RunSeconds(1.6f);
    EventRecorder recorder;
    EventManager* events = EventManager::Instance();
    // Takes the add or remove step as a parameter, so both use the same list of events and no
    // binding to the local recorder is left behind.
    const auto subscribe = [&](auto action) {
        action(ProjectConst::OnUI_TilePlacePanelClick, Bind<&EventRecorder::OnPlaced>(&recorder));
        action(ProjectConst::OnUI_TileSpawnListNumChange, Bind<&EventRecorder::OnNumChange>(&recorder));
        action(ProjectConst::OnUI_TilePlacePanelClickWithConnectionNum, Bind<&EventRecorder::OnConnections>(&recorder));
        action(ProjectConst::OnGameMapChange, Bind<&EventRecorder::OnMapChange>(&recorder));
        action(ProjectConst::OnUI_TilePlacePanelClickClose, Bind<&EventRecorder::OnClose>(&recorder));
    };
    subscribe([events](std::string_view name, auto handler) { events->AddListener(name, handler); });
    OfferAt(Slot(0));
    UI_TilePlacePanel* panel = PlacePanel();
    ASSERT_NE(panel, nullptr);
    // Two fingers at once: the second press, before the panel is gone, does nothing.
    TapTogether({panel->checkBtn->gameObject(), panel->checkBtn->gameObject()});
    // An exact, ordered comparison: listeners of the map change can count on the placement, the
    // stack and the connections having been announced before it. The second press would show up as
    // repeated names.
    EXPECT_EQ(recorder.seen, EventNames({ProjectConst::OnUI_TilePlacePanelClick, ProjectConst::OnUI_TileSpawnListNumChange,
                                                       ProjectConst::OnUI_TilePlacePanelClickWithConnectionNum,
                                                       ProjectConst::OnGameMapChange}));
    // One tile was used, even with two presses: a single change of -1, and 36 - 1 = 35 in the
    // record.
    EXPECT_EQ(recorder.counts, std::vector<int>{-1});
    EXPECT_EQ(Record()->currentTileNum, 35);
    // Back after confirming no longer reaches the closing panel.
    recorder.seen.clear();
    events->EventTrigger(ProjectConst::OnBackBtnClick);
    // The recorder still listens for the close event, so silence here means that the confirmed
    // offer is not cancelled as well.
    EXPECT_TRUE(recorder.seen.empty());
    RunFrame();
    EXPECT_EQ(PlacePanel(), nullptr);
    subscribe([events](std::string_view name, auto handler) { events->RemoveListener(name, handler); });
}

} // namespace
