/*
 * Drives boats, trains and clouds frame by frame and checks where they end up. The single-step
 * tests build a bare vehicle with MakeVehicle, lay waypoints with MakeWayPoint and repeat each
 * case for both kinds, while the river and track tests send the real templates onto placed tiles.
 * A vehicle casts a box ahead from its ray point, takes a waypoint it hits as its target and moves
 * towards it; with no target it turns on the spot. Looping tests destroy their objects at the end
 * of each pass, because the next pass builds at the same origin.
 */
#include "tests/game/entity/VehicleTestSupport.h"

#include "engine/core/Log.h"
#include "engine/render/ParticleEmitter.h"

#include <functional>

using namespace Engine;
using BoardTest::NeighbourOffset;

namespace VehicleTest {
namespace {

// Every frame of these tests lasts one fixed step (RunFrames).
const float kFrame = Time::fixedDeltaTime;

class VehicleStepTest : public VehicleFixture {};

// A boat or a train built by hand: at the origin facing +x, its cast starting `bow` ahead.
struct Kind {
    const char* name;
    // The layer that the vehicle's mask admits; a waypoint on another layer is no target for it.
    int wayPointLayer;
    // Adds the component and sets its mask, which has a different name in each class, then returns
    // the shared base so that the tests can treat both kinds alike.
    std::function<WaypointVehicle*(GameObject*)> add;
};
const Kind kKinds[] = {
    {"boat", BoardLayers::kRiverWayPoint,
     [](GameObject* object) {
         Boat* boat = object->AddComponent<Boat>();
         boat->whatIsRiverWayPoint.mask = LayerMask::OfLayer(BoardLayers::kRiverWayPoint);
         return static_cast<WaypointVehicle*>(boat);
     }},
    {"train", BoardLayers::kTrainWayPoint,
     [](GameObject* object) {
         Train* train = object->AddComponent<Train>();
         train->whatIsTrainWayPoint.mask = LayerMask::OfLayer(BoardLayers::kTrainWayPoint);
         return static_cast<WaypointVehicle*>(train);
     }},
};

WaypointVehicle* MakeVehicle(const Kind& kind, float bow, float halfSize, float speed, float rotateSpeed) {
    GameObject* object = GameObject::Create(kind.name);
    // A yaw of 90 turns local +z onto world +x, so a ray point at local z 0.05 lies at world x
    // 0.05.
    object->transform()->SetRotation(QuatFromEulerDegrees({0.0f, 90.0f, 0.0f}));
    GameObject* rayPoint = GameObject::Create("RayPoint", object->transform());
    rayPoint->transform()->SetLocalPosition({0.0f, 0.0f, bow});
    WaypointVehicle* vehicle = kind.add(object);
    vehicle->rayPoint = rayPoint;
    vehicle->boxhalfsize = glm::vec3(halfSize);
    vehicle->speed = speed;
    vehicle->rotateSpeed = rotateSpeed;
    return vehicle;
}

// The cast hits the sphere, not the object's position, so the radius brings the waypoint nearer:
// at x 0.15 with radius 0.03 its surface begins at 0.12.
GameObject* MakeWayPoint(const glm::vec3& position, int layer, float radius) {
    GameObject* point = GameObject::Create("WayPoint");
    point->SetLayer(layer);
    point->transform()->SetPosition(position);
    point->AddComponent<SphereCollider>(glm::vec3(0.0f), radius);
    return point;
}

TEST_F(VehicleStepTest, AWayPointJustAheadIsTargetedInTheFirstFrameAndApproached) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        WaypointVehicle* vehicle = MakeVehicle(kind, 0.05f, 0.02f, 0.3f, 5.0f);
        // 0.1 ahead of the bow, a little off to the side but inside the box.
        GameObject* point = MakeWayPoint({0.15f, 0.0f, 0.01f}, kind.wayPointLayer, 0.03f);
        RunFrames(1);
        EXPECT_TRUE(vehicle->haveTarget);
        EXPECT_EQ(vehicle->target.Get(), point);
        // The vehicle started at the origin, so its position is also its displacement: 0.3 a
        // second for 0.02 s makes 0.006.
        const glm::vec3 moved = vehicle->transform()->position();
        EXPECT_NEAR(glm::length(moved), 0.3f * kFrame, 1e-5f) << "one frame's worth of speed";
        EXPECT_GT(moved.x, 0.0f);
        EXPECT_GT(moved.z, 0.0f) << "it leans towards the waypoint";
        Object::DestroyImmediate(vehicle->gameObject());
        Object::DestroyImmediate(point);
    }
}

