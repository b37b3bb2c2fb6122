/*
 * Compares the grid-backed physics queries with a plain loop over every collider on a large,
 * changing hex board. The fixture builds the scene and keeps each collider in a list; a test runs
 * a query, works out the same answer from that list with the single-shape functions, and compares
 * the two. Between rounds some colliders move, change layer or are switched on or off, so the grid
 * must keep up with changes as well as with the first build. A smaller test checks the hex spacing
 * itself.
 */
#include "HexBoard.h"
#include "PhysicsTestSupport.h"
#include "engine/physics/Physics.h"
#include "engine/physics/ShapeQueries.h"

#include <algorithm>
#include <optional>
#include <random>

using namespace Engine;
using namespace PhysicsTest;

namespace {

class HexBoardQueryTest : public PhysicsFixture {};

TEST_F(HexBoardQueryTest, TileTouchesExactlyItsSixNeighbours) {
    const auto tiles = BuildHexBoard(49); // 7 by 7
    // Row 3, column 3 is the middle of the block, so none of its six neighbours is cut off by the
    // edge.
    const glm::vec3 centre = tiles[3 * 7 + 3]->transform()->position();
    // Neighbours lie 1 apart and the two radii sum to 1.01, so they touch; the next ring starts at
    // about 1.73 and stays out. The seventh result is the tile itself.
    const auto found = Physics::OverlapSphere(centre, kTileRadius + 0.01f);
    ASSERT_EQ(found.size(), 7u);
    for (Collider* collider : found)
        EXPECT_LE(glm::distance(collider->transform()->position(), centre), 1.0f + 1e-4f);
}

// The grid must give exactly what testing every collider would give, as the board changes.
class BoardAgainstEveryCollider : public PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        for (GameObject* tile : BuildHexBoard(1200))
            colliders.push_back(tile->GetComponent<Collider>());
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        for (int i = 0; i < 40; ++i) {
            // Sides run from 0.2 to 6.2 across and 0.2 to 2.2 in height, so boxes range from a
            // fraction of a cell to several cells.
            const glm::vec3 size(0.2f + 6.0f * unit(random), 0.2f + 2.0f * unit(random),
                                 0.2f + 6.0f * unit(random));
            colliders.push_back(
                MakeBox(RandomPoint(), size, {90.0f * unit(random), 360.0f * unit(random), 0}, i % 3));
        }
        // Its top lies at y = -2.5, just under the lowest random point.
        colliders.push_back(MakeBox({10, -3, 10}, {300, 1, 300})); // larger than the grid takes
        for (int i = 0; i < 40; ++i) // a crowd in one cell: more than one bucket holds
            colliders.push_back(MakeSphere({20.0f + 0.01f * static_cast<float>(i), 0.0f, 20.0f}, 0.2f));
    }

    glm::vec3 RandomPoint() {
        // The board spans about 0 to 34.5 in x and 0 to 29.4 in z, so some points fall outside it.
        std::uniform_real_distribution<float> across(-5.0f, 40.0f);
        std::uniform_real_distribution<float> height(-2.0f, 2.0f);
        return {across(random), height(random), across(random)};
    }
    glm::vec3 RandomDirection() {
        // Normalising three independent normal values favours no direction; uniform values in a
        // cube would crowd towards its corners.
        std::normal_distribution<float> normal;
        return glm::normalize(glm::vec3(normal(random), normal(random), normal(random)));
    }

    // Moves some, switches some off or on again and puts some on another layer.
    void MoveSomeColliders() {
        // Picks may repeat, so a collider can be switched off and on again within one call.
        std::uniform_int_distribution<size_t> pick(0, colliders.size() - 1);
        for (int i = 0; i < 60; ++i)
            colliders[pick(random)]->transform()->SetLocalPosition(RandomPoint());
        for (int i = 0; i < 30; ++i) {
            Collider* collider = colliders[pick(random)];
            if (i % 3 == 0) collider->gameObject()->SetLayer(static_cast<int>(random() % 3));
            else if (i % 3 == 1) collider->SetEnabled(!collider->enabled());
            else collider->gameObject()->SetActive(!collider->gameObject()->activeSelf());
        }
    }

    // The loop's own version of the filter a query applies: disabled colliders, inactive objects
    // and layers outside the mask do not count.
    bool Visible(const Collider* collider, LayerMask mask) const {
        return collider->isActiveAndEnabled() && mask.Contains(collider->gameObject()->layer());
    }

    // The nearest contact among all colliders, by (distance, instance id).
    template <class Cast>
    std::optional<std::pair<float, Collider*>> NearestOfAll(float maxDistance, LayerMask mask,
                                                            Cast&& cast) const {
        std::optional<std::pair<float, Collider*>> best;
        for (Collider* collider : colliders) {
            if (!Visible(collider, mask)) continue;
            const auto contact = cast(collider->ComputeWorldShape());
            // A contact at exactly maxDistance still counts.
            if (!contact || contact->distance > maxDistance) continue;
            const std::pair<float, Collider*> candidate{contact->distance, collider};
            // Equal distances go to the lower instance id, so the answer does not depend on the
            // order of the list.
            if (!best || candidate.first < best->first ||
                (candidate.first == best->first && collider->GetInstanceId() < best->second->GetInstanceId()))
                best = candidate;
        }
        return best;
    }

    void ExpectSameNearest(bool found, const RaycastHit& hit,
                           const std::optional<std::pair<float, Collider*>>& expected) {
        // A failed ASSERT leaves only this helper, so callers check HasFatalFailure to stop their
        // own loops.
        ASSERT_EQ(found, expected.has_value());
        if (!found) return;
        EXPECT_EQ(hit.collider, expected->second);
        // Loose: the query normalises the direction again, which moves grazing hits a little.
        EXPECT_NEAR(hit.distance, expected->first, 1e-3f);
    }

    // The fixed seed repeats the same sequence on each run, and since gtest builds a new fixture
    // per test, no test shifts the numbers another one draws.
    std::mt19937 random{20240611};
    std::vector<Collider*> colliders;
};

