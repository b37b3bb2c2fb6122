/*
 * Checks the tile catalogue from its data to its geometry. The shipped designs must load as
 * templates with six sides, the right layers and way points that fit their category. Small made-up
 * designs then show that way points run from edge to edge, and that the side colliders let the
 * overlap searches pair touching sides. The last test feeds in broken catalogues, which must be
 * refused with a fitting message and leave no templates behind. Geometry is measured against
 * NeighbourOffset(i), the step from a tile to its neighbour in direction i.
 */
#include "tests/game/board/BoardTestSupport.h"

#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

#include <map>
#include <set>

using namespace Engine;

namespace BoardTest {
namespace {

class TileCatalogueTest : public BoardFixture {
protected:
    void TearDown() override {
        // The designs are let go before the base fixture's own teardown runs.
        designs.clear();
        BoardFixture::TearDown();
    }
    static int Count(const HexTile& tile, SideType type) {
        int count = 0;
        // The comparison adds 1 for a matching side and 0 otherwise.
        for (const TileSideEntry& entry : tile.tileDataBag) count += entry.data.sideType == type;
        return count;
    }
};

TEST_F(TileCatalogueTest, EveryDesignLoadsAsATemplateOfTheRightShape) {
    auto* catalogue = AssetDatabase::Load<HexClassificationConfigSo>("tiles");
    ASSERT_TRUE(catalogue);
    ASSERT_GE(catalogue->allHexPrefabList.size(), 40u);
    // The three category lists together are as long as the full list, so a design missing from its
    // list would show up here.
    EXPECT_EQ(catalogue->HexBaseList.size() + catalogue->HexRiverList.size() + catalogue->HexRailWayList.size(),
              catalogue->allHexPrefabList.size());
    EXPECT_FALSE(catalogue->HexRiverList.empty());
    EXPECT_FALSE(catalogue->HexRailWayList.empty());

    std::set<Guid> ids;
    for (const auto& ref : catalogue->allHexPrefabList) {
        ASSERT_TRUE(ref);
        const HexTile& tile = *ref;
        const GameObject* root = tile.gameObject();
        SCOPED_TRACE(root->name());
        EXPECT_FALSE(root->IsLive()) << "templates stay in the template store";
        // The registry and the saved map file placements under the HexId, so two designs sharing
        // one would be mixed up.
        EXPECT_TRUE(ids.insert(tile.HexId).second) << "HexId repeated";
        EXPECT_EQ(root->layer(), BoardLayers::kHexTile);
        ASSERT_TRUE(root->GetComponent<SphereCollider>());
        EXPECT_FLOAT_EQ(root->GetComponent<SphereCollider>()->radius(), 0.45f);
        ASSERT_EQ(tile.tileDataBag.size(), 6u);
        for (int i = 0; i < 6; ++i) {
            const GameObject* side = tile.tileDataBag[i].side.Get();
            ASSERT_TRUE(side);
            EXPECT_EQ(side->parent(), root);
            EXPECT_EQ(side->layer(), BoardLayers::kTileSide);
            // Side i sits at 0.45 of the way to the neighbour in direction i, just short of the
            // shared edge at 0.5. The sides of two touching tiles thus stay apart but close.
            EXPECT_NEAR(glm::distance(side->transform()->localPosition(), 0.45f * NeighbourOffset(i)), 0.0f, 1e-6f);
        }
        const int rivers = Count(tile, SideType::River), railways = Count(tile, SideType::Railway);
        // A way tile has two or three sides of its own kind and none of the other; a base tile has
        // neither, and no way objects.
        switch (tile.tileType) {
        case TileType::Hex_River:
            EXPECT_TRUE(rivers == 2 || rivers == 3) << rivers;
            EXPECT_EQ(railways, 0);
            EXPECT_TRUE(root->transform()->Find("RiverWay/Branch0/Point0"));
            // Two river sides make a single branch. A second branch must exist exactly when there
            // is a third side.
            EXPECT_EQ(root->transform()->Find("RiverWay/Branch1") != nullptr, rivers == 3);
            break;
        case TileType::Hex_RailWay:
            EXPECT_TRUE(railways == 2 || railways == 3) << railways;
            EXPECT_EQ(rivers, 0);
            EXPECT_TRUE(root->transform()->Find("TrainWay/Branch0/Point0"));
            break;
        case TileType::Hex_Base:
            EXPECT_EQ(rivers + railways, 0);
            EXPECT_FALSE(root->transform()->Find("RiverWay") || root->transform()->Find("TrainWay"));
            break;
        default: ADD_FAILURE() << "no category";
        }
    }
    EXPECT_EQ(catalogue->HexSideRiverList.size(), catalogue->HexRiverList.size());
    EXPECT_EQ(catalogue->HexSideRailWayList.size(), catalogue->HexRailWayList.size());
}

TEST_F(TileCatalogueTest, WayPointsRunFromEdgeToEdgeCloseTogether) {
    HexClassificationConfigSo* config = MakeDesigns({{"Bend", "River", {"River", "Land", "River", "Land", "Land", "Land"}}});
    const Transform* branch = Template(config, "Bend")->transform()->Find("RiverWay/Branch0");
    ASSERT_TRUE(branch);
    ASSERT_GE(branch->childCount(), 3);
    // The river sides are 0 and 2, so the first point lies on the edge towards neighbour 0 and the
    // last on the edge towards neighbour 2, each half the distance between tile centres.
    EXPECT_NEAR(glm::distance(branch->GetChild(0)->localPosition(), 0.5f * NeighbourOffset(0)), 0.0f, 1e-6f);
    EXPECT_NEAR(glm::distance(branch->GetChild(branch->childCount() - 1)->localPosition(), 0.5f * NeighbourOffset(2)), 0.0f,
                1e-6f);
    // Stops one short of the last child because each step looks at a point and the one after it.
    for (int i = 0; i + 1 < branch->childCount(); ++i) {
        EXPECT_LE(glm::distance(branch->GetChild(i)->localPosition(), branch->GetChild(i + 1)->localPosition()), 0.1f + 1e-6f);
        EXPECT_EQ(branch->GetChild(i)->gameObject()->layer(), BoardLayers::kRiverWayPoint);
    }
}

// The side shapes with the placement controller's radii: from every side near a tile, the
// search around it finds exactly the touching side of the neighbour, never a side of its own tile.
TEST_F(TileCatalogueTest, SideShapesFindEachTouchingPairOnce) {
    HexClassificationConfigSo* config = MakeDesigns({{"Plain", "Base", {"Land", "Land", "Land", "Land", "Land", "Land"}}});
    // A facing pair lies at 0.45 and 0.55 of the distance between two centres. The wide search
    // from the centre must reach both, while the narrow one around a side must reach its partner
    // but not the next side of its own tile.
    const float selfRadius = 0.7f, oppRadius = 0.2f; // as in the board prefab
    const LayerMask sides = LayerMask::OfLayer(BoardLayers::kTileSide);
    GameObject* centre = Instantiate(Template(config, "Plain"), glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    std::vector<GameObject*> ring;
    for (int i = 0; i < 6; ++i) {
        ring.push_back(Instantiate(Template(config, "Plain"), NeighbourOffset(i), glm::quat(1.0f, 0.0f, 0.0f, 0.0f)));
        // A second ring, which must stay out of reach.
        Instantiate(Template(config, "Plain"), 2.0f * NeighbourOffset(i), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        // The doubled offsets above give the six corners of the outer ring, and these sums give
        // the six tiles between them.
        Instantiate(Template(config, "Plain"), NeighbourOffset(i) + NeighbourOffset((i + 1) % 6), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }

    std::map<std::pair<GameObject*, GameObject*>, int> pairs; // (neighbour's side, centre's side)
    const auto near = Physics::OverlapSphere(glm::vec3(0.0f), selfRadius, sides);
    EXPECT_EQ(near.size(), 12u) << "its own six sides and the six facing it";
    for (Collider* found : near) {
        GameObject* obj = found->gameObject();
        for (Collider* other : Physics::OverlapSphere(obj->transform()->position(), oppRadius, sides)) {
            GameObject* s = other->gameObject();
            // The search starts at the side's own position and finds that side too.
            if (s == obj) continue;
            EXPECT_NE(s->parent(), obj->parent()) << "a tile's own sides found each other";
            // Only hits on the centre's sides are counted, so a pair is recorded from the
            // neighbour's side and not a second time when the search starts from the centre's.
            if (s->parent() == centre) ++pairs[{obj, s}];
        }
    }
    ASSERT_EQ(pairs.size(), 6u);
    // The neighbour in direction i touches the centre with its opposite side, for example side 1
    // for direction 4. A pair that was not found is created here with count 0 and fails the check.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ((pairs[{Side(ring[i], (i + 3) % 6), Side(centre, i)}]), 1) << "direction " << i;
}

TEST_F(TileCatalogueTest, MalformedCataloguesAreRefusedWithoutLeftovers) {
    // The default id is the same for each design, which is harmless in a list of one and is what
    // makes the pair of good designs a repeat.
    auto design = [](const char* category, std::vector<std::string> sides, const char* id = "11111111-1111-4111-8111-111111111111") {
        return Json{{"name", "D"}, {"HexId", id}, {"category", category}, {"sides", sides}};
    };
    const std::vector<std::string> land(6, "Land");
    const Json good = design("Base", land);
    struct Case {
        const char* why;
        Json tiles;
    };
    // Each text must appear in the error, so a refusal for some other reason does not pass. The
    // second River case has enough River sides but also a Railway one. The last case puts a good
    // design before the bad one, so the build fails after it has accepted something to clean up.
    const Case cases[] = {
        {"repeats the HexId", Json::array({good, good})},
        {"two or three River sides", Json::array({design("River", {"River", "Land", "Land", "Land", "Land", "Land"})})},
        {"two or three River sides", Json::array({design("River", {"River", "Railway", "River", "Land", "Land", "Land"})})},
        {"two or three Railway sides",
         Json::array({design("RailWay", {"Railway", "Railway", "Railway", "Railway", "Land", "Land"})})},
        {"no River or Railway side", Json::array({design("Base", {"River", "Land", "River", "Land", "Land", "Land"})})},
        {"is not House", Json::array({design("Base", {"Lava", "Land", "Land", "Land", "Land", "Land"})})},
        {"six terrains", Json::array({design("Base", {"Land"})})},
        {"category", Json::array({design("Mountain", land)})},
        {"GUID", Json::array({design("Base", land, "nope")})},
        {"GUID", Json::array({good, design("Base", land, "00000000-0000-0000-0000-000000000000")})},
    };
    // Counted before the first build, so templates left by any of the failed ones would raise the
    // number checked at the end.
    const size_t templatesBefore = World::TemplateStore()->roots().size();
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(TileCatalogue::Build({{"tileTemplate", "prefabs/board/Tile"}, {"tiles", c.tiles}}, error)) << c.why;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
    std::string error;
    // The design itself is good here and only the base tile path is wrong, so the message has to
    // name the base tile.
    EXPECT_FALSE(TileCatalogue::Build({{"tileTemplate", "prefabs/board/NoSuchTile"}, {"tiles", Json::array({good})}}, error));
    EXPECT_NE(error.find("base tile"), std::string::npos) << error;
    // An array in place of the root object must be refused as well.
    EXPECT_FALSE(TileCatalogue::Build(Json::array(), error));
    const size_t basePrefab = 1; // the base tile prefab, cached by the asset database
    EXPECT_LE(World::TemplateStore()->roots().size(), templatesBefore + basePrefab);
}

} // namespace
} // namespace BoardTest