TEST_F(VehicleStepTest, WithNothingInReachItTurnsInPlaceAtRotateSpeedWithNoTilt) {
    struct Case {
        const char* name;
        glm::vec3 startDegrees;
        // Measured from the bow, not from the vehicle's origin.
        float wayPointAhead; // 0 for none
        bool otherLayer;
    };
    const Case cases[] = {
        {"level, nothing around", {0.0f, 90.0f, 0.0f}, 0.0f, false},
        {"tilted, turning past 360", {10.0f, 359.0f, 5.0f}, 0.0f, false},
        {"a waypoint beyond the cast", {0.0f, 90.0f, 0.0f}, 0.4f, false},
        {"a waypoint of the other kind", {0.0f, 90.0f, 0.0f}, 0.12f, true},
    };
    for (const Kind& kind : kKinds)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kind.name) + ": " + c.name);
            WaypointVehicle* vehicle = MakeVehicle(kind, 0.05f, 0.02f, 0.3f, 12.0f);
            // Replaces the level heading that MakeVehicle gave it.
            vehicle->transform()->SetRotation(QuatFromEulerDegrees(c.startDegrees));
            GameObject* point = nullptr;
            if (c.wayPointAhead > 0.0f) {
                const int layer = c.otherLayer ? (kind.wayPointLayer == BoardLayers::kRiverWayPoint
                                                      ? BoardLayers::kTrainWayPoint
                                                      : BoardLayers::kRiverWayPoint)
                                               : kind.wayPointLayer;
                // The heading is read after the case's rotation is set, so the waypoint lies
                // straight ahead; 0.4 puts its centre 0.45 from the origin.
                point =
                    MakeWayPoint(vehicle->transform()->forward() * (0.05f + c.wayPointAhead), layer, 0.03f);
            }
            RunFrames(30);
            EXPECT_FALSE(vehicle->haveTarget);
            EXPECT_TRUE(vehicle->isRotateSelf);
            EXPECT_NEAR(glm::length(vehicle->transform()->position()), 0.0f, 1e-6f) << "it stays on the spot";
            const glm::vec3 angles = vehicle->transform()->eulerAngles();
            // Thirty frames of 0.02 s at 12 degrees a second turn it by 7.2 degrees, so a start at
            // 359 reaches 366.2, which is compared as 6.2.
            EXPECT_NEAR(angles.y, NormalizeDegrees(c.startDegrees.y + 30.0f * 12.0f * kFrame), 1e-3f);
            // A tilt just below zero reads as almost 360, so the distance to the nearer end is
            // taken: 359.9995 counts as 0.0005.
            EXPECT_NEAR(std::min(angles.x, 360.0f - angles.x), 0.0f, 1e-3f);
            EXPECT_NEAR(std::min(angles.z, 360.0f - angles.z), 0.0f, 1e-3f);
            Object::DestroyImmediate(vehicle->gameObject());
            if (point) Object::DestroyImmediate(point);
        }
}

TEST_F(VehicleStepTest, ComingWithinATenthOfTheTargetDropsItInThatFrame) {
    struct Case {
        const char* name;
        float ahead;
        bool dropped;
    };
    // One frame moves 0.01 (speed 0.5 for 0.02 s): from 0.105 that ends at 0.095, from 0.125 at 0.115.
    const Case cases[] = {{"ends the frame at 0.095", 0.105f, true},
                          {"ends the frame at 0.115", 0.125f, false}};
    for (const Kind& kind : kKinds)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kind.name) + ": " + c.name);
            // With the bow at 0 the ray point and the vehicle's origin coincide, so the distance
            // left is the same from either.
            WaypointVehicle* vehicle = MakeVehicle(kind, 0.0f, 0.01f, 0.5f, 5.0f);
            GameObject* point = MakeWayPoint({c.ahead, 0.0f, 0.0f}, kind.wayPointLayer, 0.01f);
            RunFrames(1);
            // Both cases move the full 0.01. The distance has to be judged after the move: before
            // it, even the nearer waypoint is 0.105 away, which is more than a tenth.
            EXPECT_NEAR(vehicle->transform()->position().x, 0.01f, 1e-5f);
            EXPECT_EQ(vehicle->haveTarget, !c.dropped);
            EXPECT_EQ(vehicle->target.Get(), c.dropped ? nullptr : point);
            Object::DestroyImmediate(vehicle->gameObject());
            Object::DestroyImmediate(point);
        }
}

