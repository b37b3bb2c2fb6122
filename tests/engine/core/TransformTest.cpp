/*
 * Checks the transform hierarchy of game objects: how local placement combines into world
 * placement, how parents and sibling order change, and how objects are found by path, name or tag.
 * The tests build small trees with GameObject::Create, change them through Transform and read the
 * result back from the other side, for example a child's world position after its parent moved.
 * The parameterised tests run one body over several ways of reparenting or leaving a parent.
 */
#include "CoreTestSupport.h"
#include "tests/RowName.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

using namespace Engine;

namespace {

class TransformTest : public EngineTest::WorldTest {};

// Compares each component within a tolerance, since turns go through float trigonometry and seldom
// give exact values.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(TransformTest, ChildWorldPlacementFollowsParent) {
    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->SetLocalPosition({1.0f, 0.0f, 2.0f});
    parent->transform()->SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    parent->transform()->SetLocalScale(glm::vec3(2.0f));
    GameObject* child = GameObject::Create("Child", parent->transform());
    // The offset (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0) and then added to the
    // parent's (1, 0, 2), which gives (3, 0, 2).
    child->transform()->SetLocalPosition({0.0f, 0.0f, 1.0f});
    // A quarter turn about y takes +z to +x; the scale doubles the offset.
    ExpectNear(child->transform()->position(), {3.0f, 0.0f, 2.0f});
    ExpectNear(child->transform()->lossyScale(), glm::vec3(2.0f));

    // The child's world position has already been read once, so this second read fails if a value
    // worked out earlier is kept after the parent moves. The turned offset (2, 0, 0) plus (0, 5,
    // 0) gives the new position.
    parent->transform()->SetLocalPosition({0.0f, 5.0f, 0.0f});
    ExpectNear(child->transform()->position(), {2.0f, 5.0f, 0.0f});
}

// The world matrix is kept without its bottom row: what comes back must still be the whole
// affine matrix, through a chain of turned, scaled and moved parents.
TEST_F(TransformTest, WorldMatrixComposesTheChainOfParents) {
    GameObject* root = GameObject::Create("Root");
    root->transform()->SetLocalPosition({1.0f, 2.0f, 3.0f});
    root->transform()->SetLocalEulerAngles({10.0f, 30.0f, 0.0f});
    GameObject* middle = GameObject::Create("Middle", root->transform());
    middle->transform()->SetLocalScale({2.0f, 1.0f, 0.5f});
    middle->transform()->SetLocalPosition({0.0f, 1.0f, 0.0f});
    GameObject* leaf = GameObject::Create("Leaf", middle->transform());
    leaf->transform()->SetLocalPosition({0.5f, 0.0f, -1.0f});
    leaf->transform()->SetLocalEulerAngles({0.0f, 0.0f, 45.0f});

    // Builds the reference matrix from the local values alone. The rightmost factor acts first, so
    // a point is scaled, then turned, then moved.
    auto localOf = [](const Transform* t) {
        return glm::translate(glm::mat4(1.0f), t->localPosition()) * glm::mat4_cast(t->localRotation()) *
               glm::scale(glm::mat4(1.0f), t->localScale());
    };
    // The root stands leftmost because its placement is applied last.
    const glm::mat4 expected = localOf(root->transform()) * localOf(middle->transform()) * localOf(leaf->transform());
    const glm::mat4 world = leaf->transform()->localToWorldMatrix();
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) EXPECT_NEAR(world[column][row], expected[column][row], 1e-5f) << column << "," << row;
    // glm indexes by column first, so element 3 of each column makes up the bottom row. It is
    // compared exactly because an affine matrix has precisely 0, 0, 0, 1 there.
    EXPECT_EQ(glm::vec4(world[0][3], world[1][3], world[2][3], world[3][3]), glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    const glm::vec3 point(0.25f, -2.0f, 4.0f);
    ExpectNear(leaf->transform()->TransformPoint(point), glm::vec3(expected * glm::vec4(point, 1.0f)));
    // The middle object's scale is uneven, so the inverse has to undo scale and turns in the right
    // order for the point to return.
    ExpectNear(leaf->transform()->InverseTransformPoint(leaf->transform()->TransformPoint(point)), point);
}

