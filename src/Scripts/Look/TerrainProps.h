#pragma once
#include "engine/render/MeshBuilder.h"
#include "src/Scripts/Look/TileLayout.h"

namespace Look {

// The small things standing on one side's wedge: houses, trees, stones, field rows, the
// river's ripples, the railway's sleepers and rails.
void AddTerrainProps(Engine::MeshBuilder& builder, const TileLayout& layout, int side);
// Ripples on the pool at the centre of a river tile (a railway hub's rails come with its sides).
void AddHubProps(Engine::MeshBuilder& builder, const TileLayout& layout);

} // namespace Look
