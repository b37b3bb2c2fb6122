/*
 * Checks raycasts against spheres and boxes: the distance, point and normal of a hit, which
 * collider wins, and when there is no hit. RaycastShapes runs one test body over a table, building
 * each row's shape in a fresh world and comparing the hit with the row's numbers. The RaycastTest
 * cases arrange their own colliders to probe order, limits, masks, ties and extreme distances.
 * Several share a ray along x from -5, which meets a sphere of radius 0.5 at the origin after 4.5.
 */
#include "PhysicsTestSupport.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"

using namespace Engine;
using namespace PhysicsTest;

namespace {

class RaycastTest : public PhysicsFixture {};

const Ray kAlongX{{-5, 0, 0}, {1, 0, 0}};

// One row of the table. The distance is in world units from the ray's origin, and the normal
// points out of the surface in world space.
struct RayCase {
    const char* name;
    ShapeSpec shape;
    Ray ray;
    float distance;
    glm::vec3 normal;
};

class RaycastShapes : public PhysicsFixture, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RaycastShapes, HitsTheSurfaceWithItsNormal) {
    Collider* collider = GetParam().shape.Build();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(GetParam().ray, hit));
    EXPECT_EQ(hit.collider, collider);
    EXPECT_NEAR(hit.distance, GetParam().distance, 1e-4f);
    // The expected point is derived from the ray and the distance, so the rows need not carry it.
    ExpectNear(hit.point, GetParam().ray.GetPoint(GetParam().distance));
    ExpectNear(hit.normal, GetParam().normal);
}

// The 45 degree rows follow from a half edge of 0.5 and a half diagonal of 0.70711. Beside the
// edge, at x = -0.2, the face stands at z = -(0.70711 - 0.2) = -0.50711, so a ray from z = -5
// travels 4.49289. Straight at the face, the origin lies 10.1 * 0.70711 = 7.14178 from the centre
// along the normal, and taking off 0.5 leaves 6.64178. Row names become test names, so they must
// be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, RaycastShapes,
    // clang-format off
    ::testing::Values(
        RayCase{"SphereHeadOn", SphereAt({0, 0, 0}, 0.5f), kAlongX, 4.5f, {-1, 0, 0}},
        // Off centre by 0.3: enters at x = -0.4.
        RayCase{"SphereOffCentre", SphereAt({0, 0.3f, 0}, 0.5f), kAlongX, 4.6f, {-0.8f, -0.6f, 0}},
        RayCase{"BoxFace", BoxAt({0, 0, 5}, glm::vec3(2)), Ray{{0, 0, 0}, {0, 0, 1}}, 4.0f, {0, 0, -1}},
        RayCase{"BoxFromBelow", BoxAt({0, 3, 0}, glm::vec3(2)), Ray{{0.5f, 0, 0.5f}, {0, 1, 0}}, 2.0f, {0, -1, 0}},
        // Turned 45 degrees about y, the box shows the ray a slanted face beside its front edge.
        RayCase{"TurnedBoxBesideEdge", BoxAt({0, 0, 0}, glm::vec3(1)).Turned({0, 45, 0}), Ray{{-0.2f, 0, -5}, {0, 0, 1}}, 4.49289f, {-0.70711f, 0, -0.70711f}},
        RayCase{"TurnedBoxFace", BoxAt({0, 0, 0}, glm::vec3(1)).Turned({0, 45, 0}), Ray{{-5, 0, -5.1f}, {0.70711f, 0, 0.70711f}}, 6.64178f, {-0.70711f, 0, -0.70711f}},
        // Scaled boxes: the hit comes at the stretched face.
        RayCase{"ScaledBoxFace", BoxAt({0, 0, 5}, glm::vec3(1)).Scaled({1, 1, 4}), Ray{{0, 0, 0}, {0, 0, 1}}, 3.0f, {0, 0, -1}},
        RayCase{"ScaledOffsetSphere", SphereAt({0, 0, 0}, 0.5f).Centred({0, 1, 0}).Scaled(glm::vec3(2)), Ray{{0, 10, 0}, {0, -1, 0}}, 7.0f, {0, 1, 0}}),
    // clang-format on
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RaycastTest, RaycastReportsTheNearestOfARow) {
    std::vector<Collider*> row;
    // Built from the far end, so the nearest sphere is created last and creation order cannot pass
    // for distance order.
    for (int i = 4; i >= 0; --i)
        row.push_back(MakeSphere({3.0f * static_cast<float>(i), 0, 0}, 0.5f));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(kAlongX, hit));
    EXPECT_EQ(hit.collider, row.back());

    const auto all = Physics::RaycastAll(kAlongX);
    ASSERT_EQ(all.size(), row.size());
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].collider, row[row.size() - 1 - i]);
        // The spheres stand 3 apart, so the hits come at 4.5, 7.5, 10.5, 13.5 and 16.5.
        EXPECT_NEAR(all[i].distance, 4.5f + 3.0f * static_cast<float>(i), 1e-4f);
    }
}

