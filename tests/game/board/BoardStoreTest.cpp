/*
 * Checks that a board written into a player record and restored from it looks the same as before.
 * The test lays out turned tiles and free slots by hand, then reduces them to sorted, rounded
 * views that can be compared with ==. The same views are taken after one restore and again after a
 * second onto the restored board, so a lost, moved or doubled tile shows up as unequal lists.
 */
#include "tests/game/board/BoardTestSupport.h"

#include "src/Scripts/RiverWay.h"
#include "src/Scripts/TrainWay.h"
#include "src/Scripts/UI/BoardStore.h"

#include <algorithm>
#include <array>
#include <cmath>

using namespace Engine;

namespace BoardTest {
namespace {

using Place = std::array<long, 3>; // hundredths of a unit

// Whole hundredths compare and sort exactly, which raw floats would not after a trip through a
// record: 1.7320 and 1.7319 both become 173.
Place PlaceOf(const Transform* node) {
    const glm::vec3 p = node->position();
    return {std::lround(p.x * 100.0f), std::lround(p.y * 100.0f), std::lround(p.z * 100.0f)};
}

// What a player sees of one tile: its design, place, turn, each side's terrain and place, and
// whether its sides and way points are its own objects rather than the template's.
struct TileView {
    std::string design;
    Place place;
    long yawDegrees;
    std::vector<std::pair<SideType, Place>> sides;
    size_t wayPoints;
    bool allItsOwn;
    // Compares the members in the order they are declared. This one line provides the == that
    // EXPECT_EQ needs and the < that std::sort needs, so a new member joins both by itself.
    auto operator<=>(const TileView&) const = default;
};

TileView ViewOf(const GameObject* tile) {
    const HexTile* hex = tile->GetComponent<HexTile>();
    // The yaw is rounded first and then taken modulo 360, so 359.9999 becomes 360 and then 0,
    // equal to a tile that was not turned.
    TileView view{hex->HexId.ToString(), PlaceOf(tile->transform()),
                  std::lround(tile->transform()->eulerAngles().y) % 360, {}, 0, true};
    // A null part counts as not owned. A reference that still points into the template fails too,
    // since the template's parts do not hang below this tile.
    auto own = [&](const GameObject* part) { return part && part->transform()->IsChildOf(tile->transform()); };
    for (const TileSideEntry& entry : hex->tileDataBag) {
        view.allItsOwn = view.allItsOwn && own(entry.side.Get());
        // A missing side still adds an entry, with a zero place, so the list keeps one entry per
        // side record; the line above has already marked the tile as not all its own.
        view.sides.emplace_back(entry.data.sideType, entry.side ? PlaceOf(entry.side->transform()) : Place{});
    }
    // A tile without this component is fine: it keeps zero way points and its ownership flag is
    // left as the sides set it.
    if (const auto* river = tile->GetComponent<RiverWay>())
        for (const RiverWayJunction& junction : river->RiverWayJunctions) {
            view.allItsOwn = view.allItsOwn && own(junction.JuctionPoint.Get());
            for (const auto& point : junction.PathObjList) {
                view.allItsOwn = view.allItsOwn && own(point.Get());
                ++view.wayPoints;
            }
        }
    if (const auto* railway = tile->GetComponent<TrainWay>())
        view.allItsOwn = view.allItsOwn && own(railway->startPoint.Get());
    return view;
}

class BoardStoreTest : public BoardSceneFixture {
protected:
    void SetUp() override {
        BoardSceneFixture::SetUp();
        config = MakeDesigns({{"Bend", "River", {"River", "River", "Land", "Tree", "House", "Farm"}},
                              {"Track", "RailWay", {"Railway", "Land", "Railway", "Tree", "Farm", "House"}},
                              {"Village", "Base", {"House", "House", "Tree", "Land", "Farm", "Tree"}}});
        // The registry gets a borrowed pointer; the fixture's `designs` vector owns the
        // configuration.
        registry->hexClassificationConfig = config;
    }
    BoardStore::Parents Parents() const {
        return {spawner->generatedHextileParent.Get(), spawner->generatedIndicatorParent.Get()};
    }
    // A tile of the design placed as the board places one: under the tile parent, in the registry.
    void PlaceTile(std::string_view design, const glm::vec3& position, float yawDegrees) {
        GameObject* tile = Instantiate(Template(config, design), Parents().tiles);
        tile->transform()->SetPosition(position);
        tile->transform()->SetEulerAngles({0.0f, yawDegrees, 0.0f});
        // Comes after the position and turn are set, because the registry is handed the transform
        // along with the HexId.
        registry->AddToHexTilePosDict(tile->GetComponent<HexTile>()->HexId, *tile->transform());
    }
    std::vector<TileView> TileViews() const {
        std::vector<TileView> views;
        const Transform* tiles = Parents().tiles;
        for (int i = 0; i < tiles->childCount(); ++i) views.push_back(ViewOf(tiles->GetChild(i)->gameObject()));
        // Sorting takes the child order out of the comparison, so a restore may create the tiles
        // in another order.
        std::sort(views.begin(), views.end());
        return views;
    }
    std::vector<Place> SlotPlaces() const {
        std::vector<Place> places;
        for (Transform* slot : Slots()) places.push_back(PlaceOf(slot));
        std::sort(places.begin(), places.end());
        return places;
    }
    void Restore(const PlayerData& record) {
        BoardStore::Restore(record, Parents(), spawner->HexIndicatorPrefab.Get(), spawner->AddHexPosList);
    }

