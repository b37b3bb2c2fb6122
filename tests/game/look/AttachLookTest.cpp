/*
 * Checks that dressing an object puts a single MeshRenderer on a child named Look and gives it a
 * shared mesh. The tests dress bare objects through the Attach functions, then compare mesh
 * pointers with those from the tile factory or the Look functions, so equality means the very same
 * mesh and not a similar one. Dressing again and cloning must keep to one child and one renderer.
 * Bad input is followed through the captured log as well as the returned pointer.
 */
#include "src/Scripts/Look/AttachLook.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Instantiate.h"
#include "src/Scripts/GameTypes.h"
#include "src/Scripts/Look/LookMeshes.h"
#include "src/Scripts/Look/LookRenderer.h"
#include "src/Scripts/Look/TileMeshFactory.h"
#include "tests/engine/core/CoreTestSupport.h"

#include <functional>
#include <gtest/gtest.h>

using S = SideType;

namespace {

const std::array<SideType, 6> kVillage{S::House, S::Tree, S::Land, S::Land, S::Farm, S::House};
// River on sides 0 and 3 makes a straight channel. The tests pair it with Hex_River, so it differs
// from the village in both sides and tile type.
const std::array<SideType, 6> kRiver{S::River, S::Land, S::Land, S::River, S::Tree, S::Tree};

class AttachLookTest : public EngineTest::WorldTest {
protected:
    // Runs once for the suite, before any test creates or clones a game component.
    static void SetUpTestSuite() { RegisterGameTypes(); }
};

// Looks at direct children only and returns null if none is called Look. A second match fails the
// test without stopping it, and the last one found is returned.
Engine::GameObject* LookChild(Engine::GameObject* root) {
    Engine::GameObject* found = nullptr;
    int count = 0;
    for (const auto& child : root->children())
        if (child->name() == "Look") {
            found = child.get();
            ++count;
        }
    EXPECT_LE(count, 1) << "one Look child";
    return found;
}

TEST_F(AttachLookTest, TilesOfOneDesignShareTheFactoryMesh) {
    Engine::GameObject* first = Engine::GameObject::Create("A");
    Engine::GameObject* second = Engine::GameObject::Create("B");
    Engine::GameObject* other = Engine::GameObject::Create("C");
    Engine::MeshRenderer* a = AttachTileLook(first, kVillage, TileType::Hex_Base);
    Engine::MeshRenderer* b = AttachTileLook(second, kVillage, TileType::Hex_Base);
    Engine::MeshRenderer* c = AttachTileLook(other, kRiver, TileType::Hex_River);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->gameObject(), LookChild(first));
    EXPECT_EQ(a->mesh(), TileMeshFactory::Shared().MeshFor(kVillage, TileType::Hex_Base));
    EXPECT_EQ(a->mesh(), b->mesh());
    EXPECT_NE(a->mesh(), c->mesh());
    EXPECT_TRUE(a->castsShadows());
    EXPECT_TRUE(a->isActiveAndEnabled());
}

TEST_F(AttachLookTest, DressingAgainReusesTheLookChild) {
    Engine::GameObject* tile = Engine::GameObject::Create("Tile");
    // Set before dressing, since the Look child is expected to carry its parent's layer.
    tile->SetLayer(6);
    AttachTileLook(tile, kVillage, TileType::Hex_Base);
    Engine::MeshRenderer* renderer = AttachTileLook(tile, kRiver, TileType::Hex_River);
    Engine::GameObject* look = LookChild(tile);
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->layer(), 6);
    // The second dressing must swap the mesh on the existing renderer; adding another would draw
    // both designs at once.
    EXPECT_EQ(look->GetComponents<Engine::MeshRenderer>().size(), 1u);
    EXPECT_EQ(renderer->mesh(), TileMeshFactory::Shared().MeshFor(kRiver, TileType::Hex_River));
}

struct KindCase {
    const char* name;
    std::function<Engine::MeshRenderer*(Engine::GameObject*)> attach;
    // A function, so that the mesh is fetched after the look is attached and must turn out to be
    // the one already in use.
    std::function<std::shared_ptr<Engine::Mesh>()> mesh;
    bool castsShadows;
};

