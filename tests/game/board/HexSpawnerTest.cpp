/*
 * Tests slots, tray, offers, turns and placements of the board as a player meets them.
 * HexSpawnerTest supplies the cameras before the board is made and a small catalogue with known
 * sides, so connections can be predicted; the tests then press, turn, confirm or cancel through
 * events and let time pass with RunFor. The waits matter: the side check, a turn and the tray's
 * movements finish later than the event that starts them, and some tests act inside those gaps on
 * purpose.
 */
#include "tests/game/board/BoardTestSupport.h"

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "src/CorvoStudio/Frame/02_Manager/07_UI/UIManager.h"
#include "src/Scripts/BoardLayers.h"
#include "src/Scripts/UI/UI_LogicalManager.h"

#include <algorithm>
#include <functional>

using namespace Engine;

namespace BoardTest {
namespace {

class HexSpawnerTest : public BoardSceneFixture {
protected:
    void BeforeBoard() override {
        GameObject* camera = GameObject::Create("Virtual Camera");
        camera->SetTag("VirtualCamera");
        virtualCamera = camera->AddComponent<VirtualCamera>();
        mainCamera = GameObject::Create("Main Camera")->AddComponent<Camera>();
        // Starting with the layer off means SlotsShown can hold only if the board switches it on
        // again.
        mainCamera->cullingMask &= ~(1u << BoardLayers::kIndicator); // as a board before may leave it
    }
    void SetUp() override {
        BoardSceneFixture::SetUp();
        // Pillar has its one House on side 0. A tile in direction 0 touches it with whatever faces
        // direction 3: for an unturned Offer that is Farm side 3, so nothing matches. A left turn
        // moves each side one direction on, which brings House side 2 there.
        config = MakeDesigns({{"Pillar", "Base", {"House", "Tree", "Tree", "Tree", "Tree", "Tree"}},
                              // House on side 2: it faces the origin from direction 0 after one left turn.
                              {"Offer", "Base", {"Farm", "Farm", "House", "Farm", "Farm", "Farm"}},
                              {"Fields", "Base", {"Farm", "Farm", "Farm", "Farm", "Farm", "Farm"}}});
    }
    // Counts objects under the tray's parent. This can exceed currentTileList for a moment,
    // because a tile dropped from the list stays a child until it is destroyed at the end of the
    // frame.
    int TrayCount() const { return spawner->generatedHextileListParent->childCount(); }
    HexTile* Preview() const {
        return spawner->currentShowTile ? spawner->currentShowTile->GetComponent<HexTile>() : nullptr;
    }
    void TurnLeft() {
        events->EventTrigger(ProjectConst::On_TileLeftRotate);
        // Waits out the turn and the delay before the side check that follows it, with a small
        // margin, so connection counts are settled on return.
        RunFor(HexSpawner::kTurnSeconds + HexController::kSideMatchDelaySeconds + 0.04f);
    }
    // The slots a press straight down reaches, through the main camera's layers as the pointer does.
    size_t PressableSlots() const {
        size_t pressable = 0;
        for (Transform* slot : Slots()) {
            RaycastHit hit;
            // The ray starts 5 units above the slot and the first thing hit must be the slot
            // itself, so a slot that is covered, without an active collider or on a layer the
            // camera leaves out does not count.
            const Ray down{slot->position() + glm::vec3(0.0f, 5.0f, 0.0f), glm::vec3(0.0f, -1.0f, 0.0f)};
            if (Physics::Raycast(down, hit, Physics::kInfinity, LayerMask(mainCamera->cullingMask)) &&
                hit.collider->gameObject() == slot->gameObject())
                ++pressable;
        }
        return pressable;
    }
    // Every slot drawn (the camera keeps their layer) and pressable, or none.
    bool SlotsShown() const {
        // Shift binds tighter than &, and & tighter than &&, so the middle term is the single
        // layer bit. With no slots at all the last term holds as 0 == 0.
        return spawner->SlotsShown() && mainCamera->cullingMask >> BoardLayers::kIndicator & 1u &&
               PressableSlots() == Slots().size();
    }
    bool SlotsHidden() const {
        // Not the plain opposite of SlotsShown: the spawner's flag, the camera layer and the
        // pointer must all agree, so a half-hidden state fails both checks.
        return !spawner->SlotsShown() && !(mainCamera->cullingMask >> BoardLayers::kIndicator & 1u) &&
               PressableSlots() == 0;
    }
    // The panel manager on a canvas with layer02 and the screen manager with a game-over
    // template; returns that template.
    static GameObject* AddGameOverScreen() {
        using CorvoStudio::Frame::_02_Manager::UIManager;
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        GameObject* layer02 = GameObject::Create("layer02", canvas->transform());
        layer02->AddComponent<RectTransform>();
        auto* panels = GameObject::Create("UIManager")->AddComponent<UIManager>();
        panels->_canvas = canvas;
        panels->layer02 = layer02;
        panels->Init();
        // Made in the template store and not in the active scene. Callers keep the pointer because
        // Shown looks a panel up by its template.
        GameObject* gameOver = GameObject::CreateInScene("UI_GameOverPanel", World::TemplateStore());
        gameOver->AddComponent<RectTransform>();
        auto* screens = GameObject::Create("UI_LogicalManager")->AddComponent<UI_LogicalManager>();
        screens->UI_GameOverPanel = gameOver;
        screens->Init();
        return gameOver;
    }
    static bool Shown(const GameObject* panelTemplate) {
        auto* panels = CorvoStudio::Frame::_02_Manager::UIManager::Instance();
        // Without a panel manager the answer is false, so the check also works before
        // AddGameOverScreen.
        return panels && panels->GetPanelShowed(panelTemplate);
    }

