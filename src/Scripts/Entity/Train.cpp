/*
 * Places a new train through PlaceOn and starts its smoke only if that succeeded.
 */
#include "src/Scripts/Entity/Train.h"

#include "src/Scripts/HexTile.h"
#include "src/Scripts/TrainWay.h"

void Train::Init(HexTile* spawnTile) {
    const TrainWay* way = spawnTile ? spawnTile->gameObject()->GetComponent<TrainWay>() : nullptr;
    if (!PlaceOn(way ? way->startPoint.Get() : nullptr, "Train")) return;
    if (fx) fx->Play();
}
