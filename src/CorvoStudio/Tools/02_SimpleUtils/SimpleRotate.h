#pragma once
#include "engine/core/Behaviour.h"
#include "engine/reflect/TypeRegistry.h"

#include <glm/vec3.hpp>
#include <string_view>

// Spins its object about its own axes while switched on: per second, the Euler angles
// rotateDir * rotateSpeed degrees. Switching off leaves the object at the angle reached.
class SimpleRotate final : public Engine::Behaviour {
public:
    static constexpr std::string_view kTypeName = "SimpleRotate";

    // Scene values: the spin factors about x, y and z, degrees per unit of rotateSpeed per second.
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float rotateSpeed = 30.0f;
    // Draw each factor at random from [-x, x], [-y, y], [-z, z] before the first frame.
    bool needRandom = false;

    void StartRotate() { isRotate_ = true; }
    void StopRotate() { isRotate_ = false; }
    bool isRotate() const { return isRotate_; }
    // The factors in use, set before the first frame.
    const glm::vec3& rotateDir() const { return rotateDir_; }

    // Before the first frame: picks the factors in use.
    void Start() override;
    // Every frame: turns the object while the spin is on.
    void Update() override;

    static void Reflect(Engine::TypeBuilder<SimpleRotate>& type) {
        type.Field("x", &SimpleRotate::x)
            .Field("y", &SimpleRotate::y)
            .Field("z", &SimpleRotate::z)
            .Field("rotateSpeed", &SimpleRotate::rotateSpeed)
            .Field("needRandom", &SimpleRotate::needRandom);
    }

private:
    // Runtime only: a copy of a spinning tile does not spin.
    bool isRotate_ = false;
    glm::vec3 rotateDir_{0.0f};
};
