#pragma once
#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"

#include <filesystem>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

namespace Screenshots {

void PlaceLookingAt(Engine::GameObject* object, const glm::vec3& position, const glm::vec3& target);

// Backs the camera away along the game's view direction until every tile corner is on screen.
void FrameBoard(Engine::Camera& camera, const std::vector<glm::vec3>& tileCenters, glm::ivec2 size);

// A headless frame of the given size with the game's camera, sun and sky; the scene is built
// by the caller between construction and Save.
class Stage {
public:
    explicit Stage(glm::ivec2 size);
    ~Stage();
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    Engine::Camera& camera() { return *camera_; }
    glm::ivec2 size() const { return size_; }
    // Renders a frame of the scene as it stands and writes it as a PNG.
    bool Save(const std::filesystem::path& out);

private:
    glm::ivec2 size_;
    std::unique_ptr<Engine::Platform> platform_;
    bool ready_ = false;
    Engine::Camera* camera_ = nullptr;
};

} // namespace Screenshots
