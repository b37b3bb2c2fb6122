#include "PhysicsTestSupport.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"

using namespace Engine;
using namespace PhysicsTest;

namespace {

class OverlapSphereTest : public PhysicsFixture {};

GameObject* Placed(const glm::vec3& position, const glm::vec3& eulerDegrees, const glm::vec3& scale) {
    GameObject* object = GameObject::Create("Shape");
    object->transform()->SetLocalPosition(position);
    object->transform()->SetLocalEulerAngles(eulerDegrees);
    object->transform()->SetLocalScale(scale);
    return object;
}

const glm::vec3 kOrigin(0.0f);

struct OverlapCase {
    const char* name;
    ShapeSpec shape;
    glm::vec3 queryCentre;
    float queryRadius;
    bool overlaps;
};

class OverlapSphereShapes : public PhysicsFixture, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(OverlapSphereShapes, FindsTheShapeExactlyWhenItTouchesTheQuery) {
    Collider* collider = GetParam().shape.Build();
    const auto found = Physics::OverlapSphere(GetParam().queryCentre, GetParam().queryRadius);
    if (GetParam().overlaps)
        EXPECT_EQ(found, std::vector<Collider*>{collider});
    else
        EXPECT_TRUE(found.empty());
}

// Each pair sits just inside and just outside the shape's true surface.
INSTANTIATE_TEST_SUITE_P(
    Table, OverlapSphereShapes,
    // clang-format off
    ::testing::Values(
        OverlapCase{"SphereNear", SphereAt(kOrigin, 0.5f), {1.45f, 0, 0}, 1.0f, true},
        OverlapCase{"SphereFar", SphereAt(kOrigin, 0.5f), {1.55f, 0, 0}, 1.0f, false},
        // Centre offset and radius both scale: world centre (2, 0, 0), radius 1.
        OverlapCase{"ScaledOffsetSphereNear", SphereAt(kOrigin, 0.5f).Centred({1, 0, 0}).Scaled(glm::vec3(2)), {3.9f, 0, 0}, 1.0f, true},
        OverlapCase{"ScaledOffsetSphereFar", SphereAt(kOrigin, 0.5f).Centred({1, 0, 0}).Scaled(glm::vec3(2)), {4.1f, 0, 0}, 1.0f, false},
        // Uneven scale: the largest component sets the radius, in every direction.
        OverlapCase{"UnevenScaleSphereSideways", SphereAt(kOrigin, 0.5f).Scaled({1, 3, 1}), {2.4f, 0, 0}, 1.0f, true},
        OverlapCase{"UnevenScaleSphereFar", SphereAt(kOrigin, 0.5f).Scaled({1, 3, 1}), {2.6f, 0, 0}, 1.0f, false},
        OverlapCase{"BoxLongSide", BoxAt(kOrigin, {2, 1, 1}), {1.9f, 0, 0}, 1.0f, true},
        OverlapCase{"BoxShortSide", BoxAt(kOrigin, {2, 1, 1}), {0, 1.6f, 0}, 1.0f, false},
        // Beyond an edge the distance counts, not the bounds: both queries overlap the corner's bounds.
        OverlapCase{"BoxNearEdge", BoxAt(kOrigin, {1, 1, 1}), {1.2f, 1.2f, 0}, 1.0f, true},
        OverlapCase{"BoxPastEdge", BoxAt(kOrigin, {1, 1, 1}), {1.3f, 1.3f, 0}, 1.0f, false},
        // A quarter turn about y lays the long side along z.
        OverlapCase{"TurnedBoxAlongZ", BoxAt(kOrigin, {2, 1, 1}).Turned({0, 90, 0}), {0, 0, 1.9f}, 1.0f, true},
        OverlapCase{"TurnedBoxAlongX", BoxAt(kOrigin, {2, 1, 1}).Turned({0, 90, 0}), {1.6f, 0, 0}, 1.0f, false},
        // Turned 45 degrees, a corner points along x at 0.707 and a face looks along (1, 0, 1).
        OverlapCase{"DiagonalBoxCorner", BoxAt(kOrigin, {1, 1, 1}).Turned({0, 45, 0}), {1.2f, 0, 0}, 0.55f, true},
        OverlapCase{"DiagonalBoxBesideCorner", BoxAt(kOrigin, {1, 1, 1}).Turned({0, 45, 0}), {1.0f, 0, 1.0f}, 0.6f, false},
        // Scale stretches the box along its own (turned) x axis.
        OverlapCase{"TurnedScaledBoxStretched", BoxAt(kOrigin, {1, 1, 1}).Turned({0, 90, 0}).Scaled({3, 1, 1}), {0, 0, 2.4f}, 1.0f, true},
        OverlapCase{"TurnedScaledBoxNarrow", BoxAt(kOrigin, {1, 1, 1}).Turned({0, 90, 0}).Scaled({3, 1, 1}), {1.6f, 0, 0}, 1.0f, false}),
    // clang-format on
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OverlapSphereTest, OverlapBoxFollowsParentRotationAndScale) {
    GameObject* parent = Placed({10, 0, 0}, {0, 90, 0}, {2, 2, 2});
    GameObject* child = GameObject::Create("Child", parent->transform());
    child->transform()->SetLocalPosition({0, 0, 1}); // world (12, 0, 0) after the turn and the scale
    auto* box = child->AddComponent<BoxCollider>(glm::vec3(0.0f), glm::vec3(2, 1, 1));
    // The box's long local x now runs along world -z and is 4 long; it is 2 wide in world x.
    EXPECT_EQ(Physics::OverlapSphere({12, 0, 2.9f}, 1.0f), std::vector<Collider*>{box});
    EXPECT_TRUE(Physics::OverlapSphere({14.1f, 0, 0}, 1.0f).empty());
    EXPECT_EQ(Physics::OverlapSphere({13.9f, 0, 0}, 1.0f), std::vector<Collider*>{box});
}

TEST_F(OverlapSphereTest, OverlapResultsAreOrderedByInstanceId) {
    std::vector<Collider*> made;
    for (int i = 0; i < 5; ++i)
        made.push_back(MakeSphere({0.1f * static_cast<float>(4 - i), 0, 0}, 0.5f));
    // Move the first one out and back so it lands behind the others in its cells.
    made[0]->transform()->SetLocalPosition({50, 0, 0});
    EXPECT_EQ(Physics::OverlapSphere({50, 0, 0}, 0.1f), std::vector<Collider*>{made[0]});
    made[0]->transform()->SetLocalPosition({0.4f, 0, 0});
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.0f), made);
}

