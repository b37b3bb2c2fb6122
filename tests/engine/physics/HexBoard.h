#pragma once
#include "engine/core/GameObject.h"
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace PhysicsTest {

// Neighbouring hex centres lie 1 unit apart; rows of axial r are this far apart in z.
inline const float kHexRowSpacing = std::sqrt(3.0f) / 2.0f;
inline constexpr float kTileRadius = 0.5f;

// Axial hex coordinates to a centre on the y = 0 plane.
inline glm::vec3 HexToWorld(int q, int r) {
    return {static_cast<float>(q) + 0.5f * static_cast<float>(r), 0.0f,
            kHexRowSpacing * static_cast<float>(r)};
}

// A roughly square block of tileCount hex tiles: root objects on the layer, each with a
// sphere of radius 0.5 at its centre. Row by row, so tiles[i] and tiles[i + 1] are neighbours
// within a row.
inline std::vector<Engine::GameObject*> BuildHexBoard(int tileCount, int layer = 0) {
    const int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(tileCount)))));
    std::vector<Engine::GameObject*> tiles;
    tiles.reserve(tileCount);
    for (int i = 0; i < tileCount; ++i) {
        const int r = i / columns;
        const int q = i % columns - r / 2; // keeps the block rectangular rather than slanted
        Engine::GameObject* tile =
            Engine::GameObject::Create("Tile " + std::to_string(q) + "," + std::to_string(r));
        tile->SetLayer(layer);
        tile->transform()->SetLocalPosition(HexToWorld(q, r));
        tile->AddComponent<Engine::SphereCollider>(glm::vec3(0.0f), kTileRadius);
        tiles.push_back(tile);
    }
    return tiles;
}

} // namespace PhysicsTest
