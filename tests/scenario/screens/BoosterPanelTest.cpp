/*
 * Plays the booster bar in the running main scene and checks what each booster does to the board,
 * the saved record, the bar and the files on disk. The fixture starts play and places two tiles;
 * tests then press the bar's buttons, let simulated time pass for folds and shrinks, and read the
 * results back through the UI manager, the controllers and the record. Removing a tile takes
 * several ordered steps: open the pick, wait for the fold, tap a tile, confirm. Undo and refresh
 * act on one press. Several tests check twice, right after the press and again after the
 * animation, because the record is written before the tile is gone.
 */
#include "ScreenSceneSupport.h"
#include "src/Scripts/UI/UI_GameOverPanel.h"

#include "src/Scripts/Controller/BoosterController.h"
#include "src/Scripts/Controller/HexController.h"
#include "src/Scripts/Controller/TileRemoval.h"
#include "src/Scripts/UI/UI_BoosterPanel.h"
#include "src/Scripts/UI/UI_VedioRewardPanel.h"

#include "engine/core/Random.h"

using namespace ScreenTest;

namespace {

// The main scene in play, with two tiles placed (at the origin and one beside it).
class BoosterPanelTest : public ScreenScene {
protected:
    // A player past the tutorials: the booster bar is there from the start.
    BoosterPanelTest() { finishedTutorials = kEveryTutorial; }
    // Slot(0) is looked up anew for the second placement, so that tile goes to whichever slot
    // comes first once the first tile stands. The final assert matters to every test here: when it
    // fails, GoogleTest skips the test body, which uses Bar() without a null check.
    void SetUp() override {
        ScreenScene::SetUp();
        PressStart();
        PlaceAt(Slot(0));
        PlaceAt(Slot(0));
        RunSeconds(0.5f);
        ASSERT_NE(Bar(), nullptr);
    }
    // Asks the UI manager on each call instead of keeping a pointer, so the answer follows the
    // panel as it is shown and closed. Null means the panel is not shown.
    static UI_BoosterPanel* Bar() {
        Engine::GameObject* shown = UIManager::Instance()->GetPanelShowed(Screens().UI_BoosterPanel.Get());
        return shown ? shown->GetComponent<UI_BoosterPanel>() : nullptr;
    }
    static UI_VedioRewardPanel* RewardPanel() {
        Engine::GameObject* shown = UIManager::Instance()->GetPanelShowed(Screens().UI_VedioRewardPanel.Get());
        return shown ? shown->GetComponent<UI_VedioRewardPanel>() : nullptr;
    }
    // Tiles in child order; the tests take index 0 as the first placed and index 1 as the second.
    // A tile whose destruction is scheduled is still a child for a while, so it is skipped here.
    static std::vector<Engine::GameObject*> PlacedTiles() {
        std::vector<Engine::GameObject*> tiles;
        for (int i = 0; i < Tiles()->childCount(); ++i)
            if (!Tiles()->GetChild(i)->gameObject()->IsDestroyScheduled()) tiles.push_back(Tiles()->GetChild(i)->gameObject());
        return tiles;
    }
    // A press and release on the screen point of a world position.
    static void TapWorld(const glm::vec3& world) {
        // The press and the release each get an input frame of their own, so the game sees a
        // button go down and then up. The pixel is worked out once, so the camera must not need to
        // move between the two, and the position has to be in view.
        const glm::vec3 pixel = Engine::Camera::main()->WorldToScreenPoint(world);
        Engine::Input::BeginFrame();
        Engine::Input::FeedPointerDown(0, glm::vec2(pixel));
        Engine::FrameLoop::RunFrame(kFrameSeconds);
        Engine::Input::BeginFrame();
        Engine::Input::FeedPointerUp(0, glm::vec2(pixel));
        Engine::FrameLoop::RunFrame(kFrameSeconds);
    }
    // The marker is recognised by name alone: a child of the tile that bears the prefab's name. An
    // instance given another name would go unseen here.
    static bool HasMarker(const Engine::GameObject* tile) {
        return tile->transform()->Find(Bar()->tileChooseIndicatorPrefab->name()) != nullptr;
    }
    // A missing button counts as not shown. Only the button's own active flag is read, so a button
    // under a hidden parent still counts as shown.
    static bool Shown(const Engine::Ref<Engine::Button>& button) { return button && button->gameObject()->activeSelf(); }

