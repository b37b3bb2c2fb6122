/*
 * Checks that overlap queries follow changes to colliders at once: moves, new parents, scale,
 * shape values, enabling, layers, scenes and destruction. SetUp places a sphere at the origin and
 * queries it, so whatever the engine keeps between queries is already filled when a test changes
 * something. The tests then probe the old and the new place, mostly through At. Only the deferred
 * destroy needs a frame step before its effect shows.
 */
#include "PhysicsTestSupport.h"
#include "engine/physics/Physics.h"

using namespace Engine;
using namespace PhysicsTest;

namespace {

// The small radius makes this nearly a point test. Callers compare the whole returned list, so an
// extra or repeated collider fails as well as a missing one.
std::vector<Collider*> At(const glm::vec3& point) {
    return Physics::OverlapSphere(point, 0.1f);
}

// Every change below comes after a first query, so a stale grid would still show the old state.
class QueryVisibility : public PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        sphere = MakeSphere({0, 0, 0}, 0.5f);
        // A fatal failure here keeps the test body from running, so each test can rely on the
        // sphere having been found once.
        ASSERT_EQ(At({0, 0, 0}), std::vector<Collider*>{sphere});
    }
    SphereCollider* sphere = nullptr;
};

TEST_F(QueryVisibility, MovedObjectIsFoundOnlyAtItsNewPlace) {
    sphere->transform()->SetLocalPosition({30, 0, 0});
    EXPECT_TRUE(At({0, 0, 0}).empty());
    EXPECT_EQ(At({30, 0, 0}), std::vector<Collider*>{sphere});
    sphere->transform()->Translate({0, 0, -7});
    EXPECT_EQ(At({30, 0, -7}), std::vector<Collider*>{sphere});
}

TEST_F(QueryVisibility, ChildColliderFollowsItsParentAndReparenting) {
    GameObject* board = GameObject::Create("Board");
    sphere->transform()->SetParent(board->transform(), false);
    board->transform()->SetLocalPosition({0, 0, 20});
    EXPECT_EQ(At({0, 0, 20}), std::vector<Collider*>{sphere});

    board->transform()->SetLocalScale(glm::vec3(4.0f)); // radius 2 now
    // Only the new scale brings this point inside: it lies 1.9 from the centre, while the unscaled
    // sphere ends at 0.5.
    EXPECT_EQ(At({0, 1.9f, 20}), std::vector<Collider*>{sphere});

    GameObject* holder = GameObject::Create("Holder");
    holder->transform()->SetLocalPosition({-9, 0, 0});
    sphere->transform()->SetParent(holder->transform(), false); // keeps local (0, 0, 0)
    EXPECT_TRUE(At({0, 0, 20}).empty());
    EXPECT_EQ(At({-9, 0, 0}), std::vector<Collider*>{sphere});
}

TEST_F(QueryVisibility, ShapeValueChangesShowAtOnce) {
    sphere->SetRadius(3.0f);
    EXPECT_EQ(At({2.9f, 0, 0}), std::vector<Collider*>{sphere});
    sphere->SetCenter({10, 0, 0});
    // Radius 3 about x = 10 spans 7 to 13, so the origin is free again and 12.9 is inside.
    EXPECT_TRUE(At({0, 0, 0}).empty());
    EXPECT_EQ(At({12.9f, 0, 0}), std::vector<Collider*>{sphere});

    BoxCollider* box = MakeBox({0, 0, -10}, glm::vec3(1.0f));
    ASSERT_EQ(At({0, 0, -10}), std::vector<Collider*>{box});
    box->SetSize({1, 1, 9});
    // Depth 9 about z = -10 reaches from -14.5 to -5.5, so -6 is inside. At the old depth of 1 the
    // box ended at -9.5.
    EXPECT_EQ(At({0, 0, -6}), std::vector<Collider*>{box});
    box->SetCenter({5, 0, 0});
    EXPECT_EQ(At({5, 0, -6}), std::vector<Collider*>{box});
}

TEST_F(QueryVisibility, InactiveOrDisabledCollidersAreIgnoredUntilBack) {
    GameObject* object = sphere->gameObject();
    sphere->SetEnabled(false);
    EXPECT_TRUE(At({0, 0, 0}).empty());
    object->transform()->SetLocalPosition({5, 0, 0}); // moves while out of sight
    sphere->SetEnabled(true);
    EXPECT_EQ(At({5, 0, 0}), std::vector<Collider*>{sphere});

    object->SetActive(false);
    EXPECT_TRUE(At({5, 0, 0}).empty());
    object->SetActive(true);
    EXPECT_EQ(At({5, 0, 0}), std::vector<Collider*>{sphere});

    GameObject* parent = GameObject::Create("Parent");
    object->transform()->SetParent(parent->transform());
    // The sphere's own object stays switched on; the inactive parent alone must hide it.
    parent->SetActive(false);
    EXPECT_TRUE(At({5, 0, 0}).empty());
    parent->SetActive(true);
    EXPECT_EQ(At({5, 0, 0}), std::vector<Collider*>{sphere});
}

TEST_F(QueryVisibility, CollidersOutsideALiveSceneAreIgnored) {
    GameObject* stored = GameObject::CreateInScene("Template", World::TemplateStore());
    // Occupies the same place as the fixture's sphere, so a stored template that leaked into
    // queries would show up as a second entry.
    stored->AddComponent<SphereCollider>(glm::vec3(0.0f), 0.5f);
    EXPECT_EQ(At({0, 0, 0}), std::vector<Collider*>{sphere});

    // The sphere is neither disabled nor moved to another layer here; leaving the live scene is
    // enough to hide it.
    sphere->transform()->SetParent(stored->transform());
    EXPECT_TRUE(At({0, 0, 0}).empty());
}

TEST_F(QueryVisibility, LayerChangeShowsAtOnce) {
    sphere->gameObject()->SetLayer(7);
    // Layer 0 is the one the sphere was found on during SetUp, so the filter must go by the
    // present layer, not by one remembered from then.
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 0.1f, LayerMask::OfLayer(0)).empty());
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 0.1f, LayerMask::OfLayer(7)), std::vector<Collider*>{sphere});
}

TEST_F(QueryVisibility, DestroyedCollidersAreGone) {
    SphereCollider* deferred = MakeSphere({3, 0, 0}, 0.5f);
    SphereCollider* immediate = MakeSphere({6, 0, 0}, 0.5f);
    GameObject* parent = GameObject::Create("Parent");
    sphere->transform()->SetParent(parent->transform());

    Object::Destroy(deferred->gameObject());
    EXPECT_EQ(At({3, 0, 0}).size(), 1u); // until the end of the frame
    EngineTest::StepFrame();
    EXPECT_TRUE(At({3, 0, 0}).empty());

    Object::DestroyImmediate(immediate); // the component alone
    EXPECT_TRUE(At({6, 0, 0}).empty());

    Object::DestroyImmediate(parent); // takes the child along
    EXPECT_TRUE(At({0, 0, 0}).empty());

    // Freed slots are reused without ghosts of their old owners.
    SphereCollider* fresh = MakeSphere({9, 0, 0}, 0.5f);
    // The wide probe spans x from -5.5 to 14.5 and so covers the places of all three destroyed
    // spheres (0, 3 and 6) as well as the new one at 9. A leftover entry would appear in the list.
    EXPECT_EQ(Physics::OverlapSphere({4.5f, 0, 0}, 10.0f), std::vector<Collider*>{fresh});
}

} // namespace
