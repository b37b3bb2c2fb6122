/*
 * Applies random creates, toggles and destroys to objects with cameras and repeats each step on a
 * plain vector, then compares the engine's list of enabled cameras with that vector, order
 * included. Each round resets the World and starts with an empty vector, so both sides grow from
 * nothing and must stay in step.
 */
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/EnabledComponents.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <vector>

using namespace Engine;

namespace {

// Random enables, disables, deactivations and destroys, checked against a plain ordered list:
// the list must hold exactly the enabled and active cameras, in the order they became so.
TEST(EnabledComponentsTest, MatchesAnOrderedModelUnderRandomChanges) {
    std::mt19937 random(5);
    for (int round = 0; round < 40; ++round) {
        World::Reset();
        std::vector<GameObject*> objects;
        std::vector<const Camera*> model;
        for (int step = 0; step < 300; ++step) {
            const int action = static_cast<int>(random() % 4);
            if (action == 0 || objects.empty()) {
                GameObject* object = GameObject::Create("o");
                model.push_back(object->AddComponent<Camera>());
                objects.push_back(object);
                continue;
            }
            GameObject* object = objects[random() % objects.size()];
            auto* camera = object->GetComponent<Camera>();
            // Taken before the change, so it tells whether the camera was both enabled and active
            // until now. Flipping either switch of a listed camera must remove it.
            const bool listed = std::find(model.begin(), model.end(), camera) != model.end();
            if (action == 1) {
                object->SetActive(!object->activeSelf());
                // An unlisted camera joins at the back only if its other switch is on. Activating
                // an object whose camera is disabled adds nothing; a later SetEnabled does.
                if (listed) std::erase(model, camera);
                else if (camera->enabled()) model.push_back(camera);
            } else if (action == 2) {
                if (listed) std::erase(model, camera);
                Object::DestroyImmediate(object);
                std::erase(objects, object);
            } else {
                camera->SetEnabled(!camera->enabled());
                if (listed) std::erase(model, camera);
                else if (object->activeSelf()) model.push_back(camera);
            }
            if (random() % 7 == 0) {
                std::vector<const Camera*> seen;
                // Copied in iteration order, so a camera that is present but in the wrong place
                // fails the comparison too.
                for (const auto& ref : EnabledComponents<Camera>::Get()) seen.push_back(ref.Get());
                ASSERT_EQ(seen, model) << "round " << round << " step " << step;
            }
        }
    }
    World::Reset();
}

} // namespace
