/*
 * Checks the registry of placed tiles: how placements are recorded and taken back, how they reach
 * the saved player data as JSON, and how tile counts and stars are announced through events. The
 * second fixture builds on the first with a river and a base design, small group sizes and a boat
 * template, to test when a group of tiles sends a boat. There each tile is put down and then
 * evaluated, one after another, so the order of placement decides which tile completes a group.
 * Put remembers the tiles so that Boats can tell where a boat starts.
 */
#include "tests/game/board/BoardTestSupport.h"

#include "engine/math/Euler.h"
#include "engine/core/Scene.h"
#include "src/Scripts/Entity/Boat.h"
#include "src/Scripts/RiverWay.h"

using namespace Engine;

namespace BoardTest {
namespace {

class HexMapManagerTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        AddPlayerData();
        registry = GameObject::Create("HexMapManager")->AddComponent<HexMapManager>();
        // The component is added bare, not from a prefab, so its layer mask is set by hand before
        // the first frame runs.
        registry->whatisHexTileLayer.mask = LayerMask::OfLayer(BoardLayers::kHexTile);
        RunFrames(1);
    }
    void TearDown() override {
        designs.clear();
        BoardFixture::TearDown();
    }
    // A placement is recorded from a transform alone, so a bare node will do for a tile. The turn
    // is in degrees about y and becomes the middle angle: 120 at the origin is recorded as
    // "0,0,0_0,120,0".
    Transform* Node(glm::vec3 position, float turnDegrees = 0.0f) {
        Transform* node = GameObject::Create("Node")->transform();
        node->SetPosition(position);
        node->SetRotation(QuatFromEulerDegrees({0.0f, turnDegrees, 0.0f}));
        return node;
    }

    HexMapManager* registry = nullptr;
    const Guid kDesign = *Guid::Parse("6513270e-269e-4d37-b2a7-4de452e6b438");
};

TEST_F(HexMapManagerTest, PlacementsOfOneDesignShareAnEntryUntilAllAreTakenBack) {
    Transform* first = Node({0.0f, 0.0f, 0.0f}, 120.0f);
    Transform* second = Node({1.0f, 0.0f, 0.0f});
    registry->AddToHexTilePosDict(kDesign, *first);
    registry->AddToHexTilePosDict(kDesign, *second);
    ASSERT_EQ(registry->GetHexTilePosDict().size(), 1u);
    EXPECT_EQ(registry->GetHexTilePosDict().at(kDesign), (std::vector<std::string>{"0,0,0_0,120,0", "1,0,0_0,0,0"}));

    registry->RemoveHextileFromDict(kDesign, *Node({5.0f, 0.0f, 0.0f})); // not placed: nothing changes
    registry->RemoveHextileFromDict(Guid::NewGuid(), *first);             // no entry: nothing changes
    EXPECT_EQ(registry->GetHexTilePosDict().at(kDesign).size(), 2u);

    registry->RemoveHextileFromDict(kDesign, *first);
    EXPECT_EQ(registry->GetHexTilePosDict().at(kDesign), (std::vector<std::string>{"1,0,0_0,0,0"}));
    // Taking back the last placement removes the design's entry as well; no empty list stays
    // behind.
    registry->RemoveHextileFromDict(kDesign, *second);
    EXPECT_TRUE(registry->GetHexTilePosDict().empty());
}

TEST_F(HexMapManagerTest, SetKeepsTheRegistryWhenGivenNothing) {
    registry->AddToHexTilePosDict(kDesign, *Node({0.0f, 0.0f, 0.0f}));
    // nullopt means there is no map to set and changes nothing, while an empty map is a value like
    // any other and clears the registry.
    registry->SetHexTilePosDict(std::nullopt);
    EXPECT_EQ(registry->GetHexTilePosDict().size(), 1u);
    registry->SetHexTilePosDict(HexMapManager::TilePositions{});
    EXPECT_TRUE(registry->GetHexTilePosDict().empty());
}

