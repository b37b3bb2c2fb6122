#pragma once
#include "src/Scripts/HexTile.h"

#include <array>
#include <cstdint>
#include <glm/vec4.hpp>

// How a tile design's top is divided: six wedges, and on river and railway sides a channel
// (water or track) from the side's edge towards the centre, where a hub joins them.
namespace Look {

using SideTerrains = std::array<SideType, 6>;

enum class Channel { None, Water, Track };

inline constexpr float kHubRadius = 0.21f;                         // centre to a corner of the hub
inline constexpr float kHubEdgeDistance = kHubRadius * 0.8660254f; // centre to a hub edge
inline constexpr float kChannelHalfWidth = 0.09f;

struct TileLayout {
    SideTerrains sides{};
    TileType type = TileType::Hex_Base;
    // What fills the centre: water on a river tile with river sides, track on a railway tile
    // with railway sides, otherwise nothing (each wedge runs to the centre).
    Channel hub = Channel::None;
    // Varies prop placement between designs, the same for every build of one design.
    uint32_t seed = 0;

    Channel ChannelOf(int side) const;
    // The ground beside the channel, or the whole wedge when it has none.
    glm::vec4 GroundColor(int side) const;
};

// Sides that are not a terrain (None) are drawn as Land, with a warning.
TileLayout MakeTileLayout(const SideTerrains& sides, TileType type);

float SurfaceY(Channel channel);
glm::vec4 SurfaceColor(Channel channel);

// A repeatable value in [-1, 1] for a seed and a salt.
float Jitter(uint32_t seed, uint32_t salt);

} // namespace Look