// Objects share one copy of each tag: retagging one object must leave the others as they were.
TEST_F(TransformTest, RetaggingOneObjectLeavesTheOthersTags) {
    GameObject* first = GameObject::Create("First");
    GameObject* second = GameObject::Create("Second");
    GameObject* plain = GameObject::Create("Plain");
    first->SetTag("Crate");
    second->SetTag("Crate");
    // At this moment both objects carry "Crate", so a change made to the shared copy itself would
    // also rename the second object's tag.
    first->SetTag("Barrel");
    EXPECT_EQ(first->tag(), "Barrel");
    EXPECT_EQ(second->tag(), "Crate");
    EXPECT_EQ(plain->tag(), "Untagged");
    EXPECT_TRUE(second->CompareTag("Crate"));
    // The search must return the second object alone, which shows that the first is no longer
    // found under its old tag.
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Crate"), std::vector<GameObject*>{second});
    EXPECT_EQ(GameObject::FindWithTag("Barrel"), first);
}

// One way of reparenting, with the world and local positions the item must have afterwards.
struct ReparentCase {
    bool worldPositionStays;
    glm::vec3 expectedWorld;
    glm::vec3 expectedLocal;
};

class SetParentTest : public TransformTest, public ::testing::WithParamInterface<ReparentCase> {};

TEST_P(SetParentTest, KeepsWorldOrLocalPlacementAsAsked) {
    GameObject* holder = GameObject::Create("Holder");
    holder->transform()->SetLocalPosition({10.0f, 0.0f, 0.0f});
    GameObject* item = GameObject::Create("Item");
    item->transform()->SetLocalPosition({1.0f, 2.0f, 3.0f});
    // The item starts without a parent, so its local and world positions are both (1, 2, 3) before
    // this call.
    item->transform()->SetParent(holder->transform(), GetParam().worldPositionStays);
    EXPECT_EQ(item->parent(), holder);
    ExpectNear(item->transform()->position(), GetParam().expectedWorld);
    ExpectNear(item->transform()->localPosition(), GetParam().expectedLocal);
}

// The holder sits at x = 10. Keeping the world position turns local x into 1 - 10 = -9, while
// keeping the local position moves world x to 10 + 1 = 11.
INSTANTIATE_TEST_SUITE_P(Both, SetParentTest,
                         ::testing::Values(ReparentCase{true, {1.0f, 2.0f, 3.0f}, {-9.0f, 2.0f, 3.0f}},
                                           ReparentCase{false, {11.0f, 2.0f, 3.0f}, {1.0f, 2.0f, 3.0f}}),
                         [](const auto& info) {
                             return std::string(info.param.worldPositionStays ? "WorldStays" : "LocalStays");
                         });

TEST_F(TransformTest, SetParentRefusesACycle) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B", a->transform());
    // The new parent is already a child of the object being moved, so accepting it would close a
    // loop with no root. The refusal must leave both existing links untouched.
    a->transform()->SetParent(b->transform());
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(b->parent(), a);
}

TEST_F(TransformTest, EulerAnglesReadBackNormalised) {
    struct Case {
        float turnDegrees;
        glm::vec3 expected;
    };
    for (const Case& c : {Case{120.0f, {0.0f, 120.0f, 0.0f}}, Case{-60.0f, {0.0f, 300.0f, 0.0f}},
                          Case{360.0f, {0.0f, 0.0f, 0.0f}}, Case{-120.0f, {0.0f, 240.0f, 0.0f}}}) {
        GameObject* object = GameObject::Create("Tile");
        object->transform()->SetEulerAngles({0.0f, c.turnDegrees, 0.0f});
        glm::vec3 euler = object->transform()->eulerAngles();
        // A turn of 360 may read back as a hair under 360, which is the same direction as 0 but
        // far from it as a number. Taking off a full turn makes 359.9999 about -0.0001, within the
        // tolerance.
        if (euler.y > 359.999f) euler.y -= 360.0f;
        ExpectNear(euler, c.expected, 1e-3f);
    }
}

