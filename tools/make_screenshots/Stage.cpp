/*
 * Sets up an engine world for still pictures, with a camera, a sun and the game's sky, then frames
 * a set of hex tiles and writes a rendered frame to disk. Constructing a Stage resets the world,
 * so scene objects have to be created after it and before Save. FrameBoard moves the camera it is
 * given and needs the tile centres to be known by then. A failed graphics start is kept in ready_,
 * which makes Save return false.
 */
#include "tools/make_screenshots/Stage.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Renderer.h"
#include "src/Scripts/Look/HexGeometry.h"
#include "src/Scripts/Look/LookLighting.h"

#include <cstdio>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Screenshots {

void PlaceLookingAt(Engine::GameObject* object, const glm::vec3& position, const glm::vec3& target) {
    object->transform()->SetPosition(position);
    // Position and target must differ, as normalising a zero vector gives no usable direction.
    object->transform()->SetRotation(
        glm::quatLookAtLH(glm::normalize(target - position), glm::vec3(0.0f, 1.0f, 0.0f)));
}

void FrameBoard(Engine::Camera& camera, const std::vector<glm::vec3>& tileCenters, glm::ivec2 size) {
    glm::vec3 low(1e9f), high(-1e9f);
    for (const glm::vec3& center : tileCenters) {
        low = glm::min(low, center);
        high = glm::max(high, center);
    }
    const glm::vec3 middle = (low + high) * 0.5f;
    const glm::vec3 back = glm::normalize(Look::kCameraOffset);
    // Taken from the width but used on both axes: 1000 pixels wide gives a 40-pixel border on all
    // four sides.
    const float margin = 0.04f * static_cast<float>(size.x);
    // The first distance that fits wins; if none below 60 does, the camera stays at the last one
    // tried, 59.75.
    for (float distance = 4.0f; distance < 60.0f; distance += 0.25f) {
        PlaceLookingAt(camera.gameObject(), middle + back * distance, middle);
        bool fits = true;
        for (const glm::vec3& center : tileCenters)
            for (int corner = 0; corner < 6 && fits; ++corner)
                for (float y : {Look::kSkirtBottomY, 0.25f}) {
                    const glm::vec3 point = center + Look::CornerDirection(corner) * Look::kCornerRadius +
                                            glm::vec3(0.0f, y, 0.0f);
                    const glm::vec3 screen = camera.WorldToScreenPoint(point);
                    fits = fits && screen.x > margin && screen.x < static_cast<float>(size.x) - margin &&
                           screen.y > margin && screen.y < static_cast<float>(size.y) - margin;
                }
        if (fits) return;
    }
}

Stage::Stage(glm::ivec2 size) : size_(size), platform_(Engine::Platform::Create(true, size.x, size.y)) {
    ready_ = platform_->HasGraphics() && Engine::Renderer::Initialise(*platform_);
    if (!ready_) Engine::Log::Error("make_screenshots: no GL ES context (see above)");
    Engine::World::Reset();
    Engine::GameObject* cameraObject = Engine::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    camera_ = cameraObject->AddComponent<Engine::Camera>();
    Look::ApplyGameSky(*camera_);
    PlaceLookingAt(cameraObject, Look::kCameraOffset, glm::vec3(0.0f));
    Engine::GameObject* sun = Engine::GameObject::Create("Sun");
    // Standing at minus kSunDirection and facing the origin turns the object along kSunDirection
    // itself.
    PlaceLookingAt(sun, -Look::kSunDirection, glm::vec3(0.0f));
    Look::ApplyGameLight(*sun->AddComponent<Engine::DirectionalLight>());
}

Stage::~Stage() {
    // Members are destroyed after this body, so platform_ still exists during both calls.
    Engine::World::Reset();
    Engine::Renderer::Shutdown();
}

bool Stage::Save(const std::filesystem::path& out) {
    if (!ready_) return false;
    Engine::Renderer::RenderFrame();
    const bool saved = Engine::Renderer::SaveScreenshot(out);
    if (saved) std::printf("wrote %s (%dx%d)\n", out.string().c_str(), size_.x, size_.y);
    return saved;
}

} // namespace Screenshots
