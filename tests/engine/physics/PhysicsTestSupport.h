/*
 * Builds colliders for physics tests, either at once on a new object or from a value that
 * describes one. MakeSphere and MakeBox create and place the object and return its collider, from
 * which a test can reach the object again. SphereAt and BoxAt start a ShapeSpec, whose chained
 * modifiers each hand back a changed copy. Nothing exists in the world until Build runs, so specs
 * can sit in a parameter table that is filled before a fixture has set up a world.
 */
#pragma once
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/core/CoreTestSupport.h"

#include <gtest/gtest.h>

namespace PhysicsTest {

// A fresh world per test.
using PhysicsFixture = EngineTest::WorldTest;

// A root object carrying one collider.
inline Engine::SphereCollider* MakeSphere(const glm::vec3& position, float radius, int layer = 0) {
    Engine::GameObject* object = Engine::GameObject::Create("Sphere");
    object->SetLayer(layer);
    object->transform()->SetLocalPosition(position);
    return object->AddComponent<Engine::SphereCollider>(glm::vec3(0.0f), radius);
}

inline Engine::BoxCollider* MakeBox(const glm::vec3& position, const glm::vec3& size,
                                    const glm::vec3& eulerDegrees = glm::vec3(0.0f), int layer = 0) {
    Engine::GameObject* object = Engine::GameObject::Create("Box");
    object->SetLayer(layer);
    object->transform()->SetLocalPosition(position);
    object->transform()->SetLocalEulerAngles(eulerDegrees);
    return object->AddComponent<Engine::BoxCollider>(glm::vec3(0.0f), size);
}

// A collider to build on a fresh root object, as a row of a table describes it.
struct ShapeSpec {
    bool isBox = false;
    glm::vec3 position{0.0f};
    float radius = 0.5f;    // sphere
    glm::vec3 size{1.0f};   // box edges
    glm::vec3 center{0.0f}; // local
    glm::vec3 eulerDegrees{0.0f};
    glm::vec3 scale{1.0f};

    ShapeSpec Centred(const glm::vec3& local) const { return With(&ShapeSpec::center, local); }
    ShapeSpec Turned(const glm::vec3& degrees) const { return With(&ShapeSpec::eulerDegrees, degrees); }
    ShapeSpec Scaled(const glm::vec3& factors) const { return With(&ShapeSpec::scale, factors); }

    Engine::Collider* Build() const {
        Engine::Collider* collider = nullptr;
        if (isBox) {
            auto* box = MakeBox(position, size, eulerDegrees);
            box->SetCenter(center);
            collider = box;
        } else {
            auto* sphere = MakeSphere(position, radius);
            // MakeSphere takes no rotation, so it is set here. It matters once the centre is
            // offset, because the offset turns with the object.
            sphere->transform()->SetLocalEulerAngles(eulerDegrees);
            sphere->SetCenter(center);
            collider = sphere;
        }
        // Scale acts on the shape and on its centre offset alike: radius 0.5 about (0, 1, 0) under
        // scale 2 becomes radius 1 about a point 2 above the object.
        collider->transform()->SetLocalScale(scale);
        return collider;
    }

private:
    // The member pointer lets one helper serve the three vector modifiers. The spec it is called
    // on stays as it was, so a base spec can be reused.
    ShapeSpec With(glm::vec3 ShapeSpec::*field, const glm::vec3& value) const {
        ShapeSpec copy = *this;
        copy.*field = value;
        return copy;
    }
};

inline ShapeSpec SphereAt(const glm::vec3& position, float radius) {
    ShapeSpec spec;
    spec.position = position;
    spec.radius = radius;
    return spec;
}

inline ShapeSpec BoxAt(const glm::vec3& position, const glm::vec3& size) {
    ShapeSpec spec;
    spec.isBox = true;
    spec.position = position;
    spec.size = size;
    return spec;
}

inline void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

} // namespace PhysicsTest