TEST_F(AttachLookTest, EachKindGetsItsSharedMesh) {
    // Clouds need a variant number, so the lambdas fix it at 1 on both sides; different numbers
    // would compare two different meshes.
    const std::vector<KindCase> cases{
        {"slot", AttachSlotLook, Look::SlotMesh, false},
        {"marker", AttachMarkerLook, Look::MarkerMesh, false},
        {"cloud", [](Engine::GameObject* o) { return AttachCloudLook(o, 1); },
         [] { return Look::CloudMesh(1); }, false},
        {"boat", AttachBoatLook, Look::BoatMesh, true},
        {"train", AttachTrainLook, Look::TrainMesh, true},
    };
    for (const KindCase& kind : cases) {
        Engine::MeshRenderer* renderer = kind.attach(Engine::GameObject::Create(kind.name));
        ASSERT_NE(renderer, nullptr) << kind.name;
        ASSERT_NE(renderer->mesh(), nullptr) << kind.name;
        EXPECT_EQ(renderer->mesh(), kind.mesh()) << kind.name;
        // Equal pointers alone would also pass for an almost empty mesh, so a minimum of triangles
        // is asked for.
        EXPECT_GT(renderer->mesh()->triangleCount(), 10u) << kind.name;
        EXPECT_EQ(renderer->castsShadows(), kind.castsShadows) << kind.name;
    }
}

TEST_F(AttachLookTest, CloudVariantsDifferAndOutOfRangeWraps) {
    EXPECT_NE(Look::CloudMesh(0), Look::CloudMesh(1));
    EXPECT_NE(Look::CloudMesh(1), Look::CloudMesh(2));
    // Capture begins after the calls with valid variants, so the two warnings counted below belong
    // to the two wrapped numbers.
    Engine::ScopedLogCapture log;
    EXPECT_EQ(Look::CloudMesh(Look::kCloudVariantCount + 1), Look::CloudMesh(1));
    // The wrap has to handle negatives itself, because -1 % n is -1 in C++, not n - 1.
    EXPECT_EQ(Look::CloudMesh(-1), Look::CloudMesh(Look::kCloudVariantCount - 1));
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 2);
}

TEST_F(AttachLookTest, MissingObjectIsReported) {
    Engine::ScopedLogCapture log;
    EXPECT_EQ(AttachTileLook(nullptr, kVillage, TileType::Hex_Base), nullptr);
    EXPECT_EQ(AttachBoatLook(nullptr), nullptr);
    // Each message names the function that was called, which tells the two failures apart in the
    // log.
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "AttachTileLook"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "AttachBoatLook"));
}

// Templates are cloned into the board: the clone's renderer shows the design without any error.
TEST_F(AttachLookTest, ClonesOfADressedTemplateOrTileShowTheSameMesh) {
    // The template is made in the template store's scene, as the real ones are cloned from outside
    // the board.
    Engine::GameObject* tileTemplate =
        Engine::GameObject::CreateInScene("TileTemplate", Engine::World::TemplateStore());
    AttachTileLook(tileTemplate, kRiver, TileType::Hex_River);
    // Starts after the template is dressed, so the counts at the end cover only the cloning.
    Engine::ScopedLogCapture log;
    Engine::GameObject* placed = Engine::Instantiate(tileTemplate);
    ASSERT_NE(placed, nullptr);
    Engine::GameObject* look = LookChild(placed);
    ASSERT_NE(look, nullptr);
    auto* renderer = look->GetComponent<Engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->mesh(), TileMeshFactory::Shared().MeshFor(kRiver, TileType::Hex_River));
    EXPECT_TRUE(renderer->isActiveAndEnabled());

    // The placed tile already has a Look child, which is copied with it. The copy must take that
    // child over and not grow a second child or renderer.
    Engine::GameObject* copy = Engine::Instantiate(placed);
    auto* copied = LookChild(copy)->GetComponent<Engine::MeshRenderer>();
    EXPECT_EQ(copied->mesh(), renderer->mesh());
    EXPECT_EQ(LookChild(copy)->GetComponents<Engine::MeshRenderer>().size(), 1u);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0);
}

TEST_F(AttachLookTest, TileLookWithoutSixSidesDrawsNothingAndSaysWhy) {
    Engine::GameObject* object = Engine::GameObject::Create("Broken");
    Engine::ScopedLogCapture log;
    // The component is added directly because AttachTileLook is given an array of exactly six
    // sides, while this list can have any length.
    auto* look = object->AddComponent<LookRenderer>(LookKind::Tile, std::vector<SideType>{S::Land, S::Land},
                                                    TileType::Hex_Base, 0);
    // A renderer comes back even when the sides are refused; only its mesh is missing.
    Engine::MeshRenderer* renderer = look->Apply();
    EXPECT_EQ(renderer->mesh(), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "needs 6 sides, it has 2"));
}

} // namespace
