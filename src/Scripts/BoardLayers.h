#pragma once
#include <string_view>

// The object layers of the board. Prefabs name layers by number, so the numbers are fixed here.
struct BoardLayers {
    // Tile roots: the group check, the free-side rays and eliminate picking.
    static constexpr int kHexTile = 8;
    // The six side objects of a tile: the connection check.
    static constexpr int kTileSide = 9;
    // Free slots: pressed by the player, and in the way of the free-side rays.
    static constexpr int kIndicator = 10;
    // Waypoints along rivers and tracks, for boats and trains.
    static constexpr int kRiverWayPoint = 11;
    static constexpr int kTrainWayPoint = 12;

    static constexpr std::string_view kHexTileName = "HexTile";
    static constexpr std::string_view kTileSideName = "TileSide";
    static constexpr std::string_view kIndicatorName = "Indicator";
    static constexpr std::string_view kRiverWayPointName = "RiverWayPoint";
    static constexpr std::string_view kTrainWayPointName = "TrainWayPoint";
};

// Names the board's layers; the app calls it once at start, before any prefab is read.
void RegisterBoardLayers();
