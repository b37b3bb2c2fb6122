/*
 * Follows the start screen out of and back into view and checks what happens to the board, the
 * backdrop and the play screens on the way. Start sends the screen's groups away and restores a
 * saved board; Back saves the board, clears it and brings the screen in again. Many checks sit at
 * chosen moments of these slides, so the waits add up from the last press and changing one shifts
 * those after it. Boards are compared as sorted snapshots of their pieces, taken before Back
 * destroys the objects. The last fixture adds missions, stars, boosters and a boat, to see them
 * hidden and shown again.
 */
#include "ScreenSceneSupport.h"

#include "engine/reflect/Instantiate.h"
#include "engine/ui/Graphic.h"
#include "src/Scripts/Controller/MissionController.h"
#include "src/Scripts/EventArgs/InGameMissionArgs.h"

#include <algorithm>
#include <gmock/gmock.h>

using namespace ScreenTest;

namespace {

// A player past the tutorials of play, so that nothing covers the board.
class StartPanelTest : public ScreenScene {
protected:
    // Set in the constructor because the test framework runs it before SetUp, so the value is in
    // place before the fixture's set-up begins.
    StartPanelTest() { finishedTutorials = kPlayTutorials; }
};

// Takes a copy, so the caller's snapshot keeps its order. Pieces are ordered by id, then x, then
// z, which gives two boards the same order even if their objects were created in a different one.
// Height plays no part.
std::vector<BoardPiece> Sorted(std::vector<BoardPiece> pieces) {
    std::sort(pieces.begin(), pieces.end(), [](const BoardPiece& a, const BoardPiece& b) {
        if (a.id != b.id) return a.id < b.id;
        if (a.position.x != b.position.x) return a.position.x < b.position.x;
        return a.position.z < b.position.z;
    });
    return pieces;
}

void ExpectSameBoard(const std::vector<BoardPiece>& expected, const std::vector<BoardPiece>& actual) {
    // Stops this helper before the loop could index past the shorter list. It leaves only the
    // helper, not the calling test.
    ASSERT_EQ(expected.size(), actual.size());
    const auto want = Sorted(expected), got = Sorted(actual);
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(want[i].id, got[i].id) << i;
        EXPECT_TRUE(Near(want[i].position, got[i].position)) << i;
        // A piece with an empty id is compared by position alone; its angles do not count as part
        // of the board.
        if (!want[i].id.empty()) {
            EXPECT_TRUE(SameAngles(want[i].eulerDegrees, got[i].eulerDegrees)) << i;
        }
    }
}

TEST_F(StartPanelTest, StartClearsTheScreenAtOnceAndShowsBackOnlyAfterTheExit) {
    UI_StartPanel* start = StartPanel();
    ASSERT_NE(start, nullptr);
    EXPECT_FALSE(Screens().isStartPanelClear);
    EXPECT_FALSE(start->BackBtn->gameObject()->activeSelf());
    const glm::vec2 topBefore = start->Top->anchoredPosition;

    Tap(start->startGameBtn);
    // The flag changes within the tap, so code that asks whether play has begun gets its answer
    // before the slide ends.
    EXPECT_TRUE(Screens().isStartPanelClear); // before anything has moved
    EXPECT_EQ(start->Top->anchoredPosition, topBefore);
    // Disabled at once, so a second press during the exit cannot start the game again.
    EXPECT_FALSE(start->startGameBtn->interactable());
    RunSeconds(1.0f);
    EXPECT_FALSE(start->BackBtn->gameObject()->activeSelf());
    // Now 1.6 s after the tap: the Back button appears somewhere between 1.0 s and this point.
    RunSeconds(0.6f);
    EXPECT_TRUE(start->BackBtn->gameObject()->activeSelf());
    // At 2.8 s the exit has ended and the groups stand at their original positions, ready for the
    // next entrance.
    RunSeconds(1.2f);
    // Every group is back where the template has it.
    EXPECT_EQ(start->Top->anchoredPosition, glm::vec2(start->TopOriginalPos));
    EXPECT_EQ(start->Mid->anchoredPosition, glm::vec2(start->MidOriginalPos));
    EXPECT_EQ(start->Bot->anchoredPosition, glm::vec2(start->BotOriginalPos));
    EXPECT_EQ(start->startBtn->anchoredPosition, glm::vec2(start->StartBtnPos));
    EXPECT_FALSE(start->bgImage->enabled());
}