    VirtualCamera* virtualCamera = nullptr;
    Camera* mainCamera = nullptr;
    HexClassificationConfigSo* config = nullptr;
};

TEST_F(HexSpawnerTest, StartsWithOneSlotAtTheOriginAndThreeTrayTilesInPlace) {
    ASSERT_EQ(Slots().size(), 1u);
    EXPECT_EQ(Slots()[0]->position(), glm::vec3(0.0f));
    EXPECT_TRUE(SlotsShown());
    ASSERT_EQ(spawner->currentTileList.size(), 3u);
    EXPECT_EQ(TrayCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(glm::distance(spawner->currentTileList[i]->transform()->position(), spawner->spawnUIPos[i]->position()),
                    0.0f, 1e-5f);
    EXPECT_EQ(controller->CurrentNum(), 36);
    EXPECT_GE(spawner->tilePrefabs.size(), 40u) << "the tray draws from the catalogue";
}

TEST_F(HexSpawnerTest, AnOfferShowsAPreviewHidesTheSlotsAndFollowsTheSlot) {
    Transform* slot = SlotAt(glm::vec3(0.0f));
    Press(slot);
    ASSERT_TRUE(shown.lastArgs);
    EXPECT_EQ(shown.lastArgs->Go.Get(), spawner->currentShowTile.Get());
    EXPECT_EQ(shown.lastArgs->Transform.Get(), slot);
    EXPECT_EQ(shown.lastArgs->Go->name(), spawner->currentTileList[0]->name());
    EXPECT_TRUE(spawner->IsShowTile);
    EXPECT_TRUE(SlotsHidden());
    EXPECT_EQ(virtualCamera->follow.Get(), slot);

    // Compares the object and not its name, as a second preview of the same tray tile would have
    // the same name.
    const GameObject* preview = spawner->currentShowTile.Get();
    Press(slot);
    EXPECT_EQ(spawner->currentShowTile.Get(), preview) << "one offer at a time";
}

TEST_F(HexSpawnerTest, ConfirmingTheFirstTilePlacesItAndOpensSixSlots) {
    EventLog counts;
    // The first tile is drawn from the catalogue, so its category is not known here. One log
    // listens to all three counters, and exactly one of them must report 1.
    for (auto name : {ProjectConst::OnBaseTileNumChange, ProjectConst::OnRiverTileNumChange, ProjectConst::OnRailWayTileNumChange})
        events->AddListener(name, Bind<&EventLog::OnInt>(&counts));
    // Read before the placement, which removes this tile from the tray.
    const std::string firstName = spawner->currentTileList[0]->name();
    GameObject* placed = PlaceAt(glm::vec3(0.0f));
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->name(), firstName);
    EXPECT_EQ(placed->parent(), spawner->generatedHextileParent->gameObject());
    EXPECT_EQ(placed->transform()->localScale(), glm::vec3(1.0f));
    EXPECT_FALSE(spawner->currentShowTile) << "the preview is gone";

    ASSERT_EQ(Slots().size(), 6u);
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(SlotAt(spawner->AddHexPosList[i])) << "direction " << i;
    EXPECT_FALSE(SlotAt(glm::vec3(0.0f)));
    EXPECT_TRUE(SlotsShown());
    EXPECT_FALSE(virtualCamera->follow);

    const HexTile* tile = placed->GetComponent<HexTile>();
    ASSERT_EQ(registry->GetHexTilePosDict().count(tile->HexId), 1u);
    // The saved form is the position, an underscore, then the rotation in degrees about x, y and
    // z; this is an unturned tile at the origin.
    EXPECT_EQ(registry->GetHexTilePosDict().at(tile->HexId), (std::vector<std::string>{"0,0,0_0,0,0"}));
    EXPECT_EQ(counts.ints, (std::vector<int>{1}));
    EXPECT_EQ(spawner->currentTileList.size(), 2u) << "the tray tile went 0.3 seconds later";
    EXPECT_EQ(TrayCount(), 2);
    ASSERT_TRUE(SavedPlayerData());
    // One tile off the starting stack: 36 - 1 = 35, already on disk.
    EXPECT_EQ(SavedPlayerData()->currentTileNum, 35);
}

TEST_F(HexSpawnerTest, ATileNextToOthersOpensSlotsOnlyOnItsFreeSides) {
    PlaceAt(glm::vec3(0.0f));
    // The second tile uses up one of six slots and opens three: 6 - 1 + 3 = 8.
    ASSERT_TRUE(PlaceAt(spawner->AddHexPosList[0]));
    // Direction 0's tile has the origin tile and two slots (directions 1 and 5) beside it.
    EXPECT_EQ(Slots().size(), 8u);
    std::vector<Transform*> slots = Slots();
    for (size_t a = 0; a < slots.size(); ++a) {
        EXPECT_FALSE(PlacedAt(slots[a]->position())) << "a slot on a tile";
        for (size_t b = a + 1; b < slots.size(); ++b)
            EXPECT_GT(glm::distance(slots[a]->position(), slots[b]->position()), 0.5f) << "two slots in one place";
    }
    // Seen from the new tile, direction 3 leads back to the origin tile, and directions 2 and 4
    // reach the slots that the origin already opened in its directions 1 and 5. That leaves 0, 1
    // and 5.
    for (int i : {0, 1, 5})
        EXPECT_TRUE(SlotAt(spawner->AddHexPosList[0] + spawner->AddHexPosList[i])) << "new slot in direction " << i;
}

TEST_F(HexSpawnerTest, TwoLeftTurnsPlaceATileTurnedBy120Degrees) {
    Press(SlotAt(glm::vec3(0.0f)));
    RunFor(0.12f);
    events->EventTrigger(ProjectConst::On_TileLeftRotate);
    events->EventTrigger(ProjectConst::On_TileLeftRotate); // during the turn: ignored
    // Lets the first turn end so that the next one is accepted. Three turn events thus give two
    // turns of 60 degrees, which is the 120 in the saved map.
    RunFor(0.3f);
    TurnLeft();
    EXPECT_FALSE(spawner->isRotating);
    // Read while the preview exists; confirming ends the offer.
    const Guid id = Preview()->HexId;
    Confirm();
    ASSERT_EQ(registry->GetHexTilePosDict().at(id).size(), 1u);
    EXPECT_EQ(registry->GetHexTilePosDict().at(id)[0], "0,0,0_0,120,0");
}

TEST_F(HexSpawnerTest, TurningClearsTheConnectionsAndFindsTheNewOnes) {
    DealOnly(Template(config, "Pillar"));
    // Three tiles dealt one after another at 0.3 s each are in place after 0.9 s.
    RunFor(1.0f);
    PlaceAt(glm::vec3(0.0f));
    DealOnly(Template(config, "Offer"));
    RunFor(1.0f);

    Press(SlotAt(spawner->AddHexPosList[0]));
    RunFor(0.12f);
    EXPECT_EQ(controller->CurrentConnectionSideNum(), 0);
    TurnLeft();
    // One connected side has two indicators, so the length of this list is not the number of
    // connections.
    EXPECT_EQ(controller->connectionIndicatorList.size(), 2u);
    EXPECT_EQ(controller->CurrentConnectionSideNum(), 1);
    EXPECT_TRUE(IsConnected(PlacedAt(glm::vec3(0.0f)), 0));

    events->EventTrigger(ProjectConst::On_TileLeftRotate);
    EXPECT_TRUE(controller->connectionIndicatorList.empty()) << "cleared when the turn starts";
    EXPECT_FALSE(IsConnected(PlacedAt(glm::vec3(0.0f)), 0));
    // After the second turn it is Farm side 1 that faces the Pillar's House, so the check finds no
    // match again.
    RunFor(0.35f);
    EXPECT_EQ(controller->CurrentConnectionSideNum(), 0);
}

TEST_F(HexSpawnerTest, CancelEndsTheOfferAndKeepsEarlierConnections) {
    DealOnly(Template(config, "Pillar"));
    RunFor(1.0f);
    PlaceAt(glm::vec3(0.0f));
    DealOnly(Template(config, "Offer"));
    RunFor(1.0f);
    Press(SlotAt(spawner->AddHexPosList[0]));
    RunFor(0.12f);
    TurnLeft();
    // Confirming turns the offer's connection into one of the board's, which the later cancel must
    // leave alone.
    Confirm();
    RunFor(0.35f);
    GameObject* origin = PlacedAt(glm::vec3(0.0f));
    ASSERT_TRUE(IsConnected(origin, 0)) << "made by the confirmed placement";

    // Fields beside both: its side 5 meets the turned direction-0 tile's Farm side 1.
    DealOnly(Template(config, "Fields"));
    RunFor(1.0f);
    Press(SlotAt(spawner->AddHexPosList[1]));
    RunFor(0.12f);
    // Makes sure the offer really has a connection, or the checks after the cancel would hold with
    // nothing to clear.
    ASSERT_GE(controller->connectionIndicatorList.size(), 2u);
    events->EventTrigger(ProjectConst::On_TileLeftRotate);
    RunFor(0.05f); // cancelled during the turn
    Cancel();
    EXPECT_FALSE(spawner->currentShowTile);
    EXPECT_FALSE(spawner->IsShowTile);
    EXPECT_FALSE(spawner->isRotating);
    EXPECT_TRUE(controller->connectionIndicatorList.empty());
    EXPECT_TRUE(SlotsShown());
    EXPECT_FALSE(virtualCamera->follow);
    EXPECT_EQ(spawner->currentTileList.size(), 3u) << "the tile stays in the tray";
    // Runs past the time the cancelled turn would have needed, so a turn or side check still
    // pending would show in the checks below.
    RunFor(0.3f);
    EXPECT_TRUE(IsConnected(origin, 0));
    EXPECT_FALSE(IsConnected(PlacedAt(spawner->AddHexPosList[0]), 1)) << "the offer's connection went with it";

    Press(SlotAt(spawner->AddHexPosList[1]));
    // glm::quat takes w first, so this is the identity: the new preview does not inherit the turn
    // begun in the cancelled offer.
    EXPECT_EQ(spawner->currentShowTile->transform()->rotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) << "unturned";
    events->EventTrigger(ProjectConst::On_TileLeftRotate);
    EXPECT_TRUE(spawner->isRotating) << "turns work again";
}

TEST_F(HexSpawnerTest, AnOfferRightAfterAConfirmationTakesTheNextTrayTile) {
    DealOnly(Template(config, "Pillar"));
    // The tray becomes Pillar, Offer, Pillar, Pillar, so the name on the next offer tells whether
    // the confirmed first tile was skipped.
    spawner->SetHexTileListToTargetIndex(Template(config, "Offer"), 1, spawner->spawnUIPos[1]->position());
    RunFor(1.0f);
    Press(SlotAt(glm::vec3(0.0f)));
    RunFor(0.12f);
    Confirm();
    Press(SlotAt(spawner->AddHexPosList[0])); // while the placed tile's tray copy still shrinks
    ASSERT_TRUE(spawner->currentShowTile);
    EXPECT_EQ(spawner->currentShowTile->name(), "Offer");
}

TEST_F(HexSpawnerTest, AnEmptiedTrayIsRefilledWithThree) {
    PlaceAt(glm::vec3(0.0f));
    PlaceAt(spawner->AddHexPosList[0]);
    EXPECT_EQ(spawner->currentTileList.size(), 1u);
    // Takes the third and last tile. The refill is already in the list when PlaceAt returns, 0.5 s
    // after the press.
    PlaceAt(spawner->AddHexPosList[3]);
    EXPECT_EQ(spawner->currentTileList.size(), 3u);
    // The list is right at once, but the child count needs a frame for destroyed tiles to leave
    // the parent.
    RunFrames(1);
    EXPECT_EQ(TrayCount(), 3);
}

TEST_F(HexSpawnerTest, ASlotPressedWhileTheLastTrayTileShrinksOffersOneOfTheNextThree) {
    PlaceAt(glm::vec3(0.0f));
    PlaceAt(spawner->AddHexPosList[0]);
    // Done by hand because PlaceAt would wait 0.35 s after confirming and so miss the 0.3 s in
    // which the last tile shrinks.
    Press(SlotAt(spawner->AddHexPosList[3]));
    RunFor(0.15f);
    Confirm(); // the tray's last tile
    RunFor(0.1f);
    Press(SlotAt(spawner->AddHexPosList[1])); // within the 0.3 s shrink
    ASSERT_TRUE(spawner->currentShowTile) << "the press offers a tile";
    ASSERT_EQ(spawner->currentTileList.size(), 3u);
    EXPECT_EQ(spawner->currentShowTile->name(), spawner->currentTileList[0]->name());
    EXPECT_TRUE(SlotsHidden());
}

// Tiles paid while the stack is empty, as every payer pays them: the count changes, then the
// change is announced.
TEST_F(HexSpawnerTest, TilesPaidIntoAnEmptyStackAreDealtAndTheSlotsComeBack) {
    // Payments below, equal to and above the tray size: the tray must hold three in each case,
    // even with a single tile paid.
    for (int paid : {1, 3, 15}) {
        // Brings the stack to exactly 1 from any count, at first by 1 - 36 = -35, so the next
        // placement empties it.
        controller->ChangeTileNum(1 - controller->CurrentNum());
        // The board grows from round to round, so a slot is taken from the current list and not
        // from a fixed position.
        PlaceAt(Slots().back()->position());
        ASSERT_EQ(controller->CurrentNum(), 0);
        RunFor(0.4f);
        ASSERT_TRUE(spawner->currentTileList.empty());
        ASSERT_TRUE(SlotsHidden());

        controller->ChangeTileNum(paid);
        events->EventTrigger<int>(ProjectConst::OnUI_TileSpawnListNumChange, paid);
        EXPECT_EQ(spawner->currentTileList.size(), 3u) << paid;
        EXPECT_TRUE(SlotsShown()) << paid;
        RunFor(1.0f);
        EXPECT_EQ(TrayCount(), 3) << paid;
        Press(Slots().back());
        EXPECT_TRUE(spawner->currentShowTile) << paid << " tiles paid: a press offers";
        // The offer must end here, because an open one would keep the next round's press from
        // offering a tile.
        Cancel();
    }
}

TEST_F(HexSpawnerTest, TheLastTileEmptiesTheTrayAndASlotPressThenEndsTheGame) {
    GameObject* gameOver = AddGameOverScreen();
    // Leaves one tile in the stack, so the single placement below is the last.
    controller->ChangeTileNum(1 - controller->CurrentNum());
    PlaceAt(glm::vec3(0.0f));
    EXPECT_EQ(controller->CurrentNum(), 0);
    EXPECT_TRUE(spawner->currentTileList.empty());
    RunFrames(1); // destroyed at the end of the frame
    EXPECT_EQ(TrayCount(), 0);
    EXPECT_TRUE(SlotsHidden());
    RunFor(1.0f);
    EXPECT_TRUE(spawner->currentTileList.empty()) << "no refill with an empty stack";

    EXPECT_FALSE(Shown(gameOver));
    // Press raises the click event itself, so it reaches the board although a pointer could not
    // hit the hidden slots.
    Press(Slots()[0]);
    EXPECT_TRUE(Shown(gameOver));
    EXPECT_FALSE(spawner->currentShowTile);
}

TEST_F(HexSpawnerTest, EveryPlacementGetsACloudAtTheFullRate) {
    // At a rate of 100 each placement must make a cloud, which takes chance out of the count.
    controller->cloudGenerateRate = 100.0f;
    const size_t rootsBefore = World::ActiveScene()->roots().size();
    PlaceAt(glm::vec3(0.0f));
    PlaceAt(spawner->AddHexPosList[3]);
    const auto& roots = World::ActiveScene()->roots();
    const long clouds = std::count_if(roots.begin(), roots.end(), [](const auto& root) {
        return root->name().starts_with("Cloud") && root->transform()->position().y == HexController::kCloudHeight;
    });
    EXPECT_EQ(clouds, 2);
    // The total has to grow by the two clouds alone, so a preview or placed tile left among the
    // scene's roots fails here too.
    EXPECT_EQ(roots.size(), rootsBefore + 2);
}

TEST_F(HexSpawnerTest, ATileReturnedToTheTrayComesFirstWithItsSidesCleared) {
    GameObject* tile = Instantiate(Template(config, "Pillar"));
    HexTile* hex = tile->GetComponent<HexTile>();
    // A connection is set by hand so that there is something to clear; without it the count of 0
    // below would hold anyway.
    hex->SetSideConnection(Side(tile, 0), Guid::NewGuid(), glm::vec3(1.0f), TileType::Hex_Base);
    spawner->SetHexTileListToTargetIndex(tile, 0, spawner->spawnUIPos[0]->position());
    ASSERT_EQ(spawner->currentTileList.size(), 4u);
    GameObject* returned = spawner->currentTileList[0].Get();
    // The tray gets a copy and not the object passed in, so the caller's tile stays separate from
    // it.
    EXPECT_NE(returned, tile);
    EXPECT_EQ(returned->name(), "Pillar");
    EXPECT_EQ(returned->GetComponent<HexTile>()->CaculateTotalConnectionSide(), 0);
    RunFor(0.32f);
    EXPECT_NEAR(glm::distance(returned->transform()->position(), spawner->spawnUIPos[0]->position()), 0.0f, 1e-5f);
}

// The tray hangs in front of the camera; here it is moved by hand, as following the camera does.
TEST_F(HexSpawnerTest, TrayTilesEndOnTheirTrayPositionsWhileTheTrayMoves) {
    Transform* tray = spawner->generatedHextileListParent->parent();
    const auto moveTrayFor = [&](float seconds) {
        // The tray moves before each frame, about 3.0 in x and 4.8 in z over one second. A
        // movement aimed at the place's position when it began would end far behind.
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) {
            tray->SetPosition(tray->position() + glm::vec3(0.05f, 0.0f, 0.08f));
            RunFrames(1);
        }
    };
    DealOnly(Template(config, "Fields"));
    moveTrayFor(1.0f); // the deal takes 0.3 s a tile, one after another
    spawner->SetHexTileListToTargetIndex(Template(config, "Pillar"), 0, spawner->spawnUIPos[0]->position());
    moveTrayFor(0.4f);
    ASSERT_EQ(spawner->currentTileList.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // Four tiles share three places: the returned tile at index 0 and the former first at
        // index 1 both belong to place 0, index 2 to place 1 and index 3 to place 2.
        const Transform* trayPosition = spawner->spawnUIPos[std::max(i - 1, 0)].Get();
        EXPECT_NEAR(glm::distance(spawner->currentTileList[i]->transform()->position(), trayPosition->position()), 0.0f,
                    1e-4f);
    }
}

TEST_F(HexSpawnerTest, TheTrayTileOnOfferSpinsUntilTheOfferEndsAndBoardTilesNeverSpin) {
    const auto spinOf = [](const Ref<GameObject>& tile) { return tile->GetComponent<SimpleRotate>(); };
    for (const auto& tile : spawner->currentTileList) {
        ASSERT_NE(spinOf(tile), nullptr) << "every tray tile carries a spin";
        EXPECT_EQ(spinOf(tile)->rotateSpeed, spawner->traySpin->rotateSpeed) << "with the board's values";
    }
    // A Ref, because this tile may be destroyed after the placement further down, and the Ref can
    // then be tested.
    const Ref<GameObject> offered = spawner->currentTileList[0];
    const auto angleNow = [&] { return offered->transform()->rotation(); };

    Press(SlotAt(glm::vec3(0.0f)));
    EXPECT_TRUE(spinOf(offered)->isRotate());
    // The preview on the board is made without the spin component; it turns only by the player's
    // left turns.
    EXPECT_EQ(Preview()->gameObject()->GetComponent<SimpleRotate>(), nullptr);
    const glm::quat before = angleNow();
    RunFor(0.2f);
    EXPECT_NE(angleNow(), before) << "turning while on offer";

    Cancel();
    EXPECT_FALSE(spinOf(offered)->isRotate());
    const glm::quat stopped = angleNow();
    RunFor(0.2f);
    EXPECT_EQ(angleNow(), stopped) << "left at the angle reached";

    GameObject* placed = PlaceAt(glm::vec3(0.0f));
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetComponent<SimpleRotate>(), nullptr);
    // PlaceAt runs past the shrink, so the tile may already be gone; its spin can be read only
    // while the Ref holds.
    if (offered) {
        EXPECT_FALSE(spinOf(offered)->isRotate()) << "the confirmed tray tile stops as it shrinks away";
    }
}