TEST_F(RaycastTest, RayStartingInsideAShapePassesThroughIt) {
    MakeSphere({0, 0, 0}, 2.0f);
    BoxCollider* box = MakeBox({0, 0, 0}, glm::vec3(3));
    Collider* beyond = MakeSphere({6, 0, 0}, 0.5f);
    // Starts inside both the sphere of radius 2 and the box, whose half edge is 1.5. The next
    // surface from outside is at x = 5.5, a distance of 5.
    const Ray fromInside{{0.5f, 0, 0}, {1, 0, 0}};
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(fromInside, hit));
    EXPECT_EQ(hit.collider, beyond);
    EXPECT_NEAR(hit.distance, 5.0f, 1e-4f);
    EXPECT_EQ(Physics::RaycastAll(fromInside).size(), 1u);

    box->transform()->SetLocalPosition({-4, 0, 0}); // the ray now starts outside it, pointing away
    // The box now spans x from -5.5 to -2.5. The ray starts inside the sphere, leaves it without a
    // hit and meets the box.
    EXPECT_TRUE(Physics::Raycast({{-1.0f, 0, 0}, {-1, 0, 0}}, hit));
    EXPECT_EQ(hit.collider, box);
}

TEST_F(RaycastTest, RaycastRespectsMaxDistanceAndMask) {
    Collider* near = MakeSphere({0, 0, 0}, 0.5f, 3);
    Collider* far = MakeSphere({10, 0, 0}, 0.5f, 4);
    RaycastHit hit;
    // The surface is 4.5 away: a limit of 4.4 stops short, while a limit of exactly 4.5 still
    // counts as a hit.
    EXPECT_FALSE(Physics::Raycast(kAlongX, hit, 4.4f));
    EXPECT_TRUE(Physics::Raycast(kAlongX, hit, 4.5f));
    EXPECT_EQ(hit.collider, near);

    ASSERT_TRUE(Physics::Raycast(kAlongX, hit, Physics::kInfinity, ~LayerMask::OfLayer(3).value));
    EXPECT_EQ(hit.collider, far);
    // The far sphere begins at x = 9.5, which is 14.5 from the ray's origin, so a limit of 14 does
    // not reach it.
    EXPECT_FALSE(Physics::Raycast(kAlongX, hit, 14.0f, LayerMask::OfLayer(4)));
    EXPECT_TRUE(Physics::RaycastAll(kAlongX, Physics::kInfinity, LayerMask::OfLayer(5)).empty());
}

TEST_F(RaycastTest, EqualDistancesGoToTheLowerInstanceId) {
    Collider* first = MakeSphere({0, 0, 0}, 0.5f);
    Collider* second = MakeSphere({0, 0, 0}, 0.5f);
    // Out and back: the first now stands behind the second in its cells.
    first->transform()->SetLocalPosition({0, 40, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(kAlongX, hit));
    ASSERT_EQ(hit.collider, second);
    // Back in the same place, both spheres give the same distance, so only the tie rule can
    // decide. The order must come from the ids and not from which collider was last put in place.
    first->transform()->SetLocalPosition({0, 0, 0});

    ASSERT_TRUE(Physics::Raycast(kAlongX, hit));
    EXPECT_EQ(hit.collider, first);
    const auto all = Physics::RaycastAll(kAlongX);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider, first);
    EXPECT_EQ(all[1].collider, second);
}

TEST_F(RaycastTest, RaysReachFarAndHugeColliders) {
    // A floor far larger than a grid cell, and a tile a long way off.
    BoxCollider* floor = MakeBox({0, -1, 0}, {4000, 1, 4000});
    Collider* distant = MakeSphere({900, 0, 0}, 0.5f);
    RaycastHit hit;
    // The sphere's top at y = 0.5 is met after 4.5, ahead of the floor's top at y = -0.5, which
    // would take 5.5.
    ASSERT_TRUE(Physics::Raycast({{900, 5, 0}, {0, -1, 0}}, hit));
    EXPECT_EQ(hit.collider, distant);
    ASSERT_TRUE(Physics::Raycast({{1500, 5, 1500}, {0, -1, 0}}, hit));
    EXPECT_EQ(hit.collider, floor);
    EXPECT_NEAR(hit.distance, 5.5f, 1e-4f);
    ASSERT_TRUE(Physics::Raycast({{0, 0, 0}, {1, 0, 0}}, hit));
    EXPECT_EQ(hit.collider, distant);
    // Neighbouring float values near 1e9 are 64 apart, so only the collider is checked here and
    // not the distance.
    ASSERT_TRUE(Physics::Raycast({{1e9f, 0, 0}, {-1, 0, 0}}, hit)); // from very far off
    EXPECT_EQ(hit.collider, distant);
    EXPECT_EQ(Physics::OverlapSphere({-1900, -1, 1900}, 0.1f), std::vector<Collider*>{floor});
    EXPECT_FALSE(Physics::Raycast({{0, 5, 0}, {0, 1, 0}}, hit));
}

TEST_F(RaycastTest, RayWithoutDirectionIsReportedAndHitsNothing) {
    MakeSphere({0, 0, 0}, 0.5f);
    // Has to exist before the cast, or the warning would go by unseen.
    ScopedLogCapture log;
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({{-5, 0, 0}, {0, 0, 0}}, hit));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "direction has no length"));
    // Directions need not be unit length: distances are still in world units.
    ASSERT_TRUE(Physics::Raycast({{-5, 0, 0}, {3, 0, 0}}, hit));
    // If distances were counted in multiples of the direction, a length of 3 would give 1.5 here.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
}

} // namespace
