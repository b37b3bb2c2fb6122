/*
 * Turns six side terrains and a tile type into a layout, and supplies the surface heights, colours
 * and repeatable offsets used with it. MakeTileLayout first replaces invalid sides with Land, then
 * derives the hub and the seed, so both rest on the corrected sides. The member functions index
 * sides unchecked and need a side from 0 to 5.
 */
#include "src/Scripts/Look/TileLayout.h"

#include "engine/core/Log.h"
#include "src/Scripts/Look/HexGeometry.h"
#include "src/Scripts/Look/Palette.h"

#include <algorithm>

namespace Look {

Channel TileLayout::ChannelOf(int side) const {
    switch (sides[static_cast<size_t>(side)]) {
    case SideType::River:
        return Channel::Water;
    case SideType::Railway:
        return Channel::Track;
    default:
        return Channel::None;
    }
}

glm::vec4 TileLayout::GroundColor(int side) const {
    switch (ChannelOf(side)) {
    case Channel::Water:
        return Palette::kBankGrass;
    case Channel::Track:
        return Palette::kEmbankment;
    case Channel::None:
        break;
    }
    return Palette::Terrain(sides[static_cast<size_t>(side)]);
}

TileLayout MakeTileLayout(const SideTerrains& sides, TileType type) {
    TileLayout layout;
    layout.sides = sides;
    layout.type = type;
    for (SideType& side : layout.sides) {
        const int value = static_cast<int>(side);
        // Relies on House and Farm being the lowest and highest terrain values; a terrain numbered
        // outside them would be drawn as Land.
        if (value < static_cast<int>(SideType::House) || value > static_cast<int>(SideType::Farm)) {
            Engine::Log::Warning("TileLook: a side without a terrain is drawn as Land");
            side = SideType::Land;
        }
    }
    auto has = [&](SideType terrain) {
        return std::find(layout.sides.begin(), layout.sides.end(), terrain) != layout.sides.end();
    };
    // Type and sides must agree: river sides on a tile of another type keep their channels but get
    // no hub.
    if (type == TileType::Hex_River && has(SideType::River)) layout.hub = Channel::Water;
    if (type == TileType::Hex_RailWay && has(SideType::Railway)) layout.hub = Channel::Track;
    uint32_t seed = 2166136261u;
    // Order counts in this mix, so the same terrains turned by one side generally give another
    // seed.
    for (SideType side : layout.sides)
        seed = (seed ^ static_cast<uint32_t>(side)) * 16777619u;
    layout.seed = (seed ^ static_cast<uint32_t>(type)) * 16777619u;
    return layout;
}

float SurfaceY(Channel channel) {
    switch (channel) {
    case Channel::Water:
        return kWaterSurfaceY;
    case Channel::Track:
        return kTrackBedY;
    case Channel::None:
        break;
    }
    return kGroundY;
}

glm::vec4 SurfaceColor(Channel channel) {
    switch (channel) {
    case Channel::Water:
        return Palette::Terrain(SideType::River);
    case Channel::Track:
        return Palette::Terrain(SideType::Railway);
    case Channel::None:
        break;
    }
    return Palette::Terrain(SideType::Land);
}

float Jitter(uint32_t seed, uint32_t salt) {
    uint32_t x = seed ^ (salt * 0x9E3779B9u);
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    // The low 16 bits span 0 to 65535, so 0 gives -1 and 65535 gives 65535 / 32767.5 - 1 = 1.
    return static_cast<float>(x & 0xFFFFu) / 32767.5f - 1.0f;
}

} // namespace Look