TEST_F(TransformTest, FindByPathNameAndTag) {
    GameObject* root = GameObject::Create("GameRoot");
    GameObject* canvas = GameObject::Create("Canvas", root->transform());
    GameObject* layer = GameObject::Create("layer02", canvas->transform());
    layer->SetTag("Layer");
    GameObject* hidden = GameObject::Create("Hidden", canvas->transform());
    hidden->SetActive(false);

    // A path given to a transform starts at its children and leaves out its own name. The global
    // search below takes a full path from the root, or just a name.
    EXPECT_EQ(root->transform()->Find("Canvas/layer02"), layer->transform());
    EXPECT_EQ(root->transform()->Find("Canvas/Hidden"), hidden->transform()) << "child lookup sees inactive";
    EXPECT_EQ(root->transform()->Find("Canvas/Nope"), nullptr);
    EXPECT_EQ(GameObject::Find("GameRoot/Canvas/layer02"), layer);
    EXPECT_EQ(GameObject::Find("layer02"), layer);
    EXPECT_EQ(GameObject::Find("Hidden"), nullptr) << "global find sees only active objects";
    EXPECT_EQ(GameObject::FindWithTag("Layer"), layer);
    EXPECT_EQ(layer->Path(), "GameRoot/Canvas/layer02");
}

TEST_F(TransformTest, SiblingOrderCanBeChanged) {
    GameObject* parent = GameObject::Create("P");
    GameObject* a = GameObject::Create("a", parent->transform());
    GameObject* b = GameObject::Create("b", parent->transform());
    GameObject* c = GameObject::Create("c", parent->transform());
    // The order a, b, c becomes c, a, b here and c, b, a after the next call.
    c->transform()->SetAsFirstSibling();
    a->transform()->SetAsLastSibling();
    EXPECT_EQ(parent->transform()->GetChild(0), c->transform());
    EXPECT_EQ(parent->transform()->GetChild(1), b->transform());
    EXPECT_EQ(parent->transform()->GetChild(2), a->transform());
    EXPECT_EQ(a->transform()->GetSiblingIndex(), 2);
}

// A child leaving its parent, by moving away or by being destroyed, from any place among its
// siblings: the others keep their order and nothing else goes.
struct LeaveCase {
    const char* name;
    int leaving;
    bool destroyed;
};

class LeaveParentTest : public TransformTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveParentTest, TheOtherChildrenKeepTheirOrder) {
    GameObject* parent = GameObject::Create("P");
    GameObject* elsewhere = GameObject::Create("Elsewhere");
    std::vector<GameObject*> children;
    for (const char* name : {"a", "b", "c", "d"}) children.push_back(GameObject::Create(name, parent->transform()));
    // The pointer is picked before the tree changes. The vector then drops the same entry and
    // serves as the expected order of those that remain.
    GameObject* leaving = children[GetParam().leaving];
    // Destroys at once, so the child count below can be checked without running a frame.
    if (GetParam().destroyed) Object::DestroyImmediate(leaving);
    else leaving->transform()->SetParent(elsewhere->transform());
    children.erase(children.begin() + GetParam().leaving);

    ASSERT_EQ(parent->transform()->childCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(parent->transform()->GetChild(i), children[i]->transform()) << "child " << i;
    // Tells the two ways of leaving apart: a moved child turns up under its new parent, a
    // destroyed one under neither.
    EXPECT_EQ(elsewhere->transform()->childCount(), GetParam().destroyed ? 0 : 1);
}

// Covers the first, a middle and the last place for both ways, since removal at either end can go
// wrong where removal in the middle does not.
INSTANTIATE_TEST_SUITE_P(FromAnyPlace, LeaveParentTest,
                         ::testing::Values(LeaveCase{"FirstMovesAway", 0, false}, LeaveCase{"MiddleMovesAway", 1, false},
                                           LeaveCase{"LastMovesAway", 3, false}, LeaveCase{"FirstIsDestroyed", 0, true},
                                           LeaveCase{"MiddleIsDestroyed", 2, true}, LeaveCase{"LastIsDestroyed", 3, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
