/*
 * Changes renderers through the objects that own them, then reads the scene's draw batches and
 * checks each entry against the live renderer it belongs to. Reading flattens the batches into a
 * map from renderer to its slot, and the tests compare that map with what the objects say about
 * themselves. The batches and the World are shared by the tests, so each test resets the World
 * before it starts and after it ends. The random test syncs moved objects before it reads, since
 * it compares matrices and cells with current positions.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/DrawBatches.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <vector>

using namespace Engine;

namespace {

// Where each drawn renderer stands in the batches, read back from them.
struct Filed {
    const DrawBatch* batch;
    const MeshInstance* instance;
};

// Walks owners and instances in parallel, so owners[i] must be the renderer drawn by instances[i].
// The entries point into the batches themselves: use them before the next change to a renderer,
// which may move or free that storage.
std::map<const MeshRenderer*, Filed> ReadBack() {
    std::map<const MeshRenderer*, Filed> filed;
    for (const DrawBatch& batch : DrawBatches::Scene().batches()) {
        EXPECT_EQ(batch.instances.size(), batch.owners.size());
        for (size_t i = 0; i < batch.owners.size(); ++i) {
            // emplace refuses a key that is already present, so a renderer found in two slots
            // fails here instead of overwriting its first entry.
            EXPECT_TRUE(filed.emplace(batch.owners[i], Filed{&batch, &batch.instances[i]}).second)
                << "a renderer is filed twice";
        }
    }
    return filed;
}

// Random enables, disables, deactivations, destroys, moves, re-colourings and mesh swaps,
// checked against a plain model: the batches must hold exactly the enabled and active
// renderers, each once, in the batch of its mesh, its shadow flag and the cell it stands in,
// with its current matrix and tint; every cell's bounds must hold what is drawn in it.
TEST(DrawBatchesTest, MatchesAPlainModelUnderRandomChanges) {
    const std::vector<std::shared_ptr<Mesh>> meshes{Mesh::CreateBox(glm::vec3(1.0f), glm::vec4(1.0f)),
                                                    Mesh::CreateHexPrism(0.5f, 0.3f, glm::vec4(1.0f))};
    // The fixed seed repeats the same sequence on each run of a build, so the round and step in a
    // failure message can be reached again.
    std::mt19937 random(5);
    std::uniform_real_distribution<float> spot(-30.0f, 30.0f);
    for (int round = 0; round < 20; ++round) {
        World::Reset();
        std::vector<GameObject*> objects;
        for (int step = 0; step < 300; ++step) {
            const int action = static_cast<int>(random() % 7);
            // An empty list forces a create whatever was drawn, because the pick further down
            // takes a modulo by objects.size(), which must not be zero.
            if (action == 0 || objects.empty()) {
                GameObject* object = GameObject::Create("o");
                object->transform()->SetPosition({spot(random), 0.0f, spot(random)});
                object->AddComponent<MeshRenderer>()->SetMesh(meshes[random() % 2]);
                objects.push_back(object);
                continue;
            }
            GameObject* object = objects[random() % objects.size()];
            auto* renderer = object->GetComponent<MeshRenderer>();
            switch (action) {
            case 1: object->SetActive(!object->activeSelf()); break;
            case 2:
                Object::DestroyImmediate(object);
                // After the destroy the pointer is only compared, not followed. Erasing it at once
                // keeps later steps from picking a dead object.
                std::erase(objects, object);
                break;
            case 3: renderer->SetEnabled(!renderer->enabled()); break;
            case 4: object->transform()->SetPosition({spot(random), 0.0f, spot(random)}); break;
            case 5: renderer->SetTint({0.1f * static_cast<float>(random() % 10), 0.5f, 0.5f, 1.0f}); break;
            // Action 6 draws again to choose between a mesh swap and a shadow flag flip. Both
            // values help decide the batch, so either can move the renderer to another one.
            default:
                if (random() % 2) renderer->SetMesh(meshes[random() % 2]);
                else renderer->SetCastsShadows(!renderer->castsShadows());
            }
            // Reading after only about one step in five lets several changes pile up between two
            // checks.
            if (random() % 5 != 0) continue;
            DrawBatches::Scene().SyncMoved();
            const auto filed = ReadBack();
            size_t drawn = 0;
            for (GameObject* each : objects) {
                const auto* one = each->GetComponent<MeshRenderer>();
                const auto found = filed.find(one);
                if (!one->isActiveAndEnabled()) {
                    EXPECT_EQ(found, filed.end()) << "round " << round << " step " << step;
                    continue;
                }
                ++drawn;
                // Stops the test here on a miss, since the lines below dereference the iterator.
                ASSERT_NE(found, filed.end()) << "round " << round << " step " << step;
                const DrawBatch& batch = *found->second.batch;
                EXPECT_EQ(batch.mesh, one->mesh());
                EXPECT_EQ(batch.castsShadows, one->castsShadows());
                EXPECT_EQ(found->second.instance->model, each->transform()->localToWorldMatrix());
                EXPECT_EQ(found->second.instance->tint, one->tint());
                const DrawCell& cell = DrawBatches::Scene().cells()[batch.cell];
                const glm::vec3 where = each->transform()->position();
                EXPECT_TRUE(glm::all(glm::lessThanEqual(cell.bounds.min, where)) &&
                            glm::all(glm::lessThanEqual(where, cell.bounds.max)));
                // Catches bounds that have grown too wide: a box stretched over distant renderers
                // would have its centre more than one cell size away from those at its ends.
                EXPECT_LE(std::abs(where.x - cell.bounds.center().x), DrawBatches::kCellSizeUnits);
            }
            // Each drawn renderer was found above, so equal counts mean that no entry is left
            // over, such as one for a destroyed object.
            ASSERT_EQ(filed.size(), drawn) << "round " << round << " step " << step;
        }
    }
    World::Reset();
    EXPECT_TRUE(ReadBack().empty());
}

// Hiding and showing many renderers leaves the others where they are and brings each back.
TEST(DrawBatchesTest, HiddenRenderersComeBackWhenShown) {
    World::Reset();
    const auto mesh = Mesh::CreateBox(glm::vec3(1.0f), glm::vec4(1.0f));
    // The ten slots hang under one parent, so a single SetActive hides or shows them together. The
    // tile has no parent and must stay: 10 + 1 entries, then 1, then 11 again.
    GameObject* parent = GameObject::Create("Slots");
    for (int i = 0; i < 10; ++i) {
        GameObject* slot = GameObject::Create("Slot", parent->transform());
        slot->transform()->SetPosition({static_cast<float>(i), 0.0f, 0.0f});
        slot->AddComponent<MeshRenderer>()->SetMesh(mesh);
    }
    GameObject::Create("Tile")->AddComponent<MeshRenderer>()->SetMesh(mesh);
    EXPECT_EQ(ReadBack().size(), 11u);
    parent->SetActive(false);
    EXPECT_EQ(ReadBack().size(), 1u);
    parent->SetActive(true);
    const auto filed = ReadBack();
    EXPECT_EQ(filed.size(), 11u);
    // A renderer may come back in another slot, so only its matrix is compared. The slots stand
    // one unit apart, which exposes a matrix taken from a neighbour.
    for (const auto& [renderer, where] : filed)
        EXPECT_EQ(where.instance->model, renderer->transform()->localToWorldMatrix());
    World::Reset();
}

} // namespace