TEST_F(StartPanelTest, DailyRewardAndSettingsTakeTapsOnlyWhileTheStartScreenIsInPlace) {
    UI_StartPanel* start = StartPanel();
    Tap(start->startGameBtn);
    RunSeconds(0.2f);
    EXPECT_NE(WhyUntappable(start->GameSettingBtn), "") << "leaving with the screen";
    EXPECT_NE(WhyUntappable(start->DailyRewardBtn), "");
    // With the 0.2 s above, 2.2 s into the exit, so Back is on screen and can be pressed.
    RunSeconds(2.0f);
    PressBack();
    RunSeconds(0.6f); // Start is back, the bottom row still on its way
    EXPECT_NE(WhyUntappable(start->GameSettingBtn), "");
    // About 1.6 s after Back, the bottom row has arrived and its buttons take taps.
    RunSeconds(1.0f);
    Tap(start->GameSettingBtn);
    RunSeconds(0.5f);
    EXPECT_NE(UIManager::Instance()->GetPanelShowed(Screens().UI_SettingPanel.Get()), nullptr) << "back in place, it opens";
}

TEST_F(StartPanelTest, TheBackdropGoesWithTheExitAndTheNextEntranceFadesInFromWhereItsFadeGotTo) {
    UI_StartPanel* start = StartPanel();
    Tap(start->startGameBtn);
    RunSeconds(1.55f); // the exit's last step
    EXPECT_FALSE(start->bgImage->enabled()) << "nothing ghosts over the counter and tray";
    RunSeconds(1.0f);
    // The fade runs past zero down to -1, below what can be seen. The next fade starts from that
    // value, not from 0, which is why the image is still invisible in its first frame.
    EXPECT_NEAR(start->bgImage->alpha(), -1.0f, 1e-4f);

    PressBack(); // the click and one frame of the 0.3 s fade to 1
    ASSERT_TRUE(start->bgImage->enabled());
    EXPECT_LT(start->bgImage->alpha(), 0.0f) << "the fade in starts from -1, still see-through";
    // The rest of the 0.3 s fade, after which the alpha has climbed from -1 to 1.
    RunSeconds(0.3f);
    EXPECT_FLOAT_EQ(start->bgImage->alpha(), 1.0f);
}

TEST_F(StartPanelTest, BackSavesClearsAndRaisesBackInOneFrameAndCancelsAnOpenOffer) {
    PressStart();
    PlaceAt(Slot(0));
    // Counted before the offer opens, so that it describes the board the save is expected to hold.
    const size_t slotsOnBoard = Pieces(Slots()).size();
    // Leaves a tile offered but not confirmed when Back is pressed.
    OfferAt(Slot(1));
    ASSERT_NE(PlacePanel(), nullptr);

    EventRecorder recorder;
    EventManager* events = EventManager::Instance();
    events->AddListener(ProjectConst::OnBackBtnClick, Bind<&EventRecorder::OnBack>(&recorder));
    events->AddListener(ProjectConst::OnUI_TilePlacePanelClickClose, Bind<&EventRecorder::OnClose>(&recorder));
    Tap(StartPanel()->BackBtn);
    // Within the click: saved, the back event raised and the offer cancelled.
    EXPECT_THAT(recorder.seen, testing::UnorderedElementsAreArray(
                                   EventNames({ProjectConst::OnBackBtnClick, ProjectConst::OnUI_TilePlacePanelClickClose})));
    EXPECT_FALSE(Screens().isStartPanelClear);
    const MapData saved = Record()->MapData;
    // Both fields are optional, so this has to hold before they are dereferenced below.
    ASSERT_TRUE(saved.HexTilePosDict && saved.HexIndicatorList);
    // One tile was confirmed and one merely offered; the saved size of 1 shows that the offered
    // tile is left out.
    EXPECT_EQ(HexMapManager::JsonStringToMapData(*saved.HexTilePosDict).begin()->second.size(), 1u);
    EXPECT_EQ(HexMapManager::JsonStringToHexIndicator(*saved.HexIndicatorList).size(), slotsOnBoard);
    EXPECT_FALSE(Spawner()->currentShowTile);

    // The board objects and the offer panel are gone after one more frame, so they are counted
    // here and not straight after the tap.
    RunFrame();
    EXPECT_EQ(Tiles()->childCount(), 0);
    EXPECT_EQ(Slots()->childCount(), 0);
    EXPECT_EQ(PlacePanel(), nullptr);
    // The recorder is a local of this test, and the manager would go on holding its address after
    // the test ends. Removal works by binding the same method and object again.
    events->RemoveListener(ProjectConst::OnBackBtnClick, Bind<&EventRecorder::OnBack>(&recorder));
    events->RemoveListener(ProjectConst::OnUI_TilePlacePanelClickClose, Bind<&EventRecorder::OnClose>(&recorder));
}

