#pragma once
#include "engine/render/MeshBuilder.h"
#include "src/Scripts/Look/TileLayout.h"

namespace Look {

// The tile's body: the top of every wedge (ground, channels and the hub), the steps where
// surfaces of different heights meet, and the skirt around the outside.
void AddTileSurface(Engine::MeshBuilder& builder, const TileLayout& layout);

} // namespace Look
