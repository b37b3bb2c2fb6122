#include "PhysicsTestSupport.h"
#include "engine/physics/ColliderRegistry.h"
#include "engine/physics/Physics.h"

#include <algorithm>

using namespace Engine;
using namespace PhysicsTest;

// Colliders filed in several grid cells, or many to a cell, must each be found exactly once.
// Cells are 2 units wide and centred on even coordinates: their borders lie on odd ones.
namespace {

static_assert(ColliderRegistry::kCellSizeUnits == 2.0f, "the cases below place shapes on cell borders");

// A far row of tiles: with more colliders filed than a query covers cells, the query reads
// its cells rather than every collider.
void FillGridFarAway() {
    for (int i = 0; i < 100; ++i)
        MakeSphere({static_cast<float>(i), 0, -60}, 0.5f);
}

struct CellCase {
    const char* name;
    ShapeSpec shape;
    glm::vec3 queryCentre;
    float queryRadius;
    bool overlaps;
};

class ColliderAcrossCells : public PhysicsFixture, public ::testing::WithParamInterface<CellCase> {};

TEST_P(ColliderAcrossCells, IsFoundOnceFromEveryCellItCovers) {
    FillGridFarAway();
    Collider* collider = GetParam().shape.Build();
    const auto found = Physics::OverlapSphere(GetParam().queryCentre, GetParam().queryRadius);
    if (GetParam().overlaps)
        EXPECT_EQ(found, std::vector<Collider*>{collider});
    else
        EXPECT_TRUE(found.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, ColliderAcrossCells,
    // clang-format off
    ::testing::Values(
        // Centred on the border between cells 0 and 1 along x.
        CellCase{"OnBorderFromLowSide", SphereAt({1, 0, 0}, 0.5f), {0.4f, 0, 0}, 0.2f, true},
        CellCase{"OnBorderFromHighSide", SphereAt({1, 0, 0}, 0.5f), {1.6f, 0, 0}, 0.2f, true},
        CellCase{"OnBorderFromBothSides", SphereAt({1, 0, 0}, 0.5f), {1, 0, 0}, 3.0f, true},
        // On the corner of eight cells, queried from the highest of them and across all.
        CellCase{"OnCornerFromOneCell", SphereAt({1, 1, 1}, 0.5f), {1.3f, 1.3f, 1.3f}, 0.1f, true},
        CellCase{"OnCornerFromAllCells", SphereAt({1, 1, 1}, 0.5f), {1, 1, 1}, 0.1f, true},
        // Below zero, on the corner of four cells that lie in four different blocks of cells.
        CellCase{"BelowZeroFromOneSide", SphereAt({-1, 0, -1}, 0.5f), {-1.3f, 0, -0.7f}, 0.1f, true},
        CellCase{"BelowZeroFromAllSides", SphereAt({-1, 0, -1}, 0.5f), {-1, 0, -1}, 0.1f, true},
        CellCase{"BelowZeroBeside", SphereAt({-1, 0, -1}, 0.5f), {-2.7f, 0, -1}, 0.1f, false},
        CellCase{"FarBelowZeroAcrossBlocks", SphereAt({-201, 0, -7}, 0.5f), {-200.8f, 0, -7.2f}, 0.5f, true},
        // Bounds ending exactly on a border, touched by a query that lies only beyond it.
        CellCase{"EndsOnBorderTouched", SphereAt({0.75f, 0, 0}, 0.25f), {2, 0, 0}, 1.0f, true},
        CellCase{"EndsOnBorderMissed", SphereAt({0.75f, 0, 0}, 0.25f), {2.01f, 0, 0}, 1.0f, false},
        // 4 x 4 x 4 cells, the most an entry takes on the grid; queried inside and across its rim.
        CellCase{"LargeSphereInside", SphereAt({0, 0, 0}, 3.0f), {-2.5f, 0, 0}, 0.1f, true},
        CellCase{"LargeSphereAcrossRim", SphereAt({0, 0, 0}, 3.0f), {0, 3.5f, 0}, 1.0f, true},
        CellCase{"LargeSphereBeyondCorner", SphereAt({0, 0, 0}, 3.0f), {2.5f, 2.5f, 2.5f}, 0.5f, false},
        // A turned box over many cells: tested against the box, not the sphere the grid keeps around it.
        CellCase{"LargeTurnedBoxInside", BoxAt({0, 0, 0}, {7, 1, 1}).Turned({0, 45, 0}), {2.4f, 0, -2.4f}, 0.1f, true},
        CellCase{"LargeTurnedBoxBeside", BoxAt({0, 0, 0}, {7, 1, 1}).Turned({0, 45, 0}), {2.4f, 0, 2.4f}, 0.1f, false}),
    // clang-format on
    [](const ::testing::TestParamInfo<CellCase>& info) { return std::string(info.param.name); });

class GridCellsTest : public PhysicsFixture {};

TEST_F(GridCellsTest, RayThroughALargeColliderReportsItOnce) {
    // Its cells lie along several steps of the ray's walk through the grid.
    FillGridFarAway();
    BoxCollider* slab = MakeBox({0, 0, 0}, {7, 0.5f, 7});
    Collider* beyond = MakeSphere({0, 0, 6}, 0.5f);
    const auto diagonal = Physics::RaycastAll({{-5, 0.1f, -5}, glm::normalize(glm::vec3(1, 0, 1))});
    ASSERT_EQ(diagonal.size(), 1u);
    EXPECT_EQ(diagonal[0].collider, slab);

    const auto along = Physics::RaycastAll({{0, 0, -9}, {0, 0, 1}});
    ASSERT_EQ(along.size(), 2u);
    EXPECT_EQ(along[0].collider, slab);
    EXPECT_EQ(along[1].collider, beyond);
}

// More spheres in one cell than a bucket holds, taken out from the front, the middle and the
// end of the cell's records, by destruction and by moving away; then new ones fill the gaps.
TEST_F(GridCellsTest, CrowdedCellKeepsEveryOtherColliderAsSomeLeave) {
    std::vector<Collider*> crowd;
    for (int i = 0; i < 45; ++i)
        crowd.push_back(MakeSphere({0.02f * static_cast<float>(i), 0, 0}, 0.1f));
    auto expectFound = [](std::vector<Collider*> expected) {
        std::sort(expected.begin(), expected.end(),
                  [](Collider* a, Collider* b) { return a->GetInstanceId() < b->GetInstanceId(); });
        EXPECT_EQ(Physics::OverlapSphere({0.45f, 0, 0}, 0.6f), expected);
    };
    expectFound(crowd);

    std::vector<Collider*> staying;
    for (size_t i = 0; i < crowd.size(); ++i) {
        if (i == 0 || i == 20 || i == 21 || i == 44)
            Object::DestroyImmediate(crowd[i]->gameObject());
        else if (i == 7 || i == 30)
            crowd[i]->transform()->SetLocalPosition({40, 0, 0});
        else
            staying.push_back(crowd[i]);
    }
    expectFound(staying);
    EXPECT_EQ(Physics::OverlapSphere({40, 0, 0}, 0.2f).size(), 2u);

    for (int i = 0; i < 8; ++i)
        staying.push_back(MakeSphere({0.1f * static_cast<float>(i), 0, 0}, 0.1f));
    expectFound(staying);
}

} // namespace