TEST_F(StartPanelTest, BackThenStartBringsBackTheSameTilesTurnsAndSlots) {
    PressStart();
    // The placements use different turns, so a board restored with the right tiles but a lost turn
    // would fail the angle check.
    PlaceAt(Slot(0), 1);
    PlaceAt(Slot(2), 2);
    PlaceAt(Slot(3));
    const auto tiles = Pieces(Tiles());
    const auto slots = Pieces(Slots());
    // Held by value, like the two piece lists, because Back clears the board these describe.
    const auto dictionary = HexMapManager::Instance()->GetHexTilePosDict();
    ASSERT_EQ(tiles.size(), 3u);

    PressBack();
    RunSeconds(1.6f); // the entrance, then Start is pressable
    ASSERT_TRUE(StartPanel()->startGameBtn->interactable());
    Tap(StartPanel()->startGameBtn);
    // Compared right after the tap, without waiting for the exit: the board is rebuilt at the
    // start of the slide, not at its end.
    ExpectSameBoard(tiles, Pieces(Tiles()));
    ExpectSameBoard(slots, Pieces(Slots()));
    EXPECT_EQ(HexMapManager::Instance()->GetHexTilePosDict(), dictionary);
}

TEST_F(StartPanelTest, ANewPlayersStartRestoresNothingAndLogsNoError) {
    // Created before Start is pressed, so that errors logged during the restore are captured.
    Engine::ScopedLogCapture log;
    PressStart();
    EXPECT_EQ(Tiles()->childCount(), 0);
    // The start-up slot at the origin stays the only slot.
    ASSERT_EQ(Pieces(Slots()).size(), 1u);
    EXPECT_TRUE(Near(Pieces(Slots())[0].position, glm::vec3(0.0f)));
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
    for (const auto& [level, line] : log.Lines())
        if (level == Engine::LogLevel::Error) ADD_FAILURE() << line;
}

// The origin slot seen from the main camera, as a press lands on it.
void PressScreenAt(glm::vec3 world) {
    // The press goes through the input system at the projected point, not straight to the slot, so
    // whatever lies over the slot can take it.
    const glm::vec3 screen = Engine::Camera::main()->WorldToScreenPoint(world);
    Engine::Input::BeginFrame();
    Engine::Input::FeedPointerDown(0, {screen.x, screen.y});
    Engine::FrameLoop::RunFrame(kFrameSeconds);
    // Down and up are fed in separate frames. The game then sees a press and a later release, as
    // from a real finger.
    Engine::Input::BeginFrame();
    Engine::Input::FeedPointerUp(0, {screen.x, screen.y});
    Engine::FrameLoop::RunFrame(kFrameSeconds);
}

