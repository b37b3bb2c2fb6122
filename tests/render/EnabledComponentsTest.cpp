#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/EnabledComponents.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <vector>

using namespace Engine;

namespace {

// Random enables, disables, deactivations and destroys, checked against a plain ordered list:
// the renderer's list must hold exactly the enabled and active renderers, in the order they
// became so.
TEST(EnabledComponentsTest, MatchesAnOrderedModelUnderRandomChanges) {
    std::mt19937 random(5);
    for (int round = 0; round < 40; ++round) {
        World::Reset();
        std::vector<GameObject*> objects;
        std::vector<const MeshRenderer*> model;
        for (int step = 0; step < 300; ++step) {
            const int action = static_cast<int>(random() % 4);
            if (action == 0 || objects.empty()) {
                GameObject* object = GameObject::Create("o");
                model.push_back(object->AddComponent<MeshRenderer>());
                objects.push_back(object);
                continue;
            }
            GameObject* object = objects[random() % objects.size()];
            auto* renderer = object->GetComponent<MeshRenderer>();
            const bool listed = std::find(model.begin(), model.end(), renderer) != model.end();
            if (action == 1) {
                object->SetActive(!object->activeSelf());
                if (listed) std::erase(model, renderer);
                else if (renderer->enabled()) model.push_back(renderer);
            } else if (action == 2) {
                if (listed) std::erase(model, renderer);
                Object::DestroyImmediate(object);
                std::erase(objects, object);
            } else {
                renderer->SetEnabled(!renderer->enabled());
                if (listed) std::erase(model, renderer);
                else if (object->activeSelf()) model.push_back(renderer);
            }
            if (random() % 7 == 0) {
                std::vector<const MeshRenderer*> seen;
                for (const auto& ref : EnabledComponents<MeshRenderer>::Get()) seen.push_back(ref.Get());
                ASSERT_EQ(seen, model) << "round " << round << " step " << step;
            }
        }
    }
    World::Reset();
}

} // namespace
