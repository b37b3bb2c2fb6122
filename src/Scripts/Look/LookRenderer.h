#pragma once
#include "engine/core/Component.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "src/Scripts/HexTile.h"

#include <memory>
#include <string_view>
#include <vector>

// What a look object shows.
enum class LookKind : int32_t { Tile = 0, Slot = 1, Marker = 2, Cloud = 3, Boat = 4, Train = 5, Smoke = 6, TrayShelf = 7 };

// Names the shared mesh its object draws, and gives the object a MeshRenderer with it. A
// MeshRenderer's mesh is not a saved field, so clones and prefab instances get theirs back
// from this component when they wake.
class LookRenderer final : public Engine::Component {
public:
    static constexpr std::string_view kTypeName = "LookRenderer";

    LookKind kind = LookKind::Tile;
    std::vector<SideType> sides; // six terrains, for a tile
    TileType tileType = TileType::Hex_Base;
    int variant = 0; // which cloud

    LookRenderer() = default;
    LookRenderer(LookKind kind, std::vector<SideType> sides, TileType tileType, int variant);

    // Once, when the object first becomes active in a loaded scene: puts the mesh on the renderer.
    void Awake() override;

    // The object's MeshRenderer (added when missing) showing this look's mesh; the mesh stays
    // empty, with a warning, when the look is malformed (a tile without six sides).
    Engine::MeshRenderer* Apply();
    // The shared mesh of this look, null when malformed.
    std::shared_ptr<Engine::Mesh> ResolveMesh() const;

    static void Reflect(Engine::TypeBuilder<LookRenderer>& type) {
        type.Field("kind", &LookRenderer::kind)
            .Field("sides", &LookRenderer::sides)
            .Field("tileType", &LookRenderer::tileType)
            .Field("variant", &LookRenderer::variant);
    }
};