TEST_F(OverlapSphereTest, OverlapSphereTakesOnlyLayersInTheMask) {
    Layers::Define(8, "HexTile");
    Layers::Define(9, "TileSide");
    Collider* tile = MakeSphere({0, 0, 0}, 0.5f, 8);
    Collider* side = MakeSphere({0.2f, 0, 0}, 0.5f, 9);
    Collider* plain = MakeSphere({0.4f, 0, 0}, 0.5f, 0);
    const glm::vec3 here(0.2f, 0, 0);
    EXPECT_EQ(Physics::OverlapSphere(here, 1.0f, LayerMask::GetMask({"HexTile"})),
              std::vector<Collider*>{tile});
    EXPECT_EQ(Physics::OverlapSphere(here, 1.0f, LayerMask::GetMask({"TileSide", "Default"})),
              (std::vector<Collider*>{side, plain}));
    EXPECT_EQ(Physics::OverlapSphere(here, 1.0f), (std::vector<Collider*>{tile, side, plain}));
    EXPECT_TRUE(Physics::OverlapSphere(here, 1.0f, LayerMask::Nothing()).empty());
}

TEST_F(OverlapSphereTest, NegativeSizesAreReportedAndTakenAsZero) {
    ScopedLogCapture log;
    SphereCollider* sphere = MakeSphere({0, 0, 0}, -2.0f);
    BoxCollider* box = MakeBox({10, 0, 0}, {-4, 1, 1});
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_EQ(sphere->radius(), 0.0f);
    EXPECT_EQ(box->size(), glm::vec3(0, 1, 1));
    // Both shrink to what is left: a point, and a flat box.
    EXPECT_EQ(Physics::OverlapSphere({0.05f, 0, 0}, 0.1f), std::vector<Collider*>{sphere});
    EXPECT_TRUE(Physics::OverlapSphere({1.5f, 0, 0}, 1.4f).empty());
    EXPECT_TRUE(Physics::OverlapSphere({10.2f, 0, 0}, 0.1f).empty());
    EXPECT_EQ(Physics::OverlapSphere({10.05f, 0, 0}, 0.1f), std::vector<Collider*>{box});
}

} // namespace
