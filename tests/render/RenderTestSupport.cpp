/*
 * Gives the render tests one headless platform for the whole run, along with short ways to put a
 * camera, a light or a mesh renderer into the scene. The platform is made on first use, together
 * with the renderer if there is a graphics context, and both are taken down once after the last
 * test. The fixture clears World and Time before each test and goes on only with a working
 * renderer.
 */
#include "RenderTestSupport.h"

#include "engine/core/Transform.h"

#include <glm/gtc/quaternion.hpp>

namespace RenderTest {

namespace {

class SharedRenderEnvironment : public ::testing::Environment {
public:
    // The renderer goes first, because the graphics context it works with belongs to the platform.
    void TearDown() override {
        Engine::Renderer::Shutdown();
        platform.reset();
    }
    std::unique_ptr<Engine::Platform> platform;
};

// GoogleTest takes ownership of the environment and deletes it, so it must not be freed here. This
// runs during static initialisation, before the tests start.
SharedRenderEnvironment* const kEnvironment =
    static_cast<SharedRenderEnvironment*>(::testing::AddGlobalTestEnvironment(new SharedRenderEnvironment));

} // namespace

Engine::Platform* SharedPlatform() {
    if (!kEnvironment->platform) {
        kEnvironment->platform = Engine::Platform::Create(true, kWidthPixels, kHeightPixels);
        if (kEnvironment->platform->HasGraphics()) Engine::Renderer::Initialise(*kEnvironment->platform);
    }
    return kEnvironment->platform.get();
}

void RenderFixture::SetUp() {
    Engine::World::Reset();
    Engine::Time::Reset();
    Engine::Platform* platform = SharedPlatform();
    if (!platform->HasGraphics()) GTEST_SKIP() << "no GL ES context on this machine (see the log)";
    // The platform outlives single tests, so the renderer may have been shut down since it was
    // first set up.
    if (!Engine::Renderer::IsReady()) Engine::Renderer::Initialise(*platform);
    ASSERT_TRUE(Engine::Renderer::IsReady());
}

// The target must differ from the position, or normalize divides by zero. Looking straight up or
// down leaves no clear right-hand axis, as the view then runs along the up vector.
void PlaceLookingAt(Engine::GameObject* object, const glm::vec3& position, const glm::vec3& target) {
    object->transform()->SetPosition(position);
    object->transform()->SetRotation(
        glm::quatLookAtLH(glm::normalize(target - position), glm::vec3(0.0f, 1.0f, 0.0f)));
}

Engine::Camera* AddCamera(const glm::vec3& position, const glm::vec3& target) {
    Engine::GameObject* object = Engine::GameObject::Create("Main Camera");
    object->SetTag("MainCamera");
    PlaceLookingAt(object, position, target);
    return object->AddComponent<Engine::Camera>();
}

Engine::DirectionalLight* AddLight(const glm::vec3& direction) {
    Engine::GameObject* object = Engine::GameObject::Create("Sun");
    // Standing at -direction and facing the origin makes the light look along direction. For (0,
    // -2, 0.5) it stands at (0, 2, -0.5); the length does not matter, but it must not be zero.
    PlaceLookingAt(object, -direction, glm::vec3(0.0f));
    return object->AddComponent<Engine::DirectionalLight>();
}

Engine::MeshRenderer* AddRenderer(const char* name, std::shared_ptr<Engine::Mesh> mesh,
                                  const glm::vec3& position) {
    Engine::GameObject* object = Engine::GameObject::Create(name);
    object->transform()->SetPosition(position);
    auto* renderer = object->AddComponent<Engine::MeshRenderer>();
    renderer->SetMesh(std::move(mesh));
    return renderer;
}

// The weights add up to 1, so the result stays between 0 and 255; pure green gives about 150.
float Luminance(const glm::u8vec4& pixel) {
    return 0.299f * static_cast<float>(pixel.r) + 0.587f * static_cast<float>(pixel.g) +
           0.114f * static_cast<float>(pixel.b);
}

} // namespace RenderTest