TEST_F(StartPanelTest, APressOnASlotUnderTheStartScreenRaisesNothingAndInPlayItOffers) {
    EventRecorder recorder;
    EventManager* events = EventManager::Instance();
    events->AddListener(ProjectConst::OnIndicatorClick, Bind<&EventRecorder::OnSlotPressed>(&recorder));
    PressScreenAt(glm::vec3(0.0f));
    EXPECT_TRUE(recorder.seen.empty()); // the start screen lies over the slot
    EXPECT_EQ(PlacePanel(), nullptr);

    PressStart();
    // The same point as before. Only the start screen's absence differs, so it was the screen that
    // stopped the first press.
    PressScreenAt(glm::vec3(0.0f));
    EXPECT_EQ(recorder.seen, EventNames({ProjectConst::OnIndicatorClick}));
    EXPECT_NE(PlacePanel(), nullptr);
    events->RemoveListener(ProjectConst::OnIndicatorClick, Bind<&EventRecorder::OnSlotPressed>(&recorder));
}

// A player past the tutorials, in play with a mission row, the star count and the booster bar.
class PlayUnderTheStartScreenTest : public ScreenScene {
protected:
    PlayUnderTheStartScreenTest() { finishedTutorials = kEveryTutorial; }
    // Collects the screens in a fixed order and skips those not shown, so a size of 3 means that
    // missions, stars and boosters are all up.
    static std::vector<Engine::GameObject*> PlayScreens() {
        std::vector<Engine::GameObject*> shown;
        for (const auto* screen : {&Screens().UI_InGameMissionPanel, &Screens().UI_GameConnectionScorePanel, &Screens().UI_BoosterPanel})
            if (Engine::GameObject* panel = UIManager::Instance()->GetPanelShowed(screen->Get())) shown.push_back(panel);
        return shown;
    }
    // The graphics of the play screens that would draw: enabled, under active objects.
    static std::vector<const Engine::Graphic*> DrawnPlayGraphics() {
        // Plain pointers in a stable order: two results are equal when the very same graphics
        // draw, not merely as many of them.
        std::vector<const Engine::Graphic*> drawn;
        for (Engine::GameObject* screen : PlayScreens())
            for (const Engine::Graphic* graphic : screen->GetComponentsInChildren<Engine::Graphic>())
                if (graphic->enabled()) drawn.push_back(graphic);
        return drawn;
    }
};

TEST_F(PlayUnderTheStartScreenTest, BackHidesMissionsStarsBoostersAndVehiclesUntilStart) {
    PressStart();
    // Set by hand, together with the trigger below, to bring up a mission row without waiting for
    // one to arise in play.
    MissionController::Instance()->isInRiverTileMissionProcess = true;
    EventManager::Instance()->EventTrigger<InGameMissionArgs>(
        ProjectConst::OnRiverTileMissionSetTrigger, InGameMissionArgs(4, ProjectConst::OnRiverTileMissionSetTrigger));
    PlaceAt(Slot(0));
    // Announces two connections directly, which brings up the star count without having to build a
    // matching board.
    EventManager::Instance()->EventTrigger<int>(ProjectConst::OnUI_TilePlacePanelClickWithConnectionNum, 2);
    Engine::GameObject* boat = Engine::Instantiate(HexMapManager::Instance()->boatPrefab.Get());
    RunSeconds(1.0f);
    ASSERT_EQ(PlayScreens().size(), 3u) << "missions, stars and boosters are up";
    const std::vector<const Engine::Graphic*> inPlay = DrawnPlayGraphics();
    ASSERT_FALSE(inPlay.empty());

    PressBack();
    RunSeconds(2.0f);
    // The panels stay registered as shown while their graphics stop drawing, so their contents
    // survive for the next Start.
    EXPECT_EQ(PlayScreens().size(), 3u) << "kept, not closed";
    EXPECT_TRUE(DrawnPlayGraphics().empty()) << "nothing of play draws over the start screen";
    EXPECT_FALSE(boat->activeSelf()) << "no boat over the start screen";

    PressStart();
    EXPECT_EQ(DrawnPlayGraphics(), inPlay) << "all of it back, as it was";
    EXPECT_TRUE(boat->activeSelf());

    // Giving up clears the board for good: its vehicles go with it.
    const Engine::Ref<Engine::GameObject> gone(boat);
    EventManager::Instance()->EventTrigger(ProjectConst::OnGameOverGiveUpbtnClick);
    RunFrame();
    // The reference turns false once its object is destroyed. The raw pointer must not be used
    // here, as it would point to freed memory.
    EXPECT_FALSE(gone);
}

} // namespace
