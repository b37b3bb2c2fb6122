#include "PhysicsTestSupport.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"

#include <cmath>

using namespace Engine;
using namespace PhysicsTest;

namespace {

class BoxCastTest : public PhysicsFixture {};

const glm::vec3 kForward(0, 0, 1);
const glm::vec3 kHalfUnit(0.5f);
const glm::quat kIdentity(1, 0, 0, 0);

struct BoxCastCase {
    const char* name;
    ShapeSpec shape;
    glm::vec3 castEulerDegrees;
    bool hits;
    float distance;
    glm::vec3 normal;
};

class BoxCastShapes : public PhysicsFixture, public ::testing::WithParamInterface<BoxCastCase> {};

// A unit box swept from the origin along +z.
TEST_P(BoxCastShapes, StopsAtTheFirstTouch) {
    Collider* collider = GetParam().shape.Build();
    RaycastHit hit;
    const glm::quat orientation = glm::quat(glm::radians(GetParam().castEulerDegrees));
    const bool hits = Physics::BoxCast({0, 0, 0}, kHalfUnit, kForward, hit, orientation);
    ASSERT_EQ(hits, GetParam().hits);
    if (!hits) return;
    EXPECT_EQ(hit.collider, collider);
    EXPECT_NEAR(hit.distance, GetParam().distance, 1e-3f);
    ExpectNear(hit.normal, GetParam().normal, 1e-3f);
}

const float kRootHalf = std::sqrt(0.5f);
const glm::vec3 kStraight(0.0f);

INSTANTIATE_TEST_SUITE_P(
    Table, BoxCastShapes,
    // clang-format off
    ::testing::Values(
        BoxCastCase{"SphereAhead", SphereAt({0, 0, 5}, 0.5f), kStraight, true, 4.0f, {0, 0, -1}},
        BoxCastCase{"BoxAhead", BoxAt({0, 0, 5}, glm::vec3(1)), kStraight, true, 4.0f, {0, 0, -1}},
        // Inside the bounds of the path grown by its radius, yet beyond the rounded corner: missed.
        BoxCastCase{"SpherePastCorner", SphereAt({0.9f, 0.9f, 5}, 0.5f), kStraight, false, 0, {}},
        // Met by the box's front corner, 0.424 off in x and y, so 0.265 short of its centre in z.
        BoxCastCase{"SphereOnCorner", SphereAt({0.8f, 0.8f, 5}, 0.5f), kStraight, true, 4.23542f, {-0.6f, -0.6f, -0.52915f}},
        // Turned 45 degrees about z, the cast box's side edge at x = 0.707 meets the sphere.
        BoxCastCase{"SphereReachedByTurnedBox", SphereAt({1.1f, 0, 5}, 0.5f), {0, 0, 45}, true, 4.19075f, {-0.78579f, 0, -0.61850f}},
        BoxCastCase{"SphereMissedByStraightBox", SphereAt({1.1f, 0, 5}, 0.5f), kStraight, false, 0, {}},
        // A box turned 45 degrees about y meets the cast face with its front edge.
        BoxCastCase{"TurnedBoxEdgeOn", BoxAt({0, 0, 5}, glm::vec3(1)).Turned({0, 45, 0}), kStraight, true, 4.5f - kRootHalf, {0, 0, -1}},
        BoxCastCase{"BoxBesidePath", BoxAt({1.05f, 0, 5}, glm::vec3(1)), kStraight, false, 0, {}},
        BoxCastCase{"ScaledBoxAhead", BoxAt({0, 0, 8}, glm::vec3(1)).Scaled({1, 1, 6}), kStraight, true, 4.5f, {0, 0, -1}}),
    // clang-format on
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoxCastTest, BoxStartingOverlappingPassesThroughToTheNextShape) {
    MakeBox({0, 0, 0.6f}, glm::vec3(1));
    MakeSphere({0, 0.7f, 0}, 0.5f);
    Collider* ahead = MakeSphere({0, 0, 6}, 0.5f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::BoxCast({0, 0, 0}, kHalfUnit, kForward, hit));
    EXPECT_EQ(hit.collider, ahead);
    EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
    ExpectNear(hit.point, {0, 0, 5.5f}, 1e-3f);
}

TEST_F(BoxCastTest, BoxCastRespectsMaxDistanceAndMask) {
    Collider* near = MakeSphere({0, 0, 5}, 0.5f, 2);
    Collider* far = MakeBox({0, 0, 12}, glm::vec3(1), glm::vec3(0), 3);
    RaycastHit hit;
    EXPECT_FALSE(Physics::BoxCast({0, 0, 0}, kHalfUnit, kForward, hit, kIdentity, 3.9f));
    ASSERT_TRUE(Physics::BoxCast({0, 0, 0}, kHalfUnit, kForward, hit, kIdentity, 4.1f));
    EXPECT_EQ(hit.collider, near);
    ASSERT_TRUE(Physics::BoxCast({0, 0, 0}, kHalfUnit, kForward, hit, kIdentity, Physics::kInfinity,
                                 LayerMask::OfLayer(3)));
    EXPECT_EQ(hit.collider, far);
    EXPECT_NEAR(hit.distance, 11.0f, 1e-3f);
    ExpectNear(hit.point, {0, 0, 11.5f}, 1e-3f);
}

TEST_F(BoxCastTest, WideBoxFindsShapesAcrossManyCells) {
    // A 20-wide flat box swept down the z axis sees a tile far to its side.
    MakeSphere({-9.2f, 0, 30}, 0.5f);
    Collider* side = MakeSphere({9.2f, 0, 25}, 0.5f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::BoxCast({0, 0, 0}, {10, 0.5f, 0.5f}, kForward, hit));
    EXPECT_EQ(hit.collider, side);
    EXPECT_NEAR(hit.distance, 24.0f, 1e-3f);
}

TEST_F(BoxCastTest, BoxCastWithoutDirectionIsReported) {
    MakeSphere({0, 0, 5}, 0.5f);
    ScopedLogCapture log;
    RaycastHit hit;
    EXPECT_FALSE(Physics::BoxCast({0, 0, 0}, kHalfUnit, glm::vec3(0), hit));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "direction has no length"));
}

} // namespace
