/*
 * Looks up and edits the records of a tile's sides, using the side object as the key. The methods
 * that take an object go through FindSide, a linear scan of tileDataBag, and change nothing, or
 * answer None, when the object is null or not a side of this tile.
 */
#include "src/Scripts/HexTile.h"

#include <algorithm>

TileData* HexTile::FindSide(const Engine::GameObject* obj) {
    // The cast is sound because this overload runs only on a non-const tile. The pointer aims into
    // tileDataBag, so adding or removing entries can leave it dangling.
    return const_cast<TileData*>(std::as_const(*this).FindSide(obj));
}

const TileData* HexTile::FindSide(const Engine::GameObject* obj) const {
    if (!obj) return nullptr;
    for (const TileSideEntry& entry : tileDataBag)
        if (entry.side.Get() == obj) return &entry.data;
    return nullptr;
}

SideType HexTile::GetSideTypeByObj(const Engine::GameObject* obj) const {
    const TileData* side = FindSide(obj);
    return side ? side->sideType : SideType::None;
}

// Records the link on this tile alone; the neighbour's own side needs a separate call.
void HexTile::SetSideConnection(const Engine::GameObject* obj, const Engine::Guid& oppsideGuid, const glm::vec3& opposidePos,
                                TileType oppoTileType) {
    TileData* side = FindSide(obj);
    if (!side) return;
    side->isConnected = true;
    side->oppSideTileId = oppsideGuid;
    side->oppSideTilePos = opposidePos;
    side->oppTileType = oppoTileType;
}

void HexTile::ResetConnectionStatusBySideObj(const Engine::GameObject* obj) {
    TileData* side = FindSide(obj);
    if (!side) return;
    side->isConnected = false;
    side->oppSideTileId = Engine::Guid();
    side->oppSideTilePos = glm::vec3(0.0f);
    side->oppTileType = TileType::Hex_None;
}

void HexTile::ResetConnectionStatus() {
    for (TileSideEntry& entry : tileDataBag) entry.data.isConnected = false;
}

int HexTile::CaculateTotalConnectionSide() const {
    return static_cast<int>(std::count_if(tileDataBag.begin(), tileDataBag.end(),
                                          [](const TileSideEntry& entry) { return entry.data.isConnected; }));
}
