/*
 * Pairs layer numbers 8 to 12 with their names, taking both from the BoardLayers constants so that
 * code and registration can't drift apart.
 */
#include "src/Scripts/BoardLayers.h"

#include "engine/physics/LayerMask.h"

void RegisterBoardLayers() {
    using Engine::Layers;
    Layers::Define(BoardLayers::kHexTile, BoardLayers::kHexTileName);
    Layers::Define(BoardLayers::kTileSide, BoardLayers::kTileSideName);
    Layers::Define(BoardLayers::kIndicator, BoardLayers::kIndicatorName);
    Layers::Define(BoardLayers::kRiverWayPoint, BoardLayers::kRiverWayPointName);
    Layers::Define(BoardLayers::kTrainWayPoint, BoardLayers::kTrainWayPointName);
}