TEST_F(HexMapManagerTest, SavingWithTheMapStoresTheRegistrysJson) {
    registry->AddToHexTilePosDict(kDesign, *Node({0.0f, 0.0f, 0.0f}, 60.0f));
    PlayerDataManager::Instance()->SavePlayerData(registry->playerData, true);
    ASSERT_TRUE(SavedPlayerData());
    EXPECT_EQ(SavedPlayerData()->MapData.HexTilePosDict,
              "{\"6513270e-269e-4d37-b2a7-4de452e6b438\":[\"0,0,0_0,60,0\"]}");
    // The way back: the saved string converts to the same map, so nothing is lost in saving.
    EXPECT_EQ(PlayerDataManager::Instance()->PlayerMapDataConvert(*SavedPlayerData()), registry->GetHexTilePosDict());
}

TEST_F(HexMapManagerTest, CountsRaiseTheirEventWithTheNewCount) {
    EventLog base, river, railway;
    events->AddListener(ProjectConst::OnBaseTileNumChange, Bind<&EventLog::OnInt>(&base));
    events->AddListener(ProjectConst::OnRiverTileNumChange, Bind<&EventLog::OnInt>(&river));
    events->AddListener(ProjectConst::OnRailWayTileNumChange, Bind<&EventLog::OnInt>(&railway));
    registry->AddBaseTiles(1);
    registry->AddBaseTiles(1);
    registry->AddRiverTiles(1);
    registry->AddRailWayTiles(1);
    // The event carries the running count and not the amount added, hence 1 and 2 after adding 1
    // twice.
    EXPECT_EQ(base.ints, (std::vector<int>{1, 2}));
    EXPECT_EQ(river.ints, (std::vector<int>{1}));
    EXPECT_EQ(railway.ints, (std::vector<int>{1}));
    EXPECT_EQ(registry->TotalTiles(), 4);
}

// Records the saved star count at the moment the star event arrives.
struct StarWatcher {
    std::function<std::optional<PlayerData>()> readSaved;
    std::vector<int> savedStarsAtEvent;
    // Reads the store during the event itself, which is what reveals the order of saving and
    // announcing. -1 stands for no saved data, distinct from a saved count of 0.
    void OnStars() { savedStarsAtEvent.push_back(readSaved() ? readSaved()->starNum : -1); }
};

TEST_F(HexMapManagerTest, StarsAreAddedSavedAndThenAnnounced) {
    StarWatcher watcher;
    watcher.readSaved = [this] { return SavedPlayerData(); };
    events->AddListener(ProjectConst::OnPlayerStarNumUpdate, Bind<&StarWatcher::OnStars>(&watcher));

    events->EventTrigger<int>(ProjectConst::OnUI_TilePlacePanelClickWithConnectionNum, 0);
    events->EventTrigger<int>(ProjectConst::OnUI_TilePlacePanelClickWithConnectionNum, 3);
    // Zero connections still save and announce. Were the event raised before the save, the second
    // entry would be the old 0 and not 3.
    EXPECT_EQ(watcher.savedStarsAtEvent, (std::vector<int>{0, 3}));
    EXPECT_EQ(registry->playerData->starNum, 3);
}