TEST_F(VehicleStepTest, VehiclesWithSettingsThatMakeNoSenseStayStill) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        // Made before the vehicle so that no early message is missed, and anew for each kind so
        // that the boat's error cannot stand in for the train's.
        ScopedLogCapture log;
        // Infinity is greater than zero, so a plain check for positive values would let it pass.
        WaypointVehicle* vehicle =
            MakeVehicle(kind, 0.05f, 0.02f, std::numeric_limits<float>::infinity(), 5.0f);
        // This waypoint is within reach, so standing still must come from the rejected speed and
        // not from the lack of a target.
        GameObject* point = MakeWayPoint({0.15f, 0.0f, 0.0f}, kind.wayPointLayer, 0.03f);
        RunFrames(3);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "must be positive numbers"));
        EXPECT_EQ(vehicle->transform()->position(), glm::vec3(0.0f));
        Object::DestroyImmediate(vehicle->gameObject());
        Object::DestroyImmediate(point);
    }
}

// A river of five tiles: a straight, a bend, a sharp turn and two straights, each joined to the
// next by a river side.
class RiverOfFiveTest : public VehicleFixture {
protected:
    // The base goes first because it loads the catalogue that Place searches. Each tile is left by
    // side i and the next entered by side i + 3, counted round six: out by 0 and in by 3, out by 1
    // and in by 4, out by 5 and in by 2.
    void SetUp() override {
        VehicleFixture::SetUp();
        glm::vec3 at(0.0f);
        tiles.push_back(Place("RiverStraight", at, 0)); // sides 0 and 3
        at += NeighbourOffset(0);
        tiles.push_back(Place("RiverBend", at, 1)); // sides 1 and 3
        at += NeighbourOffset(1);
        tiles.push_back(Place("RiverSharp", at, 4)); // sides 4 and 5
        at += NeighbourOffset(5);
        tiles.push_back(Place("RiverStraight", at, 2)); // sides 2 and 5
        at += NeighbourOffset(5);
        tiles.push_back(Place("RiverStraight", at, 2));
    }
    // In order along the river, so tiles[0] is where the boats are sent and tiles[3] is the fourth
    // tile.
    std::vector<HexTile*> tiles;
};

TEST_F(RiverOfFiveTest, ABoatSailsAcrossThreeJoinedTilesWithoutTurningInPlace) {
    Boat* boat = Send<Boat>("prefabs/board/Boat", tiles[0]);
    const Transform* start = tiles[0]->gameObject()->GetComponent<RiverWay>()->StartPoint()->transform();
    EXPECT_NEAR(glm::distance(boat->transform()->position(), start->position()), 0.0f, 1e-6f)
        << "on the first waypoint";
    // The quaternion 1, 0, 0, 0 is no rotation. A quaternion and its negative describe the same
    // rotation, so the dot product may be 1 or -1 and its absolute value is compared.
    EXPECT_NEAR(std::abs(glm::dot(boat->transform()->rotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f))), 1.0f,
                1e-6f)
        << "facing as made";
    // Its first waypoint lies on the border with the bend; turned that way it sails on.
    Face(boat->transform(), NeighbourOffset(0));
    const glm::vec3 fourth = tiles[3]->transform()->position();
    // Arriving means coming within 0.2 of the fourth tile's centre; after 30 seconds the drive
    // gives up and arrived stays false.
    const DriveLog run = Drive(
        *boat, [&](const glm::vec3& at) { return glm::distance(at, fourth) < 0.2f; }, 30.0f);
    EXPECT_TRUE(run.arrived) << "it reached the fourth tile through the bend and the sharp turn";
    // A boat that loses its target even for one frame turns without moving, and Drive counts that
    // frame.
    EXPECT_EQ(run.framesInPlace, 0);
    EXPECT_LT(std::abs(boat->transform()->position().y - start->position().y), 1e-4f)
        << "it stays on the water";
}

TEST_F(RiverOfFiveTest, ClearingTheBoardLeavesTheBoatTurningInPlace) {
    Boat* boat = Send<Boat>("prefabs/board/Boat", tiles[0]);
    Face(boat->transform(), NeighbourOffset(0));
    RunFor(1.0f);
    // Without a target at this point the rest would pass for a boat that had never set off.
    ASSERT_TRUE(boat->haveTarget) << "under way";
    for (HexTile* tile : tiles)
        Object::Destroy(tile->gameObject());
    // The tiles must be gone and the boat must have lost its target before its resting position
    // and yaw are read.
    RunFrames(2);
    const glm::vec3 stopped = boat->transform()->position();
    const float yaw = boat->transform()->eulerAngles().y;
    RunFrames(60);
    ASSERT_TRUE(boat->gameObject()->IsLive()) << "nothing destroys a boat";
    EXPECT_FALSE(boat->haveTarget);
    EXPECT_EQ(boat->transform()->position(), stopped);
    // The yaw may pass 360 on the way, so the difference is normalised: from 350 to 10 it is -340,
    // which becomes 20. Sixty frames are 1.2 s of turning.
    EXPECT_NEAR(NormalizeDegrees(boat->transform()->eulerAngles().y - yaw),
                60.0f * boat->rotateSpeed * kFrame, 1e-2f);
}