    HexClassificationConfigSo* config = nullptr;
};

TEST_F(BoardStoreTest, ARestoredBoardHasTheSavedTilesTurnsSidesAndSlots) {
    const auto& around = spawner->AddHexPosList;
    // The placements below index this list up to 5, so a shorter list must end the test here.
    ASSERT_EQ(around.size(), 6u);
    struct Placement {
        const char* design;
        glm::vec3 position;
        float yawDegrees;
    };
    // Tiles stand at the origin, at neighbours 0, 2 and 4, and at the sum of offsets 0 and 1,
    // which lies beyond the first ring. Neighbours 1, 3 and 5 stay free for slots. Two designs
    // appear twice, so a restore that kept one tile per design would fail.
    const Placement placements[] = {
        {"Bend", glm::vec3(0.0f), 0.0f},    {"Track", around[0], 120.0f},
        {"Village", around[2], 300.0f},     {"Bend", around[4], 60.0f},
        {"Village", around[0] + around[1], 180.0f},
    };
    for (const Placement& p : placements) PlaceTile(p.design, p.position, p.yawDegrees);
    // PlaceTile does not go through the board's own placing step, so the slot is removed by hand.
    // It has to go at once, because SlotPlaces reads the children with no frame run in between.
    Object::DestroyImmediate(SlotAt(glm::vec3(0.0f))->gameObject()); // under the first tile
    for (const glm::vec3& free : {around[1], around[3], around[5]})
        Instantiate(spawner->HexIndicatorPrefab.Get(), Parents().indicators)->transform()->SetPosition(free);

    const std::vector<TileView> saved = TileViews();
    const std::vector<Place> savedSlots = SlotPlaces();
    ASSERT_EQ(saved.size(), std::size(placements));
    // Needed before comparing: if a tile were already sharing parts with its template, the flag
    // would be false on both sides and the views would still be equal.
    for (const TileView& tile : saved) ASSERT_TRUE(tile.allItsOwn) << "the board before saving is sound";
    // A Ref reads as false once its object is destroyed. The views alone could not tell an old
    // tile that was kept from a new one at the same place.
    const Ref<GameObject> oldTile = Parents().tiles->GetChild(0)->gameObject();
    PlayerData record;
    BoardStore::WriteInto(record, Parents().indicators);

    Restore(record);
    EXPECT_FALSE(oldTile) << "the old board is gone, not kept beside the restored one";
    EXPECT_EQ(TileViews(), saved);
    EXPECT_EQ(SlotPlaces(), savedSlots);

    Restore(record);
    EXPECT_EQ(TileViews(), saved) << "restoring again gives the same board, nothing twice";
    EXPECT_EQ(SlotPlaces(), savedSlots);
}

} // namespace
} // namespace BoardTest
