/*
 * Checks how anchors, pivot, position and size turn into a rectangle, first inside one parent and
 * then as screen corners through nested parents. A table of layouts runs through one parameterized
 * test, which compares the computed rectangle, the child's own rectangle and the Transform
 * position. The remaining tests put boxes on an unscaled 1080 x 1920 canvas and read
 * GetWorldCorners after changing fields, scale or rotation. Those reads need no explicit layout
 * call, because the query brings pending changes up to date itself.
 */
#include "UiTestSupport.h"
#include "tests/RowName.h"

#include <glm/gtc/quaternion.hpp>

using namespace Engine;
using namespace UiTest;

namespace {

struct LayoutCase {
    // Serves as the test's name and as the message on failure.
    const char* what;
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    // As x, y, width and height, where x and y are the lower left corner. For the right half row
    // the anchors span x 0..200 and y -150..150, so the pivot lands at 0 + 0.25 * 200 + 4 = 54 and
    // -150 + 0.75 * 300 - 6 = 69. Taking off the pivot's share of the size, 50 and 225, gives 4
    // and -156.
    UiRect expectedInParent; // relative to the parent's pivot
};

// The parent is 400 x 300 with its pivot in the middle: it spans x -200..200, y -150..150.
const LayoutCase kLayoutCases[] = {
    {"pinned at the centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10.0f, 20.0f}, {100.0f, 50.0f},
     {-40.0f, -5.0f, 100.0f, 50.0f}},
    {"stretched over the parent", {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f},
     {-200.0f, -150.0f, 400.0f, 300.0f}},
    {"stretched with a 10/20 inset", {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {-20.0f, -40.0f},
     {-190.0f, -130.0f, 380.0f, 260.0f}},
    {"top-right corner, pivot on the corner", {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, {-10.0f, -10.0f},
     {50.0f, 50.0f}, {140.0f, 90.0f, 50.0f, 50.0f}},
    {"bottom-left corner, pivot on the corner", {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {5.0f, 5.0f},
     {30.0f, 40.0f}, {-195.0f, -145.0f, 30.0f, 40.0f}},
    {"top bar stretched across", {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {0.0f, 80.0f},
     {-200.0f, 70.0f, 400.0f, 80.0f}},
    {"centre anchor, bottom-left pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {100.0f, 100.0f},
     {0.0f, 0.0f, 100.0f, 100.0f}},
    {"right half, pivot off centre", {0.5f, 0.0f}, {1.0f, 1.0f}, {0.25f, 0.75f}, {4.0f, -6.0f}, {0.0f, 0.0f},
     {4.0f, -156.0f, 200.0f, 300.0f}},
};

class RectTransformLayoutTest : public UiFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(RectTransformLayoutTest, PlacesTheRectangleInItsParent) {
    const LayoutCase& layout = GetParam();
    auto* parent = GameObject::Create("Parent")->AddComponent<RectTransform>();
    // With no parent above it, this size is used as it stands.
    parent->sizeDelta = {400.0f, 300.0f};
    auto* child = MakeRect("Child", parent->gameObject(), layout.anchoredPosition, layout.sizeDelta);
    child->anchorMin = layout.anchorMin;
    child->anchorMax = layout.anchorMax;
    child->pivot = layout.pivot;
    // Carries the fields into the Transform. They were assigned directly, and the local position
    // is read below.
    child->ApplyLayout();

    // Size is the anchor span plus sizeDelta: in the inset row 400 - 20 = 380 and 300 - 40 = 260.
    // A negative sizeDelta therefore shrinks a stretched rectangle, by half on each side when the
    // pivot is central.
    const UiRect inParent = LayoutInParent(*child, parent->rect());
    EXPECT_EQ(inParent, layout.expectedInParent) << layout.what;
    // Its own rectangle is the same size, placed around its pivot.
    const UiRect own = child->rect();
    EXPECT_FLOAT_EQ(own.width, layout.expectedInParent.width) << layout.what;
    EXPECT_FLOAT_EQ(own.height, layout.expectedInParent.height) << layout.what;
    // The origin of its own rectangle is the pivot, so a pivot of 0.25 on a width of 200 starts it
    // at -50.
    EXPECT_FLOAT_EQ(own.x, -layout.pivot.x * own.width) << layout.what;
    EXPECT_FLOAT_EQ(own.y, -layout.pivot.y * own.height) << layout.what;
    // The Transform carries the pivot's place.
    const glm::vec2 pivotAt = layout.expectedInParent.min() + layout.pivot * layout.expectedInParent.size();
    // The local position is where the pivot lands in the parent, not the centre or a corner. In
    // the right half row it is 54, 69.
    EXPECT_FLOAT_EQ(child->transform()->localPosition().x, pivotAt.x) << layout.what;
    EXPECT_FLOAT_EQ(child->transform()->localPosition().y, pivotAt.y) << layout.what;
}

INSTANTIATE_TEST_SUITE_P(Anchors, RectTransformLayoutTest, ::testing::ValuesIn(kLayoutCases),
                         [](const auto& info) { return TestRows::RowName(info.param.what); });

TEST_F(UiFixture, NestedRectanglesFollowTheirParentsIntoScreenCorners) {
    MakeCanvas(); // 1080 x 1920 screen pixels, no scaler
    auto* canvasObject = GameObject::Find("Canvas");
    // A panel stretched over the top half, then a 100 x 100 box in its top-right corner.
    auto* panel = MakeRect("Panel", canvasObject, {0.0f, 0.0f}, {0.0f, 0.0f});
    // The panel covers y 960..1920 at full width.
    panel->anchorMin = {0.0f, 0.5f};
    panel->anchorMax = {1.0f, 1.0f};
    auto* box = MakeRect("Box", panel->gameObject(), {-20.0f, -30.0f}, {100.0f, 100.0f});
    // Anchors and pivot share the top right corner, so that corner ends up at 1080 - 20 = 1060 and
    // 1920 - 30 = 1890.
    box->anchorMin = box->anchorMax = box->pivot = {1.0f, 1.0f};

    const auto corners = box->GetWorldCorners();
    EXPECT_NEAR(corners[0].x, 960.0f, 1e-3f); // bottom-left
    EXPECT_NEAR(corners[0].y, 1790.0f, 1e-3f);
    EXPECT_NEAR(corners[2].x, 1060.0f, 1e-3f); // top-right
    EXPECT_NEAR(corners[2].y, 1890.0f, 1e-3f);

    // The parent changing size moves the child with its corner.
    panel->anchorMin = {0.0f, 0.0f};
    // Now stretched over the whole canvas but 200 narrower and 100 shorter, the panel keeps its
    // centre at 540, 960. Its right edge is 980 and its top 1870, and the box keeps its offset
    // from there.
    panel->SetSizeDelta({-200.0f, -100.0f});
    const auto moved = box->GetWorldCorners();
    EXPECT_NEAR(moved[2].x, 980.0f - 20.0f, 1e-3f);
    EXPECT_NEAR(moved[2].y, 1870.0f - 30.0f, 1e-3f);
}

TEST_F(UiFixture, ScaleAndRotationComeFromTheTransformAroundThePivot) {
    MakeCanvas();
    auto* box = MakeRect("Box", GameObject::Find("Canvas"), {0.0f, 0.0f}, {100.0f, 40.0f});
    box->transform()->SetLocalScale({2.0f, 2.0f, 1.0f});
    auto corners = box->GetWorldCorners();
    // The pivot is the centre, so doubling grows both sides equally: half the width goes from 50
    // to 100 and half the height from 20 to 40.
    EXPECT_NEAR(corners[0].x, 540.0f - 100.0f, 1e-3f);
    EXPECT_NEAR(corners[2].y, 960.0f + 40.0f, 1e-3f);

    // Back to scale 1 first, or the turned box would measure 80 x 200.
    box->transform()->SetLocalScale(glm::vec3(1.0f));
    box->transform()->SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 0.0f, 1.0f)));
    corners = box->GetWorldCorners();
    // Turned a quarter: the box now stands 40 wide and 100 tall about the same pivot.
    const float width = std::abs(corners[2].x - corners[0].x);
    // Corners keep their index as the box turns: corner 0 is now at the lower right and corner 2
    // at the upper left. The x difference is negative, hence the absolute values.
    const float height = std::abs(corners[2].y - corners[0].y);
    EXPECT_NEAR(width, 40.0f, 1e-3f);
    EXPECT_NEAR(height, 100.0f, 1e-3f);
}

TEST_F(UiFixture, FieldsSetDirectlyAreLaidOutBeforeWorldQueries) {
    MakeCanvas();
    auto* box = MakeRect("Box", GameObject::Find("Canvas"), {0.0f, 0.0f}, {10.0f, 10.0f});
    box->anchoredPosition = {100.0f, -200.0f}; // as a prefab load or an animation would
    const auto corners = box->GetWorldCorners();
    // The box is 10 wide around a central pivot, so its lower left corner is 5 less than the new
    // position on both axes: 100 - 5 = 95 and -200 - 5 = -205.
    EXPECT_NEAR(corners[0].x, 540.0f + 95.0f, 1e-3f);
    EXPECT_NEAR(corners[0].y, 960.0f - 205.0f, 1e-3f);
}

} // namespace
