#pragma once
#include "engine/core/GameObject.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Engine {

// Clones a template or a live object: its child tree and the current values of every
// reflected field. References into the cloned tree point at the copy; others stay.
// The clone keeps the original's name. An active clone's Awake and OnEnable run before
// this returns; its Start comes before its first Update.
//
// Without a parent the clone is a root of the active scene at the original's world pose.
// With one, it keeps the original's local values (or its world pose, when asked).
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr, bool keepWorldPose = false);
// The clone placed at a world position and rotation.
GameObject* Instantiate(const GameObject* original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);
// A non-live copy in the template store (prefab instances inside other prefabs).
GameObject* CloneIntoTemplateStore(const GameObject* original);

// The component of the clone that corresponds to the given one.
template <class T>
T* Instantiate(const T* component, Transform* parent = nullptr) {
    if (!component) return nullptr;
    const GameObject* original = component->gameObject();
    const auto& components = original->components();
    size_t index = 0;
    while (index < components.size() && components[index].get() != component) ++index;
    GameObject* clone = Instantiate(original, parent);
    return clone && index < clone->components().size() ? dynamic_cast<T*>(clone->components()[index].get()) : nullptr;
}

} // namespace Engine
