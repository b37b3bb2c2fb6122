#pragma once
#include <string>

namespace RenderBench {

// The game's portrait frame.
constexpr int kWidthPixels = 540;
constexpr int kHeightPixels = 960;
// How many catalogue designs the tiles are drawn from.
constexpr int kDesignCount = 6;

// A fresh world: the game's camera and sun, and tileCount catalogue tiles of kDesignCount
// designs (in turn) in a spiral around the origin, each turned by a multiple of 60 degrees.
// False, with why, when the catalogue cannot give the designs.
bool BuildTileField(int tileCount, std::string& why);

// Adds tileCount such tiles to the world as it is (the game's scene, say).
bool AddTiles(int tileCount, std::string& why);

} // namespace RenderBench