TEST_F(BoardAgainstEveryCollider, OverlapSphereFindsTheSameColliders) {
    std::uniform_real_distribution<float> radius(0.0f, 3.0f);
    for (int round = 0; round < 3; ++round) {
        for (int query = 0; query < 150; ++query) {
            const glm::vec3 centre = RandomPoint();
            // Now and then a query wider than the board.
            const float r = query % 50 == 0 ? 60.0f : radius(random);
            // Queries 0 and 100 are both wide and limited to layer 1, which leaves query 50 as the
            // wide one over all layers.
            const LayerMask mask = query % 4 == 0 ? LayerMask::OfLayer(1) : LayerMask::Everything();
            std::vector<Collider*> expected;
            for (Collider* collider : colliders)
                if (Visible(collider, mask) && SphereOverlaps({centre, r}, collider->ComputeWorldShape()))
                    expected.push_back(collider);
            // The vectors are compared element by element, so the expected list needs the query's
            // order by instance id.
            std::sort(expected.begin(), expected.end(),
                      [](Collider* a, Collider* b) { return a->GetInstanceId() < b->GetInstanceId(); });
            ASSERT_EQ(Physics::OverlapSphere(centre, r, mask), expected)
                << "round " << round << " query " << query;
        }
        MoveSomeColliders();
    }
}

TEST_F(BoardAgainstEveryCollider, RaycastFindsTheSameNearestHit) {
    std::uniform_real_distribution<float> reach(1.0f, 30.0f);
    for (int round = 0; round < 3; ++round) {
        for (int query = 0; query < 150; ++query) {
            // Raising the start by 4 puts it at y = 2 to 6, above the untouched tiles, whose tops
            // are at 0.5. Directions may point up as well, so misses are tested too.
            const Ray ray{RandomPoint() + glm::vec3(0, 4, 0), RandomDirection()};
            const float maxDistance = query % 3 == 0 ? Physics::kInfinity : reach(random);
            const LayerMask mask = query % 5 == 0 ? LayerMask::OfLayer(2) : LayerMask::Everything();
            RaycastHit hit;
            const bool found = Physics::Raycast(ray, hit, maxDistance, mask);
            ExpectSameNearest(found, hit, NearestOfAll(maxDistance, mask, [&](const WorldShape& shape) {
                                  return CastRay(ray, shape);
                              }));
            if (HasFatalFailure()) return;
        }
        MoveSomeColliders();
    }
}

TEST_F(BoardAgainstEveryCollider, BoxCastFindsTheSameNearestHit) {
    std::uniform_real_distribution<float> extent(0.05f, 2.0f);
    std::uniform_real_distribution<float> reach(1.0f, 30.0f);
    for (int round = 0; round < 2; ++round) {
        for (int query = 0; query < 60; ++query) {
            const glm::vec3 centre = RandomPoint() + glm::vec3(0, 4, 0);
            const glm::vec3 halfExtents(extent(random), extent(random), extent(random));
            // The extent range also serves as the turn angle, here 0.05 to 2 radians.
            const glm::quat orientation = glm::angleAxis(extent(random), RandomDirection());
            const glm::vec3 direction = RandomDirection();
            const float maxDistance = query % 3 == 0 ? Physics::kInfinity : reach(random);
            RaycastHit hit;
            const bool found =
                Physics::BoxCast(centre, halfExtents, direction, hit, orientation, maxDistance);
            // The same box in the form CastBox takes, with its axes as a matrix instead of a
            // quaternion.
            const WorldBox box{centre, glm::mat3_cast(orientation), halfExtents};
            ExpectSameNearest(
                found, hit, NearestOfAll(maxDistance, LayerMask::Everything(), [&](const WorldShape& shape) {
                    return CastBox(box, direction, shape);
                }));
            if (HasFatalFailure()) return;
        }
        MoveSomeColliders();
    }
}

} // namespace