TEST_F(HexSpawnerTest, OnlyATapOffTheUiChoosesASlot) {
    // What the pointers do before the pick, and whether the slot is chosen.
    struct Case {
        const char* name;
        bool overUi;
        std::function<void()> feed;
        bool chosen;
    };
    const glm::vec2 at{10.0f, 10.0f};
    const Case cases[] = {
        {"a tap", false, [&] { Input::FeedPointerDown(0, at); Input::FeedPointerUp(0, at); }, true},
        {"a tap that wobbles within the slop", false,
         [&] {
             Input::FeedPointerDown(0, at);
             // Half the slop stays a tap, while the drag below goes out to three times the slop.
             // That one returns to its start, so the farthest move has to count and not just the
             // distance at release.
             Input::FeedPointerMove(0, at + glm::vec2(0.5f * Input::kTapSlopPixels, 0.0f));
             Input::FeedPointerUp(0, at);
         },
         true},
        {"a tap over a UI element", true, [&] { Input::FeedPointerDown(0, at); Input::FeedPointerUp(0, at); }, false},
        {"a press still held", false, [&] { Input::FeedPointerDown(0, at); }, false},
        {"a drag that comes back", false,
         [&] {
             Input::FeedPointerDown(0, at);
             Input::FeedPointerMove(0, at + glm::vec2(3.0f * Input::kTapSlopPixels, 0.0f));
             Input::FeedPointerUp(0, at);
         },
         false},
        {"a pinch: a second finger joins and spreads", false,
         [&] {
             Input::FeedPointerDown(0, at);
             Input::FeedPointerDown(1, at + glm::vec2(100.0f, 0.0f));
             Input::FeedPointerMove(1, at + glm::vec2(100.0f + 2.0f * Input::kTapSlopPixels, 0.0f));
             Input::FeedPointerUp(1, at + glm::vec2(100.0f + 2.0f * Input::kTapSlopPixels, 0.0f));
             Input::FeedPointerUp(0, at);
         },
         false},
        {"two fingers tapping still: the first one's tap counts", false,
         [&] {
             Input::FeedPointerDown(0, at);
             Input::FeedPointerDown(1, at + glm::vec2(100.0f, 0.0f));
             Input::FeedPointerUp(1, at + glm::vec2(100.0f, 0.0f));
             Input::FeedPointerUp(0, at);
         },
         true},
    };
    // The ray always goes straight down on the origin's slot, whatever pixel the pointers use. The
    // cases therefore differ only in whether the input counts as a tap off the UI.
    const Ray down{{0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}};
    const LayerMask slots = LayerMask::OfLayer(BoardLayers::kIndicator);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops pointers left over from the case before, such as the press that is never released.
        Input::Reset();
        Input::SetPointerOverUiQuery([&](glm::vec2) { return c.overUi; });
        shown.lastArgs.reset();
        Input::BeginFrame();
        c.feed();
        // Called directly after feeding, without running a frame, so the pick sees exactly the
        // input of this case.
        Physics::PickAndSendMouseTap(down, slots);
        EXPECT_EQ(shown.lastArgs.has_value(), c.chosen);
        if (c.chosen && shown.lastArgs) {
            EXPECT_EQ(shown.lastArgs->Transform.Get(), SlotAt(glm::vec3(0.0f)));
        }
        // An offer still open would make the next case's tap raise nothing, as there is one offer
        // at a time.
        if (spawner->currentShowTile) spawner->OnUI_TilePlacePanelClickClose(); // the next case starts afresh
    }
}

} // namespace
} // namespace BoardTest
