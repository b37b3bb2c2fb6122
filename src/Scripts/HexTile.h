#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/math/Guid.h"
#include "engine/reflect/TypeRegistry.h"

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

// The terrain of one side of a tile. None answers for an object that is not a side.
enum class SideType : int32_t { House = 0, Tree = 1, Land = 2, River = 3, Railway = 4, Farm = 5, None = 6 };

// The category of a whole tile.
enum class TileType : int32_t { Hex_None = 0, Hex_Base = 1, Hex_River = 2, Hex_RailWay = 3 };

// One side of a tile: its terrain and, while it matches a neighbour, that neighbour.
struct TileData {
    static constexpr std::string_view kTypeName = "TileData";
    SideType sideType = SideType::Land;
    int sideNum = 1;
    bool isConnected = false;
    Engine::Guid oppSideTileId;
    glm::vec3 oppSideTilePos{0.0f};
    TileType oppTileType = TileType::Hex_None;

    static void Reflect(Engine::TypeBuilder<TileData>& type) {
        type.Field("sideType", &TileData::sideType)
            .Field("sideNum", &TileData::sideNum)
            .Field("isConnected", &TileData::isConnected)
            .Field("oppSideTileId", &TileData::oppSideTileId)
            .Field("oppSideTilePos", &TileData::oppSideTilePos)
            .Field("oppTileType", &TileData::oppTileType);
    }
};

// One entry of a tile's side map: the side object and its record.
struct TileSideEntry {
    static constexpr std::string_view kTypeName = "TileSideEntry";
    Engine::Ref<Engine::GameObject> side;
    TileData data;

    static void Reflect(Engine::TypeBuilder<TileSideEntry>& type) {
        type.Field("side", &TileSideEntry::side).Field("data", &TileSideEntry::data);
    }
};

// The tile component on a tile's root object. HexId names the design (every instance of a
// template carries the template's id); tileDataBag holds one record per side object, in
// side order.
class HexTile : public Engine::Behaviour {
public:
    static constexpr std::string_view kTypeName = "HexTile";

    Engine::Guid HexId;
    TileType tileType = TileType::Hex_Base;
    std::vector<TileSideEntry> tileDataBag;

    // The terrain of obj when it is a side of this tile, otherwise None.
    SideType GetSideTypeByObj(const Engine::GameObject* obj) const;
    void SetSideConnection(const Engine::GameObject* obj, const Engine::Guid& oppsideGuid, const glm::vec3& opposidePos,
                           TileType oppoTileType);
    void ResetConnectionStatusBySideObj(const Engine::GameObject* obj);
    // Clears isConnected on every side, keeping the last opposite id, position and category.
    void ResetConnectionStatus();
    int CaculateTotalConnectionSide() const;

    // The record of a side object of this tile, or null.
    TileData* FindSide(const Engine::GameObject* obj);
    const TileData* FindSide(const Engine::GameObject* obj) const;

    static void Reflect(Engine::TypeBuilder<HexTile>& type) {
        type.Field("HexId", &HexTile::HexId).Field("tileType", &HexTile::tileType).Field("tileDataBag", &HexTile::tileDataBag);
    }
};
