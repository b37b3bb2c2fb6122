#pragma once
#include "engine/render/MeshBuilder.h"
#include "src/Scripts/HexTile.h"

namespace Look {

// A small raised shape near the edge of a side, one shape per terrain, so sides can be told
// apart without colour: House a square, Tree a triangle, Land a dot, River a wave, Railway
// two bars, Farm a cross.
void AddSideSymbol(Engine::MeshBuilder& builder, int side, SideType terrain, float groundY);

// Where a side's symbol stands: along the side's direction and across it, in tile units.
inline constexpr float kSymbolAlong = 0.445f;
inline constexpr float kSymbolAcross = 0.165f;

} // namespace Look
