#pragma once
#include "engine/core/Behaviour.h"
#include "engine/reflect/TypeRegistry.h"

#include <string_view>

// A cloud drifting over the board on a circle: it turns about its own vertical axis while it
// moves along its own right axis.
class Cloud final : public Engine::Behaviour {
public:
    static constexpr std::string_view kTypeName = "Cloud";
    float rotationSpeed = 1.0f;    // degrees per second
    float translationSpeed = 1.0f; // units per second

    // Before the first frame: a cloud whose speeds are not finite is reported and stays still.
    void Start() override;
    // Every frame: turns, then moves.
    void Update() override;

    static void Reflect(Engine::TypeBuilder<Cloud>& type) {
        type.Field("rotationSpeed", &Cloud::rotationSpeed)
            .Field("translationSpeed", &Cloud::translationSpeed);
    }
};
