#include "src/Scripts/Look/LookLighting.h"

#include "src/Scripts/Look/Palette.h"

namespace Look {

void ApplyGameLight(Engine::DirectionalLight& light) {
    // Ambient plus the sun on a level face comes to about 1: tops show their palette colour.
    light.color = {1.0f, 0.95f, 0.86f};
    light.intensity = 0.8f;
    light.ambientColor = {0.4f, 0.42f, 0.5f};
    light.shadowStrength = 0.55f;
}

void ApplyGameSky(Engine::Camera& camera) {
    camera.clearColor = Palette::FromHex(0x9CCBDA);
}

} // namespace Look
