#pragma once
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"

#include <glm/vec3.hpp>

// The light and sky the tile colours were chosen under: a warm sun from behind the player's
// left shoulder, soft blue shadows, a pale sea-blue sky.
namespace Look {

// The way the sunlight travels (towards +x, down, away from the camera).
inline constexpr glm::vec3 kSunDirection{0.55f, -1.0f, 0.75f};
// The game's camera: above and behind the board, looking at its centre.
inline constexpr glm::vec3 kCameraOffset{0.0f, 9.0f, -7.5f};

void ApplyGameLight(Engine::DirectionalLight& light);
void ApplyGameSky(Engine::Camera& camera);

} // namespace Look
