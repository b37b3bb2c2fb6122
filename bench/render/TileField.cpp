/*
 * Sets up a world full of catalogue tiles to render. The full build clears assets and world,
 * registers the types, adds the camera and light, and then runs the tile step, which can also run
 * alone on a world that is already set up. The tile step loads the catalogue, picks designs spread
 * across it, and gives each spiral cell a design and a turn worked out from its running index.
 */
#include "bench/render/TileField.h"

#include "bench/board/HexSpiral.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/World.h"
#include "engine/math/Euler.h"
#include "engine/reflect/Instantiate.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "src/Scripts/BoardLayers.h"
#include "src/Scripts/GameTypes.h"
#include "src/Scripts/Look/AttachLook.h"
#include "src/Scripts/Look/LookLighting.h"
#include "src/Scripts/SO/HexClassificationConfigSo.h"

#include <vector>

namespace RenderBench {
namespace {

// The main scene's camera and light.
constexpr glm::vec3 kCameraTiltDegrees{50.19f, 0.0f, 0.0f};
constexpr float kCameraFieldOfViewDegrees = 32.0f;
constexpr glm::vec3 kLightDegrees{55.0f, 35.0f, 0.0f};

void AddCameraAndLight() {
    Engine::GameObject* cameraObject = Engine::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform()->SetPosition(Look::kCameraOffset);
    cameraObject->transform()->SetRotation(Engine::QuatFromEulerDegrees(kCameraTiltDegrees));
    auto* camera = cameraObject->AddComponent<Engine::Camera>();
    camera->fieldOfViewDegrees = kCameraFieldOfViewDegrees;
    Look::ApplyGameSky(*camera);

    Engine::GameObject* lightObject = Engine::GameObject::Create("Directional Light");
    lightObject->transform()->SetRotation(Engine::QuatFromEulerDegrees(kLightDegrees));
    Look::ApplyGameLight(*lightObject->AddComponent<Engine::DirectionalLight>());
}

} // namespace

bool BuildTileField(int tileCount, std::string& why) {
    // This also forgets a root given to SetRoot, so the catalogue load looks the asset folder up
    // afresh.
    Engine::AssetDatabase::Reset();
    Engine::World::Reset();
    // Has to come before AddTiles: configuration assets are created through the type registry, by
    // the type name in their file.
    RegisterGameTypes();
    AddCameraAndLight();
    return AddTiles(tileCount, why);
}

bool AddTiles(int tileCount, std::string& why) {
    const auto* catalogue = Engine::AssetDatabase::Load<HexClassificationConfigSo>("tiles");
    // A missing catalogue and a short one leave with the same message. Past this check the stride
    // is at least 1.
    if (!catalogue || catalogue->allHexPrefabList.size() < static_cast<size_t>(kDesignCount)) {
        why = "the tile catalogue has fewer than " + std::to_string(kDesignCount) + " designs";
        return false;
    }
    // Designs from across the catalogue, so that categories mix.
    std::vector<const Engine::GameObject*> designs;
    // Integer division: 20 prefabs give stride 3 and the picks 0, 3, 6, 9, 12 and 15. The last
    // pick, 5 * stride, stays below the list's size.
    const size_t stride = catalogue->allHexPrefabList.size() / kDesignCount;
    for (int i = 0; i < kDesignCount; ++i) designs.push_back(catalogue->allHexPrefabList[i * stride]->gameObject());

    int index = 0;
    for (const HexSpiral::Axial& cell : HexSpiral::Cells(tileCount)) {
        // The turn moves on after each full round of designs: tiles 0 to 5 get 0 degrees, 6 to 11
        // get 60, and tile 36 starts again at 0.
        const float turnDegrees = 60.0f * static_cast<float>((index / kDesignCount) % 6);
        Engine::Instantiate(designs[index % designs.size()], HexSpiral::WorldOf(cell),
                            Engine::QuatFromEulerDegrees({0.0f, turnDegrees, 0.0f}));
        ++index;
    }
    return true;
}

} // namespace RenderBench
