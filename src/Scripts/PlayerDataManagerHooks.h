#pragma once
#include "engine/math/Guid.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

// What PlayerDataManager calls in parts of the game that connect themselves later. A hook left
// empty is reported as a warning and skipped; nothing stands in for it.
struct PlayerDataManagerHooks {
    using TilePositions = std::map<Engine::Guid, std::vector<std::string>>;

    // SavePlayerData with isSaveMapData: HexMapManager.MapDataToJsonString().
    std::function<std::string()> mapDataToJsonString;
    // PlayerMapDataConvert: HexMapManager.JsonStringToMapData(jsonString).
    std::function<TilePositions(const std::string& jsonString)> jsonStringToMapData;
    // When a new player record is made: the application's version string.
    std::function<std::string()> appVersion;
};
