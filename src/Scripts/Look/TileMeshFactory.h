#pragma once
#include "engine/render/Mesh.h"
#include "src/Scripts/Look/TileLayout.h"

#include <map>
#include <memory>
#include <utility>

// Low-poly meshes of tile designs, one per distinct (six side terrains, tile type), made on
// first use and shared after: every tile of a design uses the same Mesh, so the renderer
// draws them all in one instanced call.
class TileMeshFactory {
public:
    // The mesh of a design, built on the first request.
    std::shared_ptr<Engine::Mesh> MeshFor(const Look::SideTerrains& sides, TileType type);
    size_t cachedDesignCount() const { return meshes_.size(); }

    // The factory every tile look in the game draws from.
    static TileMeshFactory& Shared();

    // A new mesh of a design, not cached.
    static std::shared_ptr<Engine::Mesh> BuildMesh(const Look::SideTerrains& sides, TileType type);

private:
    std::map<std::pair<Look::SideTerrains, TileType>, std::shared_ptr<Engine::Mesh>> meshes_;
};
