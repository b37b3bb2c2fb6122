/*
 * Tests the undo, refresh and pick boosters on a real board. BoosterControllerTest adds a camera,
 * finds the booster controller in the scene and subscribes a BoosterLog to the board's events. The
 * table-driven tests run each row on its own board: they place tiles, clear the log, trigger the
 * booster and compare the log, the tray, the stack count and the record on disk. Placements raise
 * some of the same events, so the log must be cleared just before the action under test.
 */
#include "tests/game/board/BoardTestSupport.h"

#include "engine/physics/Physics.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "src/Scripts/BoardLayers.h"
#include "src/Scripts/Controller/BoosterController.h"
#include "src/Scripts/Controller/TileRemoval.h"

using namespace Engine;

namespace BoardTest {
namespace {

// What the booster controller raised.
struct BoosterLog {
    // Event names in the order heard, so a test can compare a whole sequence. Picks go only into
    // chosen.
    std::vector<std::string> seen;
    std::vector<int> stackChanges;
    std::vector<glm::vec3> slotsMade;
    std::vector<Ref<HexTile>> chosen;
    void OnStackChange(int change) {
        seen.emplace_back(ProjectConst::OnUI_TileSpawnListNumChange);
        stackChanges.push_back(change);
    }
    void OnUndoOff() { seen.emplace_back(ProjectConst::OnBtnUndoInteractiveFalse); }
    void OnUndoOn() { seen.emplace_back(ProjectConst::OnBtnUndoInteractiveTure); }
    void OnMapChange() { seen.emplace_back(ProjectConst::OnGameMapChange); }
    void OnSlotMade(const glm::vec3& position) {
        seen.emplace_back(ProjectConst::OnIndicatorGenerate);
        slotsMade.push_back(position);
    }
    void OnChoose(const Ref<HexTile>& tile) { chosen.push_back(tile); }
};

// "with one tray tile" as a test name: "WithOneTrayTile".
std::string RowName(std::string_view words) {
    std::string name;
    bool upper = true;
    for (char ch : words) {
        // GoogleTest takes only letters, digits and underscores in a parameter name, so other
        // characters just end a word. Names must also be unique in a suite, so two rows may not
        // differ by punctuation alone. The cast is needed because isalnum is undefined for
        // negative char values.
        if (!std::isalnum(static_cast<unsigned char>(ch))) {
            upper = true;
            continue;
        }
        name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(ch))) : ch;
        upper = false;
    }
    return name;
}

class BoosterControllerTest : public BoardSceneFixture {
protected:
    void BeforeBoard() override {
        Screen::SetSizePixels({540, 960});
        GameObject* camera = GameObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        // From 9 up and 7.5 back, a pitch of 50.19 degrees aims at the origin, since 7.5 *
        // tan(50.19) is about 9.0. The tiles the tests tap are therefore near the middle of the
        // view.
        camera->transform()->SetPosition({0.0f, 9.0f, -7.5f});
        camera->transform()->SetEulerAngles({50.19f, 0.0f, 0.0f});
        camera->AddComponent<Camera>()->fieldOfViewDegrees = 32.0f;
    }
    void SetUp() override {
        BoardSceneFixture::SetUp();
        boosters = GameObject::Find(BoosterController::kSceneObjectName)->GetComponent<BoosterController>();
        // Subscribed after the base SetUp has run the board's first frames, so nothing raised
        // during startup reaches the log.
        events->AddListener(ProjectConst::OnUI_TileSpawnListNumChange, Bind<&BoosterLog::OnStackChange>(&log));
        events->AddListener(ProjectConst::OnBtnUndoInteractiveFalse, Bind<&BoosterLog::OnUndoOff>(&log));
        events->AddListener(ProjectConst::OnBtnUndoInteractiveTure, Bind<&BoosterLog::OnUndoOn>(&log));
        events->AddListener(ProjectConst::OnGameMapChange, Bind<&BoosterLog::OnMapChange>(&log));
        events->AddListener(ProjectConst::OnIndicatorGenerate, Bind<&BoosterLog::OnSlotMade>(&log));
        events->AddListener(ProjectConst::OnEliminateTileChoose, Bind<&BoosterLog::OnChoose>(&log));
    }
    // Places tiles at the origin and then around it, one after another.
    std::vector<GameObject*> PlaceTiles(int count) {
        std::vector<GameObject*> placed;
        for (int i = 0; i < count; ++i) {
            // Tile i after the first takes direction i - 1: a count of 3 fills the origin and
            // directions 0 and 1. A placement that fails leaves a null in the result.
            const glm::vec3 at = i == 0 ? glm::vec3(0.0f) : spawner->AddHexPosList[i - 1];
            placed.push_back(PlaceAt(at));
        }
        RunFor(0.4f); // an emptied tray is dealt again
        return placed;
    }
    int TrayCount() const { return static_cast<int>(spawner->currentTileList.size()); }
    void Undo() { events->EventTrigger(ProjectConst::OnBoosterClickUndo); }
    void Refresh() { events->EventTrigger(ProjectConst::OnBoosterClickRefresh); }
    void TapAt(const glm::vec3& world) {
        // The world point is turned into a pixel through the main camera, so the tap takes the
        // same way back through the camera as a finger's. Press and release go into separate
        // frames, each begun before its pointer event is fed.
        const glm::vec3 pixel = Camera::main()->WorldToScreenPoint(world);
        Input::BeginFrame();
        Input::FeedPointerDown(0, glm::vec2(pixel));
        RunFrames(1);
        Input::BeginFrame();
        Input::FeedPointerUp(0, glm::vec2(pixel));
        RunFrames(1);
    }

