#include "tests/game/entity/VehicleTestSupport.h"

#include "src/Scripts/Look/TileLayout.h"

using namespace Engine;
using BoardTest::NeighbourOffset;

namespace VehicleTest {
namespace {

class WayPointPathsTest : public VehicleFixture {};

struct Carrier {
    TileType category;
    SideType carried;
    const char* straight;
    const char* vehicleTemplate;
    const char* wayName; // the tile's child holding the waypoints
};

// Every river and railway design, entered from each of its carried sides at 30, 50 and 60
// frames a second: a vehicle coming in along a straight neighbour finds waypoint after waypoint
// across both borders and leaves the tile by another carried side without once turning on the
// spot.
TEST_F(WayPointPathsTest, EveryDesignIsCrossedFromEverySideWithoutTurningInPlace) {
    const Carrier carriers[] = {
        {TileType::Hex_River, SideType::River, "RiverStraight", "prefabs/board/Boat", "RiverWay"},
        {TileType::Hex_RailWay, SideType::Railway, "RailStraight", "prefabs/board/Train", "TrainWay"}};
    int crossings = 0;
    for (const Carrier& carrier : carriers) {
        for (const auto& design : catalogue->allHexPrefabList) {
            if (design->tileType != carrier.category) continue;
            std::vector<int> sides;
            for (int i = 0; i < 6; ++i)
                if (design->tileDataBag[static_cast<size_t>(i)].data.sideType == carrier.carried)
                    sides.push_back(i);
            for (int entry : sides)
                for (float frameSeconds : {1.0f / 30.0f, 1.0f / 50.0f, 1.0f / 60.0f}) {
                    SCOPED_TRACE(design->gameObject()->name() + " entered from side " +
                                 std::to_string(entry) + " at " +
                                 std::to_string(static_cast<int>(std::lround(1.0f / frameSeconds))) +
                                 " frames a second");
                    std::vector<GameObject*> made{
                        Place(design->gameObject()->name(), glm::vec3(0.0f))->gameObject()};
                    // A straight neighbour on every carried side, its track lined up with that side.
                    for (int side : sides)
                        made.push_back(Place(carrier.straight, NeighbourOffset(side), side)->gameObject());
                    made.push_back(Instantiate(AssetDatabase::LoadPrefab(carrier.vehicleTemplate)));
                    auto* vehicle = made.back()->GetComponent<WaypointVehicle>();
                    ASSERT_TRUE(vehicle);
                    // On the entry neighbour's far edge, at the height of its waypoints, facing in.
                    const float height = made[0]->transform()->Find(carrier.wayName)->localPosition().y;
                    vehicle->transform()->SetPosition(NeighbourOffset(entry) * 1.5f +
                                                      glm::vec3(0.0f, height, 0.0f));
                    Face(vehicle->transform(), -NeighbourOffset(entry));

                    // Through the centre of the tile, then out onto a neighbour.
                    bool passedCentre = false;
                    const DriveLog run = Drive(
                        *vehicle,
                        [&](const glm::vec3& at) {
                            passedCentre = passedCentre || FlatDistance(at) < 0.3f;
                            return passedCentre && FlatDistance(at) > 1.1f;
                        },
                        30.0f, frameSeconds);
                    EXPECT_TRUE(run.arrived);
                    EXPECT_EQ(run.framesInPlace, 0);
                    for (GameObject* object : made)
                        Object::DestroyImmediate(object);
                    ++crossings;
                }
        }
    }
    EXPECT_GT(crossings, 0);
}

// A waypoint off the drawn water or track would send boats over fields: every one lies in the
// hub at the centre or within a channel's half width of a carried side's centre line.
TEST_F(WayPointPathsTest, EveryWayPointLiesOnTheDrawnWaterOrTrack) {
    for (const auto& design : catalogue->allHexPrefabList) {
        if (design->tileType == TileType::Hex_Base) continue;
        const SideType carried =
            design->tileType == TileType::Hex_River ? SideType::River : SideType::Railway;
        std::vector<int> sides;
        for (int i = 0; i < 6; ++i)
            if (design->tileDataBag[static_cast<size_t>(i)].data.sideType == carried) sides.push_back(i);
        const Transform* way =
            design->transform()->Find(carried == SideType::River ? "RiverWay" : "TrainWay");
        ASSERT_TRUE(way) << design->gameObject()->name();
        int points = 0;
        for (int b = 0; b < way->childCount(); ++b)
            for (int p = 0; p < way->GetChild(b)->childCount(); ++p, ++points) {
                const glm::vec3 at = way->GetChild(b)->GetChild(p)->localPosition();
                bool onIt = glm::length(at) <= Look::kHubEdgeDistance;
                for (int side : sides) {
                    const float along = std::clamp(glm::dot(at, NeighbourOffset(side)), 0.0f, 0.5f);
                    onIt =
                        onIt || glm::distance(at, NeighbourOffset(side) * along) <= Look::kChannelHalfWidth;
                }
                EXPECT_TRUE(onIt) << design->gameObject()->name() << " branch " << b << " point " << p;
            }
        EXPECT_GT(points, 0) << design->gameObject()->name();
    }
}

} // namespace
} // namespace VehicleTest
