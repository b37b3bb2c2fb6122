/*
 * Takes the controller from the board prefab through the life of an offered tile: a check against
 * its neighbour, the delayed connecting of matching sides, then cancel, confirm, turn or removal.
 * The fixture puts the neighbour down before the offered tile is checked, and RunFor moves time on
 * to where matches take effect. The tests then read the marker objects under the sides and the
 * connection state of both tiles. The rest covers the delayed stack count, drags that become
 * rotation events, lookup of placed tiles by position, and the cloud.
 */
#include "tests/game/board/BoardTestSupport.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

using namespace Engine;

namespace BoardTest {
namespace {

// The controller of the board prefab, alone, over a new player's record.
class HexControllerTest : public BoardFixture {
protected:
    // The player's record is added before the controller is instantiated, so it is there whenever
    // the controller comes to read it.
    void SetUp() override {
        BoardFixture::SetUp();
        AddPlayerData();
        const GameObject* boardTemplate = AssetDatabase::LoadPrefab("prefabs/Board");
        // A fatal failure in SetUp also keeps the test body from running, so no test goes on with
        // a null controller.
        ASSERT_TRUE(boardTemplate);
        controller = Instantiate(boardTemplate->transform()->Find("HexController")->gameObject())->GetComponent<HexController>();
        // The six names belong to sides 0 to 5. Side 0 of the offer faces side 3 of the neighbour:
        // House meets House with "Same" and Tree with "Other". The two neighbour designs differ in
        // that side alone, and the House both have on side 1 must not count.
        config = MakeDesigns({{"Offer", "Base", {"House", "Farm", "Farm", "Farm", "Farm", "Farm"}},
                              {"Same", "Base", {"Tree", "House", "Tree", "House", "Tree", "Tree"}},
                              {"Other", "Base", {"Tree", "House", "Tree", "Tree", "Tree", "Tree"}}});
    }
    void TearDown() override {
        designs.clear();
        BoardFixture::TearDown();
    }
    GameObject* Put(std::string_view design, glm::vec3 position) {
        // glm::quat takes w first, so this is no turn at all and side numbers agree with the
        // directions of NeighbourOffset.
        return Instantiate(Template(config, design), position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    // An offered tile at the origin with one neighbour in direction 0, checked.
    void OfferBeside(std::string_view neighbourDesign) {
        // The neighbour has to stand before the check runs. Seen from it the offered tile lies in
        // the opposite direction, which is why the tests look at side 3 here and side 0 there.
        neighbour = Put(neighbourDesign, NeighbourOffset(0));
        offered = Put("Offer", glm::vec3(0.0f));
        controller->CheckTileConnection(offered->GetComponent<HexTile>());
    }
    // Counts direct children, which equals the number of markers because the sides of these
    // designs start with none.
    static size_t Markers(GameObject* side) { return side->children().size(); }

    HexController* controller = nullptr;
    HexClassificationConfigSo* config = nullptr;
    GameObject* neighbour = nullptr;
    GameObject* offered = nullptr;
};

TEST_F(HexControllerTest, AMatchingFacingSideConnectsBothTilesAfterATenthOfASecond) {
    struct Case {
        const char* neighbour;
        // Markers on both tiles together; one matching pair of sides gives two, one on each side.
        size_t markers;
        int count;
    };
    int previousCount = 0;
    // "Same" comes back after "Other" on the same controller, so the count has to fall and rise
    // again. previousCount enters the three rounds as 0, 1 and 0.
    for (const Case c : {Case{"Same", 2, 1}, Case{"Other", 0, 0}, Case{"Same", 2, 1}}) {
        SCOPED_TRACE(c.neighbour);
        OfferBeside(c.neighbour);
        // 0.06 s stays short of the tenth of a second; the second run brings it to 0.12 s, just
        // past it.
        RunFor(0.06f);
        EXPECT_TRUE(controller->connectionIndicatorList.empty()) << "too early";
        EXPECT_EQ(controller->CurrentConnectionSideNum(), previousCount) << "the last check's count until this one ends";
        RunFor(0.06f);
        EXPECT_EQ(controller->connectionIndicatorList.size(), c.markers);
        EXPECT_EQ(Markers(Side(neighbour, 3)), c.markers / 2);
        EXPECT_EQ(Markers(Side(offered, 0)), c.markers / 2);
        EXPECT_EQ(IsConnected(neighbour, 3), c.count == 1);
        EXPECT_EQ(IsConnected(offered, 0), c.count == 1);
        EXPECT_EQ(controller->CurrentConnectionSideNum(), c.count);
        if (c.count == 1) {
            const TileData* record = offered->GetComponent<HexTile>()->FindSide(Side(offered, 0));
            // The offered tile's record names the tile across the side by id and by position. The
            // position is compared exactly, as the neighbour was put at this very offset.
            EXPECT_EQ(record->oppSideTileId, neighbour->GetComponent<HexTile>()->HexId);
            EXPECT_EQ(record->oppSideTilePos, NeighbourOffset(0));
        }
        previousCount = c.count;
        // The offer is closed while both tiles still exist, which clears the marker list for the
        // next round. The count is not reset by this: the next round still expects the old one at
        // 0.06 s.
        controller->OnUI_TilePlacePanelClickClose();
        Object::DestroyImmediate(neighbour);
        Object::DestroyImmediate(offered);
    }
}

TEST_F(HexControllerTest, CancelClearsOnlyWhatTheOfferConnected) {
    OfferBeside("Same");
    HexTile* neighbourTile = neighbour->GetComponent<HexTile>();
    // Side 1 was connected by an earlier placement.
    neighbourTile->SetSideConnection(Side(neighbour, 1), Guid::NewGuid(), glm::vec3(2.0f), TileType::Hex_Base);
    RunFor(0.12f);
    ASSERT_EQ(controller->connectionIndicatorList.size(), 2u);

    // Raised as an event, where the test above calls the handler directly, so the controller's
    // subscription is tested too.
    events->EventTrigger(ProjectConst::OnUI_TilePlacePanelClickClose);
    EXPECT_TRUE(controller->connectionIndicatorList.empty());
    // The sizes are unsigned, so a sum of zero means that both sides are bare.
    EXPECT_EQ(Markers(Side(neighbour, 3)) + Markers(Side(offered, 0)), 0u);
    EXPECT_FALSE(IsConnected(neighbour, 3));
    EXPECT_FALSE(IsConnected(offered, 0));
    EXPECT_TRUE(neighbourTile->FindSide(Side(neighbour, 3))->oppSideTileId.IsEmpty());
    EXPECT_TRUE(IsConnected(neighbour, 1)) << "an earlier connection stays";
}

TEST_F(HexControllerTest, ConfirmRemovesMarkersAndKeepsConnections) {
    OfferBeside("Same");
    RunFor(0.12f);
    events->EventTrigger<UIArgs>(ProjectConst::OnUI_TilePlacePanelClick, UIArgs(offered, nullptr));
    EXPECT_TRUE(controller->connectionIndicatorList.empty());
    EXPECT_EQ(Markers(Side(neighbour, 3)), 0u);
    EXPECT_TRUE(IsConnected(neighbour, 3));
    EXPECT_TRUE(IsConnected(offered, 0));
}

TEST_F(HexControllerTest, ATurnClearsTheConnectionsAndDropsMatchesStillWaiting) {
    OfferBeside("Same");
    RunFor(0.12f);
    events->EventTrigger(ProjectConst::OnTileRotationStart);
    EXPECT_TRUE(controller->connectionIndicatorList.empty());
    EXPECT_FALSE(IsConnected(neighbour, 3));
    EXPECT_FALSE(IsConnected(offered, 0));

    // A turn that starts before the check's matches ran: they must not mark the old position.
    controller->CheckTileConnection(offered->GetComponent<HexTile>());
    // At 0.04 s the matches are still waiting. The later 0.12 s carries time to 0.16 s, past the
    // moment they were due, so an empty list means they were dropped and not merely late.
    RunFor(0.04f);
    events->EventTrigger(ProjectConst::OnTileRotationStart);
    RunFor(0.12f);
    EXPECT_TRUE(controller->connectionIndicatorList.empty());
    EXPECT_FALSE(IsConnected(offered, 0));
}

TEST_F(HexControllerTest, AMatchWhoseTileWasDestroyedDoesNothing) {
    OfferBeside("Same");
    // Destroyed before any time has passed, so the match comes due with one of its two tiles gone,
    // and the surviving neighbour must stay unconnected.
    Object::DestroyImmediate(offered);
    RunFor(0.12f);
    EXPECT_TRUE(controller->connectionIndicatorList.empty());
    EXPECT_FALSE(IsConnected(neighbour, 3));
}

TEST_F(HexControllerTest, TakingATileBackDisconnectsItsNeighbours) {
    OfferBeside("Same");
    RunFor(0.12f);
    // Confirming keeps the connection, as the confirm test shows, so its clearing below is the
    // work of the reset alone, which is given a position and not a tile.
    controller->OnUI_TilePlacePanelClick(UIArgs(offered, nullptr));
    controller->ResetCurrentTileOppSideConnectionStatus(offered->transform()->position());
    EXPECT_FALSE(IsConnected(neighbour, 3));
    EXPECT_FALSE(IsConnected(offered, 0));
}

TEST_F(HexControllerTest, TheStackCountIsReadAfterOneSecondAndSavedOnEveryChange) {
    EventLog counter;
    events->AddListener(ProjectConst::OnUI_TileSpawnListNumChange, Bind<&EventLog::OnInt>(&counter));
    // The listener is in place before time runs. 0.9 s is short of the second and 1.02 s past it,
    // and the single 36 in the log shows that the event came once.
    RunFor(0.9f);
    EXPECT_TRUE(counter.ints.empty());
    EXPECT_EQ(controller->CurrentNum(), 0);
    RunFor(0.12f);
    EXPECT_EQ(counter.ints, (std::vector<int>{36}));
    EXPECT_EQ(controller->CurrentNum(), 36);

    controller->ChangeTileNum(-1);
    EXPECT_EQ(controller->CurrentNum(), 35);
    ASSERT_TRUE(SavedPlayerData());
    EXPECT_EQ(SavedPlayerData()->currentTileNum, 35);
    // Still the one event from the first read: whoever changes the number has to announce it.
    EXPECT_EQ(counter.ints.size(), 1u) << "ChangeTileNum raises nothing itself";
}

TEST_F(HexControllerTest, DragsTurnOnePerDragStep) {
    struct Case {
        const char* what;
        std::vector<glm::vec2> moves; // pointer positions after the press, one per frame
        int right;
        int left;
    };
    const float step = 40.0f; // dragBottomNum of the prefab
    // Moves are offsets from the press point, not from the previous frame: 25 then 50 is a drag of
    // 50, which passes 40 once. A frame gives at most one turn, so 80 in one frame turns once
    // while 40 and then 80 turn twice. Vertical travel does not count.
    const Case cases[] = {
        {"two steps in one frame", {{2 * step, 0.0f}}, 1, 0},
        {"two steps in two frames", {{step, 0.0f}, {2 * step, 0.0f}}, 2, 0},
        {"to the left", {{-step, 0.0f}}, 0, 1},
        {"just short", {{step - 1.0f, 0.0f}, {step - 1.0f, 300.0f}}, 0, 0},
        {"short moves add up", {{25.0f, 0.0f}, {50.0f, 0.0f}}, 1, 0},
        {"up and down only", {{0.0f, 200.0f}, {0.0f, -200.0f}}, 0, 0},
    };
    // The table is computed from step, so a changed prefab value fails here and not as puzzling
    // counts below.
    ASSERT_EQ(controller->dragBottomNum, static_cast<int>(step));
    for (const Case& c : cases) {
        EventLog right, left;
        events->AddListener(ProjectConst::On_TileRightRotate, Bind<&EventLog::OnPlain>(&right));
        events->AddListener(ProjectConst::On_TileLeftRotate, Bind<&EventLog::OnPlain>(&left));
        const glm::vec2 start{300.0f, 500.0f};
        // Each input gets a frame of its own: begin, feed, then run one frame for the controller
        // to react.
        Input::BeginFrame();
        Input::FeedPointerDown(0, start);
        RunFrames(1);
        for (const glm::vec2& move : c.moves) {
            Input::BeginFrame();
            Input::FeedPointerMove(0, start + move);
            RunFrames(1);
        }
        Input::BeginFrame();
        Input::FeedPointerUp(0, start + c.moves.back());
        RunFrames(1);
        Input::BeginFrame();
        // 500 is more than twelve steps, so a drag that outlived its release would show up as an
        // extra right turn.
        Input::FeedPointerMove(0, start + c.moves.back() + glm::vec2(500.0f, 0.0f));
        RunFrames(1); // released: moving on turns nothing
        EXPECT_EQ(right.plain, c.right) << c.what;
        EXPECT_EQ(left.plain, c.left) << c.what;
        // Both logs die at the end of this round while events lives on; a listener left behind
        // would be called on a dead object in the next case.
        events->RemoveListener(ProjectConst::On_TileRightRotate, Bind<&EventLog::OnPlain>(&right));
        events->RemoveListener(ProjectConst::On_TileLeftRotate, Bind<&EventLog::OnPlain>(&left));
    }
}

TEST_F(HexControllerTest, PlacedTilesAreFoundByTheirExactPosition) {
    HexTile* tile = Put("Same", NeighbourOffset(2))->GetComponent<HexTile>();
    controller->AddTileToSpawnedTileDict(tile);
    EXPECT_EQ(controller->GetTileFromSpawnedTileDict(NeighbourOffset(2)), tile);
    // A millionth of a unit off already misses, so callers must look up with the very position the
    // tile was stored under.
    EXPECT_EQ(controller->GetTileFromSpawnedTileDict(NeighbourOffset(2) + glm::vec3(1e-6f, 0.0f, 0.0f)), nullptr);
    {
        ScopedLogCapture log;
        // The second tile is refused with an error and the first keeps the place.
        controller->AddTileToSpawnedTileDict(Put("Other", NeighbourOffset(2))->GetComponent<HexTile>());
        EXPECT_TRUE(log.Contains(LogLevel::Error, "already stands"));
        EXPECT_EQ(controller->GetTileFromSpawnedTileDict(NeighbourOffset(2)), tile);
    }
    controller->RemoveTileFromSpawnedTileDict(NeighbourOffset(2));
    EXPECT_EQ(controller->GetTileFromSpawnedTileDict(NeighbourOffset(2)), nullptr);
}

TEST_F(HexControllerTest, ACloudGrowsFiveUnitsAboveItsTile) {
    GameObject* tile = Put("Same", glm::vec3(2.0f, 0.0f, 1.0f));
    // Counted after the tile is put, so the one added root, the last in the list, has to be the
    // cloud.
    const size_t rootsBefore = World::ActiveScene()->roots().size();
    controller->SpawnCloud(tile->transform());
    ASSERT_EQ(World::ActiveScene()->roots().size(), rootsBefore + 1);
    Transform* cloud = World::ActiveScene()->roots().back()->transform();
    EXPECT_EQ(cloud->position(), glm::vec3(2.0f, 5.0f, 1.0f));
    EXPECT_LT(cloud->localScale().x, 1.0f);
    // Growth takes about five seconds; the extra 0.02 s lets the last step finish before the scale
    // is compared with 1.
    RunFor(5.02f);
    EXPECT_NEAR(cloud->localScale().x, 1.0f, 1e-5f);
}

} // namespace
} // namespace BoardTest
