/*
 * Places a new boat through PlaceOn, which removes it when the tile has no RiverWay.
 */
#include "src/Scripts/Entity/Boat.h"

#include "src/Scripts/HexTile.h"
#include "src/Scripts/RiverWay.h"

void Boat::Init(HexTile* spawnTile) {
    const RiverWay* way = spawnTile ? spawnTile->gameObject()->GetComponent<RiverWay>() : nullptr;
    PlaceOn(way ? way->StartPoint() : nullptr, "Boat");
}