    // Every free slot, on the board and in the saved slot list, stands beside a placed tile
    // (a tile on its way out counts as gone): none lets a tile be placed away from the rest.
    static void ExpectEverySlotTouchesATile(const char* when, std::optional<glm::vec3> leaving = std::nullopt) {
        // Tiles come from the controller's dictionary, which can still hold a tile that is
        // shrinking; a caller names such a tile in `leaving` to have it ignored. Touching means
        // centres 0.9 to 1.1 apart: a direct neighbour at 1.0 passes, the next ring of a hex grid
        // at about 1.73 does not, and neither does a tile on the slot itself at 0.
        std::vector<glm::vec3> tiles;
        for (const auto& [position, tile] : HexController::Instance()->SpawnedTileDict)
            if (!leaving || !Near(position, *leaving)) tiles.push_back(position);
        auto touches = [&](const glm::vec3& slot) {
            for (const glm::vec3& tile : tiles)
                if (const float distance = glm::length(tile - slot); distance > 0.9f && distance < 1.1f) return true;
            return false;
        };
        for (const BoardPiece& slot : Pieces(Slots()))
            EXPECT_TRUE(touches(slot.position)) << when << ": a slot at " << slot.position.x << "," << slot.position.z;
        // The list is optional and is dereferenced just below. A failed assert leaves only this
        // helper; the calling test runs on.
        ASSERT_TRUE(Record()->MapData.HexIndicatorList);
        for (const glm::vec3& slot : HexMapManager::JsonStringToHexIndicator(*Record()->MapData.HexIndicatorList))
            EXPECT_TRUE(touches(slot)) << when << ": a saved slot at " << slot.x << "," << slot.z;
    }
};

// The second tile stands at the board's edge: three of the slots it opened touch no other tile,
// and go with it when it is taken back, at once (the write of the undo or the eliminate holds
// the board without them) and after the shrink.
TEST_F(BoosterPanelTest, AnUndoneTileTakesTheSlotsOnlyItTouched) {
    const size_t slotsBefore = Pieces(Slots()).size();
    // Taken before the click, since PlacedTiles leaves out a tile once its destruction is
    // scheduled.
    const glm::vec3 second = PlacedTiles()[1]->transform()->position();
    Bar()->btnUndo->Click();
    ExpectEverySlotTouchesATile("at the undo", second);
    RunSeconds(TileRemoval::kShrinkSeconds + 0.1f);
    ExpectEverySlotTouchesATile("after the shrink");
    // Two tiles side by side have eight free neighbours: five around the first and three that only
    // the second touches. Taking the second back drops those three and frees its own place, so 8 -
    // 3 + 1 = 6.
    EXPECT_EQ(Pieces(Slots()).size(), 6u) << "the six slots around the first tile, from " << slotsBefore;
}

TEST_F(BoosterPanelTest, AnEliminatedTileTakesTheSlotsOnlyItTouched) {
    Engine::Ref<Engine::GameObject> second(PlacedTiles()[1]);
    Bar()->btnEliminate->Click();
    // Gives the bar time to fold and the pick to open; a tap on a tile counts as a choice only
    // while picking is on.
    RunSeconds(0.4f);
    TapWorld(second->transform()->position());
    Bar()->btnDealEliminate->Click();
    ExpectEverySlotTouchesATile("at the eliminate");
    RunSeconds(TileRemoval::kShrinkSeconds + 0.1f);
    ExpectEverySlotTouchesATile("after the shrink");
    EXPECT_EQ(Pieces(Slots()).size(), 6u);
}

TEST_F(BoosterPanelTest, AUsedUpBoosterOffersItsBundleAndIsNotUsed) {
    struct Case {
        const char* name;
        int32_t PlayerData::*count;
        Engine::Ref<Engine::Button> UI_BoosterPanel::*button;
        const char* itemId;
    };
    // Each row ties a count in the record to its button and the item its offer must lead with.
    // Pointers to members let one loop body serve all four boosters.
    const Case cases[] = {
        {"eliminate", &PlayerData::removerNum, &UI_BoosterPanel::btnEliminate, "105"},
        {"refresh", &PlayerData::refreshNum, &UI_BoosterPanel::btnRefresh, "106"},
        {"undo", &PlayerData::undoNum, &UI_BoosterPanel::btnUndo, "107"},
        {"tile pack", &PlayerData::TilePack, &UI_BoosterPanel::btnTilePack, "108"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (*Record()).*c.count = 0;
        const int stack = Record()->currentTileNum;
        // A copy, not a reference, so a tray refilled by mistake would differ from it.
        const auto tray = Spawner()->currentTileList;
        // The two extra items, then the two extra amounts, each drawn from its own list.
        const auto& ids = Bar()->randRewardItemID;
        const auto& amounts = Bar()->randRewardItemNum;
        // The draws are foretold by seeding, drawing in the order the panel does, and seeding
        // again with the same number before the tap. The order must stay item, item, amount,
        // amount, and nothing else may draw from this generator between the second seeding and the
        // panel's own draws. Both items may come out the same; the expectation allows for it.
        Engine::Random::InitState(99);
        const int item1 = Engine::Random::Range(0, static_cast<int>(ids.size()));
        const int item2 = Engine::Random::Range(0, static_cast<int>(ids.size()));
        const int amount1 = Engine::Random::Range(0, static_cast<int>(amounts.size()));
        const int amount2 = Engine::Random::Range(0, static_cast<int>(amounts.size()));
        Engine::Random::InitState(99);
        Tap((Bar()->*c.button));
        RunFrame();
        UI_VedioRewardPanel* offer = RewardPanel();
        ASSERT_NE(offer, nullptr);
        ASSERT_EQ(offer->m_itemID.size(), 3u);
        ASSERT_EQ(offer->m_rewardNum.size(), 3u);
        // The booster that ran out leads, at a fixed amount of one; only the two extras are
        // random.
        EXPECT_EQ(offer->m_itemID, (std::vector<std::string>{c.itemId, ids[item1], ids[item2]}));
        EXPECT_EQ(offer->m_rewardNum, (std::vector<int>{1, amounts[amount1], amounts[amount2]}));
        EXPECT_EQ(offer->items[0]->transform()->Find("num")->gameObject()->GetComponent<Engine::Text>()->text, "1");
        EXPECT_EQ((*Record()).*c.count, 0);
        EXPECT_EQ(Record()->currentTileNum, stack);
        EXPECT_EQ(Spawner()->currentTileList, tray);
        EXPECT_TRUE(Shown(Bar()->btnEliminate)) << "the bar stays as it was";
        EXPECT_FALSE(Shown(Bar()->btnCancel));
        // Each case must close its offer, or the next one would find this panel still open and
        // check the wrong bundle.
        Tap(offer->closeBtn);
        RunFrame();
        EXPECT_EQ(RewardPanel(), nullptr);
    }
}

// Back is pressable above the bundle's offer; the start screen that slides in must not leave the
// offer open behind it, nor anything paid.
TEST_F(BoosterPanelTest, BackClosesABundleOfferUnpaid) {
    Record()->refreshNum = 0;
    const PlayerData before = *Record();
    Bar()->btnRefresh->Click();
    RunFrame();
    ASSERT_NE(RewardPanel(), nullptr);
    PressBack();
    RunSeconds(0.5f);
    EXPECT_EQ(RewardPanel(), nullptr);
    EXPECT_EQ(Record()->refreshNum, 0);
    EXPECT_EQ(Record()->currentTileNum, before.currentTileNum);
    PressStart();
    EXPECT_EQ(RewardPanel(), nullptr) << "nor back with play";
}

TEST_F(BoosterPanelTest, EliminateRemovesOnlyTheLastPickedTileInOneWrite) {
    const std::vector<Engine::GameObject*> tiles = PlacedTiles();
    ASSERT_EQ(tiles.size(), 2u);
    // These references turn false once their object is destroyed, which the checks after the
    // shrink rely on. The position and id are copied for the same reason: the second tile can no
    // longer be asked by then.
    Engine::Ref<Engine::GameObject> first(tiles[0]), second(tiles[1]);
    const glm::vec3 secondAt = second->transform()->position();
    const Engine::Guid secondId = second->GetComponent<HexTile>()->HexId;
    const int stack = Record()->currentTileNum;

    Tap(Bar()->btnEliminate);
    RunSeconds(0.4f);
    EXPECT_FALSE(SlotsShown()) << "the slots hide while picking";
    EXPECT_TRUE(Shown(Bar()->btnCancel));
    EXPECT_FALSE(Shown(Bar()->btnEliminate));
    EXPECT_TRUE(Bar()->eliminateBg->gameObject()->activeSelf());
    EXPECT_FALSE(Shown(Bar()->btnDealEliminate)) << "no confirm before a pick";

    TapWorld(first->transform()->position());
    EXPECT_TRUE(HasMarker(first.Get()));
    EXPECT_TRUE(Shown(Bar()->btnDealEliminate));
    TapWorld(secondAt);
    EXPECT_FALSE(HasMarker(first.Get())) << "the marker moves to the new pick";
    EXPECT_TRUE(HasMarker(second.Get()));

    // The cost of a plain save is measured first, so the check does not depend on how many file
    // writes a save takes. An equal number means the spent booster and the changed board go to
    // disk together.
    const int oneSave = OneSaveWrites();
    EXPECT_EQ(FileWritesOf([&] { Tap(Bar()->btnDealEliminate); }), oneSave);
    RunSeconds(TileRemoval::kShrinkSeconds + 0.1f);
    EXPECT_TRUE(first) << "the first pick stays";
    EXPECT_FALSE(HasMarker(first.Get()));
    EXPECT_FALSE(second) << "the confirmed pick is gone";
    EXPECT_EQ(Record()->removerNum, 2);
    EXPECT_EQ(Bar()->removerNum->text, "2");
    // Unlike an undo, which gives one tile back to the stack, an eliminated tile is lost and the
    // stack stays as it was.
    EXPECT_EQ(Record()->currentTileNum, stack);
    EXPECT_TRUE(SlotsShown());
    EXPECT_TRUE(Shown(Bar()->btnEliminate));
    bool slotThere = false;
    for (const BoardPiece& slot : Pieces(Slots())) slotThere |= Near(slot.position, secondAt);
    EXPECT_TRUE(slotThere) << "a free slot stands where the tile was";

    // What the next start finds: the tile is not in the saved map, its slot is.
    Shutdown();
    Boot();
    const MapData saved = Record()->MapData;
    ASSERT_TRUE(saved.HexTilePosDict && saved.HexIndicatorList);
    EXPECT_EQ(HexMapManager::JsonStringToMapData(*saved.HexTilePosDict).count(secondId), 0u);
    bool slotSaved = false;
    for (const glm::vec3& slot : HexMapManager::JsonStringToHexIndicator(*saved.HexIndicatorList)) slotSaved |= Near(slot, secondAt);
    EXPECT_TRUE(slotSaved);
    EXPECT_EQ(Record()->removerNum, 2);
}

TEST_F(BoosterPanelTest, CancellingThePickChangesNothing) {
    const std::vector<Engine::GameObject*> tiles = PlacedTiles();
    const PlayerData before = *Record();
    Tap(Bar()->btnEliminate);
    RunSeconds(0.4f);
    TapWorld(tiles[0]->transform()->position());
    Tap(Bar()->btnCancel);
    RunSeconds(0.4f);
    // The whole record is compared, so a change to any count, the stack or the saved board would
    // show. The tile lists compare pointers: the same objects in the same order, not just as many.
    EXPECT_EQ(*Record(), before);
    EXPECT_EQ(PlacedTiles(), tiles);
    EXPECT_FALSE(HasMarker(tiles[0]));
    EXPECT_TRUE(Shown(Bar()->btnEliminate));
    EXPECT_FALSE(Shown(Bar()->btnCancel));
    EXPECT_FALSE(Shown(Bar()->btnDealEliminate));
    EXPECT_FALSE(Bar()->eliminateBg->gameObject()->activeSelf()) << "the highlight fades away";
    EXPECT_TRUE(SlotsShown());
    // Picking is off: a tap on a tile now chooses nothing.
    TapWorld(tiles[0]->transform()->position());
    EXPECT_FALSE(HasMarker(tiles[0]));
}

// Leaving play with a tile picked for removal ends the removal as Cancel does.
enum class Leave { Back, StackRunsOutAndGiveUp };

class LeavingPlayDuringEliminateTest : public BoosterPanelTest, public ::testing::WithParamInterface<Leave> {
protected:
    static void LeavePlay(Leave way) {
        if (way == Leave::Back) {
            Tap(StartPanel()->BackBtn);
            return;
        }
        HexController* controller = HexController::Instance();
        // Empties the stack by taking away all that is left: with 12 tiles the change is -12. The
        // event then passes the same amount on to its listeners, and the wait gives the game-over
        // panel time to appear.
        const int left = controller->CurrentNum();
        controller->ChangeTileNum(-left);
        EventManager::Instance()->EventTrigger<int>(ProjectConst::OnUI_TileSpawnListNumChange, -left);
        RunSeconds(0.7f);
        const Engine::GameObject* over = UIManager::Instance()->GetPanelShowed(Screens().UI_GameOverPanel.Get());
        ASSERT_NE(over, nullptr);
        EXPECT_FALSE(Shown(Bar()->btnCancel)) << "the game is over: no removal under the panel";
        Tap(over->GetComponent<UI_GameOverPanel>()->giveUpBtn);
    }
};

TEST_P(LeavingPlayDuringEliminateTest, EndsTheRemovalAndTheNextGameStartsPlain) {
    const std::vector<Engine::GameObject*> tiles = PlacedTiles();
    const int removers = Record()->removerNum;
    Tap(Bar()->btnEliminate);
    RunSeconds(0.4f);
    TapWorld(tiles[0]->transform()->position());
    // Without a picked tile the rest would prove little, so the test stops here if the pick did
    // not take.
    ASSERT_TRUE(Shown(Bar()->btnDealEliminate));
    LeavePlay(GetParam());
    RunSeconds(0.5f);
    EXPECT_FALSE(Shown(Bar()->btnCancel));
    EXPECT_FALSE(Shown(Bar()->btnDealEliminate));
    EXPECT_FALSE(Bar()->eliminateBg->gameObject()->activeSelf()) << "no hint over the start screen";
    for (const auto& button : {Bar()->btnEliminate, Bar()->btnRefresh, Bar()->btnUndo, Bar()->btnTilePack})
        EXPECT_TRUE(Shown(button));
    // Read straight from the controller, because the bar's buttons do not tell whether taps on
    // tiles still choose one.
    EXPECT_FALSE(Engine::GameObject::Find("BoosterController")->GetComponent<BoosterController>()->canCheckHexTile);
    EXPECT_EQ(Record()->removerNum, removers) << "nothing removed";

    PressStart();
    EXPECT_TRUE(SlotsShown()) << "the slots show in the next game";
    EXPECT_FALSE(Shown(Bar()->btnCancel));
}

// The generated names end in the way of leaving, so one way can be run by itself. A further Leave
// value needs its own branch here and in LeavePlay: it would otherwise play the stack way and
// repeat its name, and GoogleTest refuses duplicate names.
INSTANTIATE_TEST_SUITE_P(Ways, LeavingPlayDuringEliminateTest, ::testing::Values(Leave::Back, Leave::StackRunsOutAndGiveUp),
                         [](const auto& info) { return info.param == Leave::Back ? "Back" : "StackRunsOutAndGiveUp"; });

TEST_F(BoosterPanelTest, ACancelDuringTheFoldStillBringsTheBarBack) {
    // A single frame follows, so the fold is still under way. Cancel cannot be tapped that early,
    // which is why the event is triggered directly.
    Tap(Bar()->btnEliminate);
    RunFrame();
    EXPECT_NE(WhyUntappable(Bar()->btnCancel), "") << "not shown yet";
    EventManager::Instance()->EventTrigger(ProjectConst::OnUI_TilePlacePanelClickClose); // the bar comes back mid-fold
    RunSeconds(0.5f);
    // A fold that ran on after the bar's return could leave a button hidden, locked or shrunk, so
    // all three are checked on each button.
    for (const auto& button : {Bar()->btnEliminate, Bar()->btnRefresh, Bar()->btnUndo, Bar()->btnTilePack}) {
        EXPECT_TRUE(Shown(button));
        EXPECT_TRUE(button->interactable());
        EXPECT_TRUE(Near(button->transform()->localScale(), glm::vec3(1.0f)));
    }
}

TEST_F(BoosterPanelTest, RefreshAndUndoCostOneEachOnlyWhenTheyAct) {
    Record()->refreshNum = 2;
    // Holds references to the old tiles apart from the spawner's list, so that after the refresh
    // each can be seen to be destroyed.
    const auto oldTray = Spawner()->currentTileList;
    const int oneSave = OneSaveWrites();
    EXPECT_EQ(FileWritesOf([] { Tap(Bar()->btnRefresh); }), oneSave);
    RunFrame();
    EXPECT_EQ(Record()->refreshNum, 1);
    EXPECT_EQ(Bar()->refresherNum->text, "1");
    ASSERT_EQ(Spawner()->currentTileList.size(), 3u);
    for (const auto& tile : oldTray) EXPECT_FALSE(tile);

    const int stack = Record()->currentTileNum;
    EXPECT_EQ(FileWritesOf([] { Tap(Bar()->btnUndo); }), oneSave) << "stack, board and count in one write";
    EXPECT_EQ(Record()->undoNum, 2);
    EXPECT_EQ(Record()->currentTileNum, stack + 1);
    EXPECT_FALSE(Bar()->btnUndo->interactable()) << "unusable while the tile shrinks";
    RunSeconds(TileRemoval::kShrinkSeconds + 0.1f);
    EXPECT_TRUE(Bar()->btnUndo->interactable());
    EXPECT_EQ(PlacedTiles().size(), 1u);

    // One tile still stands on the board, yet this tap takes nothing back. The count stays at 2
    // and the stack at its value after the first undo, so the price hangs on a tile being taken
    // back and not on the tap.
    Tap(Bar()->btnUndo); // nothing left to take back
    RunSeconds(TileRemoval::kShrinkSeconds + 0.1f);
    EXPECT_EQ(Record()->undoNum, 2);
    EXPECT_EQ(Record()->currentTileNum, stack + 1);
    EXPECT_EQ(Bar()->undoNum->text, "2");
}

TEST_F(BoosterPanelTest, BackDuringAnUndoKeepsTheSavedBoardAndFreesTheUndoButton) {
    const int undos = Record()->undoNum;
    Tap(Bar()->btnUndo);
    ASSERT_EQ(Record()->undoNum, undos - 1);
    PressBack(); // the board is saved and cleared while the tile still shrinks
    // A copy of the board as saved on leaving. The wait that follows outlasts the shrink, whose
    // end must not write the now empty board over it.
    const MapData savedAtBack = Record()->MapData;
    RunSeconds(TileRemoval::kShrinkSeconds + 0.2f);
    EXPECT_EQ(Record()->MapData, savedAtBack);
    EXPECT_TRUE(Pieces(Slots()).empty()) << "no slot on the cleared board";
    EXPECT_TRUE(Bar()->btnUndo->interactable());
    PressStart();
    EXPECT_EQ(Pieces(Tiles()).size(), 1u) << "the board comes back without the tile taken back";
}

TEST_F(BoosterPanelTest, ABoosterCountChangeShowsEveryCountAgain) {
    // Setting the record alone tells the bar nothing; the event does, and it names no booster, so
    // all four labels have to be read again. The four values differ, so a label showing another
    // booster's count would be caught.
    Record()->removerNum = 7;
    Record()->refreshNum = 0;
    Record()->undoNum = 12;
    Record()->TilePack = 1;
    EventManager::Instance()->EventTrigger(ProjectConst::OnBoosterNumChange);
    EXPECT_EQ(Bar()->removerNum->text, "7");
    EXPECT_EQ(Bar()->refresherNum->text, "0");
    EXPECT_EQ(Bar()->undoNum->text, "12");
    EXPECT_EQ(Bar()->tilePackNum->text, "1");
}

} // namespace