TEST_F(RiverOfFiveTest, ATileWithoutWaypointsSendsNoBoat) {
    ScopedLogCapture log;
    // Five tiles out through side 3, away from the river that leaves by side 0, so it overlaps
    // none of the other tiles.
    HexTile* plain = Place("Meadow", 5.0f * NeighbourOffset(3));
    Boat* boat = Send<Boat>("prefabs/board/Boat", plain);
    // The reference turns false once the object is gone. It is taken before the frame runs because
    // the plain boat pointer must not be used afterwards.
    const Ref<GameObject> made = boat->gameObject();
    RunFrames(1);
    EXPECT_FALSE(made) << "removed";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no starting waypoint"));
}

TEST_F(VehicleStepTest, ATrainStartsOnItsTrackAndLeavesSmokeBehind) {
    HexTile* track = Place("RailStraight", glm::vec3(0.0f), 1); // sides 1 and 4
    Train* train = Send<Train>("prefabs/board/Train", track);
    ASSERT_TRUE(train->fx);
    EXPECT_TRUE(train->fx->isPlaying());
    const Transform* start = track->gameObject()->GetComponent<TrainWay>()->startPoint->transform();
    EXPECT_NEAR(glm::distance(train->transform()->position(), start->position()), 0.0f, 1e-6f);
    // The track joins sides 1 and 4, so the direction opposite side 1 points along it towards side
    // 4.
    Face(train->transform(), -NeighbourOffset(1));
    // Read after the turn, which can carry the chimney to another spot.
    const glm::vec3 chimneyAtStart = train->fx->transform()->position();
    RunFor(1.0f);
    EXPECT_GT(train->fx->AliveCount(), 1);
    // The oldest puff rose where the train was and stayed there while the train moved on.
    float highest = -1.0f;
    glm::vec3 oldest(0.0f);
    // The puffs are children of the emitter, and inactive ones are skipped. Since puffs rise, the
    // highest is taken as the oldest.
    for (int i = 0; i < train->fx->transform()->childCount(); ++i) {
        const Transform* puff = train->fx->transform()->GetChild(i);
        if (puff->gameObject()->activeSelf() && puff->position().y > highest) {
            highest = puff->position().y;
            oldest = puff->position();
        }
    }
    EXPECT_GT(highest, chimneyAtStart.y + 0.05f);
    // Height is left out because the puff has risen. A drift below 0.02 while the train covers
    // more than 0.2 shows that smoke is not dragged along.
    EXPECT_LT(glm::distance(glm::vec2(oldest.x, oldest.z), glm::vec2(chimneyAtStart.x, chimneyAtStart.z)),
              0.02f);
    EXPECT_GT(glm::distance(train->transform()->position(), start->position()), 0.2f);
}

TEST_F(VehicleStepTest, ACloudWithBothSpeedsOneTurnsADegreeAndMovesAUnitEachSecond) {
    // At yaw 0 the right axis lies along world x; the start at 90 shows that the cloud follows its
    // own axis instead.
    for (float startYaw : {0.0f, 90.0f}) {
        SCOPED_TRACE(startYaw);
        GameObject* object = GameObject::Create("Cloud");
        object->transform()->SetPosition({0.0f, 5.0f, 0.0f});
        object->transform()->SetRotation(QuatFromEulerDegrees({0.0f, startYaw, 0.0f}));
        Cloud* cloud = object->AddComponent<Cloud>();
        // The expected figures hold only for speeds of 1, so a changed default stops the test
        // here.
        ASSERT_EQ(cloud->rotationSpeed, 1.0f);
        ASSERT_EQ(cloud->translationSpeed, 1.0f);
        // Kept from before the run, as the axis turns with the cloud.
        const glm::vec3 right = object->transform()->right();
        RunFor(1.0f);
        EXPECT_NEAR(object->transform()->eulerAngles().y, startYaw + 1.0f, 1e-3f);
        const glm::vec3 moved = object->transform()->position() - glm::vec3(0.0f, 5.0f, 0.0f);
        EXPECT_NEAR(glm::length(moved), 1.0f, 1e-3f) << "a unit of arc, nearly a unit of chord";
        // The path bends by one degree, so the chord lies about half a degree off the starting
        // axis; the cosine of that is 0.99996, just above the limit.
        EXPECT_GT(glm::dot(glm::normalize(moved), right), 0.9999f) << "along its right axis";
        Object::DestroyImmediate(object);
    }
}

} // namespace
} // namespace VehicleTest
