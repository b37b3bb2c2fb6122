#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"

#include <glm/glm.hpp>
#include <gtest/gtest.h>
#include <memory>

namespace RenderTest {

constexpr int kWidthPixels = 160;
constexpr int kHeightPixels = 288;

// The one headless platform and renderer the render tests share (a GL context is costly).
Engine::Platform* SharedPlatform();

// A fresh world per test; skipped, with the reason, when this machine makes no GL context.
class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override { Engine::World::Reset(); }
};

// A fresh world per test, no GL needed.
class WorldFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::World::Reset();
        Engine::Time::Reset();
    }
    void TearDown() override { Engine::World::Reset(); }
};

// Places an object at position looking at target (left-handed, y up).
void PlaceLookingAt(Engine::GameObject* object, const glm::vec3& position, const glm::vec3& target);

Engine::Camera* AddCamera(const glm::vec3& position, const glm::vec3& target);
Engine::DirectionalLight* AddLight(const glm::vec3& direction);
Engine::MeshRenderer* AddRenderer(const char* name, std::shared_ptr<Engine::Mesh> mesh,
                                  const glm::vec3& position);

// 0.299 R + 0.587 G + 0.114 B of a pixel.
float Luminance(const glm::u8vec4& pixel);

} // namespace RenderTest
