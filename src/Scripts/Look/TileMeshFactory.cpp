/*
 * Turns a tile design into a mesh and keeps it for later requests. MeshFor looks the design up in
 * meshes_ and calls BuildMesh only when it is new. BuildMesh makes one layout, has the surface,
 * hub, prop and symbol helpers add to the same builder, then shrinks the result and names it.
 */
#include "src/Scripts/Look/TileMeshFactory.h"

#include "engine/render/MeshBuilder.h"
#include "src/Scripts/Look/HexGeometry.h"
#include "src/Scripts/Look/SideSymbols.h"
#include "src/Scripts/Look/TerrainProps.h"
#include "src/Scripts/Look/TileSurface.h"

#include <string>

namespace {

const char* TerrainName(SideType side) {
    switch (side) {
    case SideType::House:
        return "House";
    case SideType::Tree:
        return "Tree";
    case SideType::Land:
        return "Land";
    case SideType::River:
        return "River";
    case SideType::Railway:
        return "Railway";
    case SideType::Farm:
        return "Farm";
    case SideType::None:
        break;
    }
    return "None";
}

const char* TypeName(TileType type) {
    switch (type) {
    case TileType::Hex_River:
        return "Hex_River";
    case TileType::Hex_RailWay:
        return "Hex_RailWay";
    case TileType::Hex_Base:
        return "Hex_Base";
    case TileType::Hex_None:
        break;
    }
    return "Hex_None";
}

std::string MeshName(const Look::SideTerrains& sides, TileType type) {
    std::string name = "Tile";
    // Two appends: GCC 12 warns falsely (-Wrestrict) on "literal" + std::string&& here.
    for (size_t i = 0; i < sides.size(); ++i) {
        // A space before the first terrain and commas after it give, for example, "Tile
        // House,Tree,Land,Land,Farm,None Hex_Base".
        name += i == 0 ? ' ' : ',';
        name += TerrainName(sides[i]);
    }
    return name + " " + TypeName(type);
}

} // namespace

std::shared_ptr<Engine::Mesh> TileMeshFactory::MeshFor(const Look::SideTerrains& sides, TileType type) {
    // Given only a key, try_emplace adds a null pointer for a new design and leaves a known one
    // alone, so one search both finds the slot and tells whether to build.
    auto [slot, added] = meshes_.try_emplace({sides, type});
    if (added) slot->second = BuildMesh(sides, type);
    return slot->second;
}

TileMeshFactory& TileMeshFactory::Shared() {
    static TileMeshFactory factory;
    return factory;
}

std::shared_ptr<Engine::Mesh> TileMeshFactory::BuildMesh(const Look::SideTerrains& sides, TileType type) {
    const Look::TileLayout layout = Look::MakeTileLayout(sides, type);
    Engine::MeshBuilder builder;
    Look::AddTileSurface(builder, layout);
    Look::AddHubProps(builder, layout);
    for (int side = 0; side < Look::kSideCount; ++side) {
        Look::AddTerrainProps(builder, layout, side);
        Look::AddSideSymbol(builder, side, layout.sides[static_cast<size_t>(side)], Look::kGroundY);
    }
    // Drawn a hair inside the cell, so neighbouring tiles show a seam.
    Engine::MeshData data = builder.data();
    // Only x and z shrink, towards the mesh's origin; y keeps the heights the helpers gave. This
    // has to follow the last helper, or later parts would stay at full size.
    for (glm::vec3& position : data.positions) {
        position.x *= Look::kTileDrawScale;
        position.z *= Look::kTileDrawScale;
    }
    return std::make_shared<Engine::Mesh>(std::move(data), MeshName(sides, type));
}