class HexGroupCheckTest : public HexMapManagerTest {
protected:
    void SetUp() override {
        HexMapManagerTest::SetUp();
        // The names belong to sides 0 to 5; River on 0 and 3 lets the water run straight across
        // the tile.
        config = MakeDesigns({{"Water", "River", {"River", "Land", "Land", "River", "Land", "Land"}},
                              {"Plain", "Base", {"Land", "Land", "Land", "Land", "Land", "Land"}}});
        // The template lives in the template store and not in the active scene, so Boats, which
        // walks the active scene's roots, does not count it.
        boatTemplate = GameObject::CreateInScene("Boat", World::TemplateStore());
        boatTemplate->AddComponent<Boat>();
        registry->boatPrefab = boatTemplate;
        registry->hexRiverNum = 3;
        // With a size of 1 a single "Plain" tile already makes a group, so the test can show that
        // base tiles send no boat even then.
        registry->hexBaseNum = 1;
    }
    // The boats at the top of the scene, each with the tile whose start waypoint it stands on.
    std::vector<std::pair<GameObject*, HexTile*>> Boats() const {
        std::vector<std::pair<GameObject*, HexTile*>> found;
        for (GameObject* root : World::ActiveScene()->GetRootGameObjects()) {
            if (!root->GetComponent<Boat>()) continue;
            // Stays null when no placed tile's start point matches, so a boat in the wrong place
            // is still returned and fails the comparison with the expected tile.
            HexTile* startTile = nullptr;
            for (HexTile* tile : placed) {
                const RiverWay* way = tile->gameObject()->GetComponent<RiverWay>();
                if (way && glm::distance(way->StartPoint()->transform()->position(), root->transform()->position()) < 1e-5f)
                    startTile = tile;
            }
            found.emplace_back(root, startTile);
        }
        return found;
    }
    HexTile* Put(std::string_view design, glm::vec3 position) {
        GameObject* tile = Instantiate(Template(config, design), position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        // emplace_back returns a reference to the new element, so the tile is remembered and
        // handed back in one step.
        return placed.emplace_back(tile->GetComponent<HexTile>());
    }

    HexClassificationConfigSo* config = nullptr;
    GameObject* boatTemplate = nullptr;
    std::vector<HexTile*> placed;
};

TEST_F(HexGroupCheckTest, TheRiverTileThatCompletesAGroupSendsOneBoat) {
    registry->EvaluateConnectionStatus(Put("Water", {0.0f, 0.0f, 0.0f}));
    registry->EvaluateConnectionStatus(Put("Water", NeighbourOffset(0)));
    EXPECT_TRUE(Boats().empty()) << "two of three";
    registry->EvaluateConnectionStatus(Put("Plain", NeighbourOffset(2)));
    EXPECT_TRUE(Boats().empty()) << "base tiles neither count for rivers nor send anything";

    // Directions 0 and 1 are next to each other, so this tile is one unit from both earlier river
    // tiles and makes the third.
    HexTile* third = Put("Water", NeighbourOffset(1));
    registry->EvaluateConnectionStatus(third);
    auto boats = Boats();
    ASSERT_EQ(boats.size(), 1u);
    EXPECT_EQ(boats[0].second, third) << "the boat starts on the tile that completed the group";
    EXPECT_EQ(boats[0].first->name(), "Boat");

    // One unit from the origin and from the tile in direction 0; with itself that makes three
    // river tiles close by, enough for a second boat.
    registry->EvaluateConnectionStatus(Put("Water", NeighbourOffset(5)));
    EXPECT_EQ(Boats().size(), 2u) << "a fourth within reach passes the size again";
    // Three units from the origin, and farther still from the other river tiles.
    registry->EvaluateConnectionStatus(Put("Water", 3.0f * NeighbourOffset(3)));
    EXPECT_EQ(Boats().size(), 2u) << "one alone, far away";
}

TEST_F(HexGroupCheckTest, TilesOfTheSecondRingAreOutOfReach) {
    // √3 from the centre: their shapes touch the check's sphere, their centres stand outside it.
    const glm::vec3 secondRingA = NeighbourOffset(0) + NeighbourOffset(1);
    const glm::vec3 secondRingB = NeighbourOffset(3) + NeighbourOffset(4);
    registry->EvaluateConnectionStatus(Put("Water", secondRingA));
    registry->EvaluateConnectionStatus(Put("Water", secondRingB));
    // The centre is evaluated last, with both others in place: if they counted, this would be the
    // third tile and send a boat. The two lie on opposite sides, 2√3 apart, so neither helps the
    // other.
    registry->EvaluateConnectionStatus(Put("Water", {0.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(Boats().empty()) << "a group of one with two tiles a ring away";
}

} // namespace
} // namespace BoardTest
