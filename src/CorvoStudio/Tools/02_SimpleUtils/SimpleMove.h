#pragma once
#include "engine/core/Behaviour.h"
#include "engine/reflect/TypeRegistry.h"

#include <glm/vec3.hpp>
#include <string_view>

// Moves its object to a world point in MoveDuration seconds at an even pace, then puts the
// object back into the object pool.
class SimpleMove final : public Engine::Behaviour {
public:
    static constexpr std::string_view kTypeName = "SimpleMove";

    float MoveDuration = 1.0f;

    // Starts the move to targetpos. A move still running is dropped first, so the object
    // goes back to the pool once, when the last move arrives.
    void Move(glm::vec3 targetpos);

    static void Reflect(Engine::TypeBuilder<SimpleMove>& type) {
        type.Field("MoveDuration", &SimpleMove::MoveDuration);
    }

    void LateUpdate() override;

private:
    // Runtime only.
    glm::vec3 from_{0.0f};
    glm::vec3 to_{0.0f};
    float elapsedSeconds_ = 0.0f;
    bool moving_ = false;
};