    BoosterController* boosters = nullptr;
    BoosterLog log;
};

// A fresh board for each row: the rows differ in what was placed before.
struct UndoCase {
    const char* name;
    int placements;
    int undos;
    // A placement takes one of three tiles and an emptied tray is dealt again, so 1, 2 and 3
    // placements leave 2, 1 and 3.
    int trayAtUndo;
    // Whether the first undo finds a placed tile; a further undo in the same row must find none.
    bool takesBack;
    // One more than trayAtUndo when a tile is given back and there is room; a full tray stays at
    // 3.
    int trayAfter;
    bool stackRunOut = false; // the stack is emptied after the placements, which empties the tray
};
const UndoCase kUndoCases[] = {
    {"before any placement", 0, 1, 3, false, 3},
    {"with one tray tile", 2, 1, 1, true, 2},
    {"with two tray tiles", 1, 1, 2, true, 3},
    {"with three tray tiles", 3, 1, 3, true, 3},
    {"twice in a row", 1, 2, 2, true, 3},
    // The tile given back must be placeable: a stack of one with an empty tray offers nothing.
    {"with the stack run out", 1, 1, 0, true, 1, true},
};

class BoosterUndoTest : public BoosterControllerTest, public ::testing::WithParamInterface<UndoCase> {};

TEST_P(BoosterUndoTest, TakesBackOnlyTheLastConfirmedTile) {
    const UndoCase& c = GetParam();
    const std::vector<GameObject*> placed = PlaceTiles(c.placements);
    if (c.stackRunOut) {
        // Takes the whole count off and then announces it, which empties the tray. The frame after
        // it lets the removed tiles be destroyed.
        const int left = controller->CurrentNum();
        controller->ChangeTileNum(-left);
        events->EventTrigger<int>(ProjectConst::OnUI_TileSpawnListNumChange, -left);
        RunFrames(1);
    }
    ASSERT_EQ(TrayCount(), c.trayAtUndo);
    const int stackBefore = controller->CurrentNum();
    std::vector<GameObject*> trayBefore;
    for (auto& tile : spawner->currentTileList) trayBefore.push_back(tile.Get());
    // Held as a Ref because it tests false once the tile is destroyed, which a raw pointer could
    // not show. Name, position and id are copied now, as the tile is gone when they are compared.
    const Ref<GameObject> last = placed.empty() ? Ref<GameObject>() : Ref<GameObject>(placed.back());
    const std::string lastName = last ? last->name() : "";
    const glm::vec3 lastPosition = last ? last->transform()->position() : glm::vec3(0.0f);
    const Guid lastId = last ? last->GetComponent<HexTile>()->HexId : Guid();

    log = {};
    Undo();
    // Right after the event the controller still names the tile being taken back. Without a
    // placement both sides are null and equal, so the added "&& last" turns that match into false.
    EXPECT_EQ(boosters->LastHexTileObj() == last.Get() && last, c.takesBack);
    RunFor(TileRemoval::kShrinkSeconds + 0.05f);
    // Kept aside because each further undo in the loop below clears log.
    const BoosterLog firstUndo = log;
    for (int i = 1; i < c.undos; ++i) {
        log = {};
        Undo();
        EXPECT_EQ(boosters->LastHexTileObj(), nullptr);
        EXPECT_TRUE(log.seen.empty()) << "a second undo finds nothing to take back";
        RunFor(TileRemoval::kShrinkSeconds + 0.05f);
    }

    ASSERT_EQ(TrayCount(), c.trayAfter);
    if (!c.takesBack) {
        EXPECT_TRUE(firstUndo.seen.empty()) << "an undo with nothing to take back raises nothing";
        EXPECT_EQ(controller->CurrentNum(), stackBefore);
        return;
    }
    EXPECT_EQ(controller->CurrentNum(), stackBefore + 1);
    ASSERT_TRUE(SavedPlayerData());
    EXPECT_EQ(SavedPlayerData()->currentTileNum, stackBefore + 1);
    EXPECT_EQ(firstUndo.stackChanges, std::vector<int>{1});
    // Compares the order as well as the names: the stack change comes first, the undo button is
    // off while the slot is made and on again after it, and the map change comes last.
    EXPECT_EQ(firstUndo.seen, (std::vector<std::string>{std::string(ProjectConst::OnUI_TileSpawnListNumChange),
                                                       std::string(ProjectConst::OnBtnUndoInteractiveFalse),
                                                       std::string(ProjectConst::OnIndicatorGenerate),
                                                       std::string(ProjectConst::OnBtnUndoInteractiveTure),
                                                       std::string(ProjectConst::OnGameMapChange)}));
    EXPECT_EQ(firstUndo.slotsMade, std::vector<glm::vec3>{lastPosition});
    EXPECT_TRUE(SlotAt(lastPosition)) << "a free slot is back where the tile stood";
    EXPECT_FALSE(PlacedAt(lastPosition));
    EXPECT_FALSE(last) << "the tile taken back is destroyed, not left at scale 0";
    EXPECT_EQ(registry->GetHexTilePosDict().count(lastId), 0u) << "one tile of its design was placed";
    EXPECT_EQ(SavedPlayerData()->MapData.HexTilePosDict, HexMapStrings::MapToJson(registry->GetHexTilePosDict()))
        << "the saved map is the registry's as it stands after the undo";

    if (c.trayAfter > c.trayAtUndo) {
        GameObject* copy = spawner->currentTileList.front().Get();
        EXPECT_EQ(copy->name(), lastName);
        // The tray fills from its last place forwards. With three places, a tray holding 2 tiles
        // puts the copy at place 0, one holding 1 at place 1, and an empty one at place 2.
        const int place = HexSpawner::kTrayTileNum - 1 - c.trayAtUndo;
        EXPECT_NEAR(glm::distance(copy->transform()->position(), spawner->spawnUIPos[place]->position()), 0.0f, 1e-4f)
            << "the copy stands in front of the tiles already in the tray";
        // The copy enters the list at the front, so each earlier tile moves from index i to i + 1
        // and is still the same object.
        for (size_t i = 0; i < trayBefore.size(); ++i) EXPECT_EQ(spawner->currentTileList[i + 1].Get(), trayBefore[i]);
    } else {
        // A full tray takes no copy: the same tiles stay at the same indexes, although the stack
        // still grew by one.
        for (size_t i = 0; i < trayBefore.size(); ++i) EXPECT_EQ(spawner->currentTileList[i].Get(), trayBefore[i]);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, BoosterUndoTest, ::testing::ValuesIn(kUndoCases),
                         [](const auto& row) { return RowName(row.param.name); });

// The shrunk tile used to stay behind at scale 0, its side shapes gathered at its centre.
TEST_F(BoosterControllerTest, NothingOfAnUndoneTileAnswersALaterCheck) {
    // With a House on each side, two neighbours connect across their shared edge however they are
    // turned; the saved starNum of 1 confirms it before the undo.
    HexClassificationConfigSo* config = MakeDesigns({{"Houses", "Base", {"House", "House", "House", "House", "House", "House"}}});
    DealOnly(Template(config, "Houses"));
    PlaceAt(glm::vec3(0.0f));
    const glm::vec3 next = spawner->AddHexPosList[0];
    PlaceAt(next);
    ASSERT_EQ(SavedPlayerData()->starNum, 1);
    Undo();
    RunFor(TileRemoval::kShrinkSeconds + 0.05f);

    // Both layers are searched, because a tile has shapes for its sides as well as for its body.
    const LayerMask tileShapes = LayerMask::OfLayer(BoardLayers::kTileSide) | LayerMask::OfLayer(BoardLayers::kHexTile);
    EXPECT_TRUE(Physics::OverlapSphere(next, 0.3f, tileShapes).empty());
    // Offered again where it stood, the same tile meets only the origin tile.
    Press(SlotAt(next));
    RunFor(0.15f);
    EXPECT_EQ(controller->CurrentConnectionSideNum(), 1);
}

struct RefreshCase {
    const char* name;
    int placements;
    int trayBefore;
    // What the tray lacked of three: 3 - 1 = 2 for a single tray tile, and 0 for a full tray.
    int stackGrowth;
};
const RefreshCase kRefreshCases[] = {
    {"three tray tiles", 0, 3, 0},
    {"two tray tiles", 1, 2, 1},
    {"one tray tile", 2, 1, 2},
};

class BoosterRefreshTest : public BoosterControllerTest, public ::testing::WithParamInterface<RefreshCase> {};

TEST_P(BoosterRefreshTest, DealsThreeAndTopsTheStackUpByWhatTheTrayLacked) {
    const RefreshCase& c = GetParam();
    PlaceTiles(c.placements);
    ASSERT_EQ(TrayCount(), c.trayBefore);
    // Refs to the old tiles, which test false after the refresh has destroyed them.
    std::vector<Ref<GameObject>> old(spawner->currentTileList.begin(), spawner->currentTileList.end());
    const int stackBefore = controller->CurrentNum();
    log = {};
    Refresh();
    // Gives the old tiles a frame to be destroyed, so the child count below sees just the new
    // three.
    RunFrames(1);
    EXPECT_EQ(TrayCount(), 3);
    for (const auto& tile : old) EXPECT_FALSE(tile) << "the old tray is gone";
    EXPECT_EQ(spawner->generatedHextileListParent->childCount(), 3);
    EXPECT_EQ(controller->CurrentNum(), stackBefore + c.stackGrowth);
    EXPECT_EQ(SavedPlayerData()->currentTileNum, stackBefore + c.stackGrowth);
    // A refresh of a full tray must raise no stack change at all, not one with the value 0.
    EXPECT_EQ(log.stackChanges, c.stackGrowth ? std::vector<int>{c.stackGrowth} : std::vector<int>{});
}

INSTANTIATE_TEST_SUITE_P(Rows, BoosterRefreshTest, ::testing::ValuesIn(kRefreshCases),
                         [](const auto& row) { return RowName(row.param.name); });

TEST_F(BoosterControllerTest, PickingReportsEachTappedTileOnlyWhileOn) {
    const std::vector<GameObject*> placed = PlaceTiles(2);
    // Three steps out in direction 3, while the two tiles stand at the origin and in direction 0,
    // so there is no tile under this tap.
    const glm::vec3 empty = spawner->AddHexPosList[3] * 3.0f;
    struct Step {
        const char* name;
        std::string_view event; // raised before the tap; empty for none
        glm::vec3 at;
        bool overUi;
        GameObject* wanted; // null: nothing is raised
    };
    // The steps share one board and picking stays on between them: "another tile" raises no event
    // and relies on the step before it. Keep the order when adding a step.
    const Step steps[] = {
        {"picking off", {}, glm::vec3(0.0f), false, nullptr},
        {"on, a tile", ProjectConst::OnBoosterClickEliminate, glm::vec3(0.0f), false, placed[0]},
        {"another tile", {}, placed[1]->transform()->position(), false, placed[1]},
        {"empty ground", {}, empty, false, nullptr},
        {"a press on the UI over a tile", {}, glm::vec3(0.0f), true, nullptr},
        {"cancelled", ProjectConst::OnBoosterClickCancle, glm::vec3(0.0f), false, nullptr},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (!step.event.empty()) events->EventTrigger(step.event);
        // The flag is captured by value because the query stays installed after the step that set
        // it.
        Input::SetPointerOverUiQuery([overUi = step.overUi](glm::vec2) { return overUi; });
        log.chosen.clear();
        TapAt(step.at);
        if (!step.wanted) {
            EXPECT_TRUE(log.chosen.empty());
            continue;
        }
        ASSERT_EQ(log.chosen.size(), 1u);
        EXPECT_EQ(log.chosen[0].Get(), step.wanted->GetComponent<HexTile>());
    }
}

} // namespace
} // namespace BoardTest
