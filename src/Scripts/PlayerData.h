#pragma once
#include <map>
#include "engine/reflect/TypeRegistry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The saved board: both strings are JSON written by the map registry, absent until first saved.
struct MapData {
    static constexpr std::string_view kTypeName = "MapData";

    // Tile design id -> placement strings of its placed tiles.
    std::optional<std::string> HexTilePosDict;
    // Positions of the free-slot indicators.
    std::optional<std::string> HexIndicatorList;

    static void Reflect(Engine::TypeBuilder<MapData>& type) {
        type.Field("HexTilePosDict", &MapData::HexTilePosDict)
            .Field("HexIndicatorList", &MapData::HexIndicatorList);
    }

    friend bool operator==(const MapData&, const MapData&) = default;
};

// Rewarded videos watched to the end, per day: countList[i] belongs to dateList[i], each date once.
struct DebugData {
    static constexpr std::string_view kTypeName = "DebugData";

    std::vector<std::string> dateList;
    std::vector<int32_t> countList;

    static void Reflect(Engine::TypeBuilder<DebugData>& type) {
        type.Field("dateList", &DebugData::dateList).Field("countList", &DebugData::countList);
    }

    friend bool operator==(const DebugData&, const DebugData&) = default;
};

// The player's progress. The values below are those of a new player.
struct PlayerData {
    static constexpr std::string_view kTypeName = "PlayerData";

    static constexpr int32_t kStartTileNum = 36;
    static constexpr int32_t kStartBoosterNum = 3;

    // The version of the app that created the record.
    std::string version;
    // Days redeemed in the current seven-day calendar, 0-6.
    int32_t dailyRewardsRedeemTimes = 0;
    // Day of the month of the latest daily-reward redeem; 0 = never.
    int32_t lastDailyRedeemDateTime = 0;
    // Local date ("yyyy-MM-dd") of the latest daily-reward redeem; "" = never, or a record
    // from before the date was kept (the day of the month above then decides).
    std::string lastDailyRedeemDate;
    int32_t TilePack = kStartBoosterNum;
    int32_t removerNum = kStartBoosterNum;
    int32_t refreshNum = kStartBoosterNum;
    int32_t undoNum = kStartBoosterNum;
    // Stars earned on the current map.
    int32_t starNum = 0;
    // Tiles left in the stack.
    int32_t currentTileNum = kStartTileNum;
    bool startGuideFinish = false;
    bool boosterGuideFinish = false;
    bool gameConnectionScoreGuideFinish = false;
    ::MapData MapData;
    ::DebugData DebugData;
    // Counts the key-value store must hold at least (the wheel's spins): written with the action
    // that earned them, so a kill before the store's own write is caught up at the next start.
    std::map<std::string, int32_t> keyValueCatchUp;

    static void Reflect(Engine::TypeBuilder<PlayerData>& type) {
        type.Field("version", &PlayerData::version)
            .Field("dailyRewardsRedeemTimes", &PlayerData::dailyRewardsRedeemTimes)
            .Field("lastDailyRedeemDateTime", &PlayerData::lastDailyRedeemDateTime)
            .Field("lastDailyRedeemDate", &PlayerData::lastDailyRedeemDate, Engine::kFieldAddedLater)
            .Field("TilePack", &PlayerData::TilePack)
            .Field("removerNum", &PlayerData::removerNum)
            .Field("refreshNum", &PlayerData::refreshNum)
            .Field("undoNum", &PlayerData::undoNum)
            .Field("starNum", &PlayerData::starNum)
            .Field("currentTileNum", &PlayerData::currentTileNum)
            .Field("startGuideFinish", &PlayerData::startGuideFinish)
            .Field("boosterGuideFinish", &PlayerData::boosterGuideFinish)
            .Field("gameConnectionScoreGuideFinish", &PlayerData::gameConnectionScoreGuideFinish)
            .Field("MapData", &PlayerData::MapData)
            .Field("DebugData", &PlayerData::DebugData)
            .Field("keyValueCatchUp", &PlayerData::keyValueCatchUp, Engine::kFieldAddedLater);
    }

    // Notes each value a game cannot reach and each board entry that does not read in damage,
    // and brings the values into range (PlayerDataChecks.cpp). Called on every copy read from disk.
    static void FindDamage(PlayerData& record, std::vector<std::string>& damage);

    friend bool operator==(const PlayerData&, const PlayerData&) = default;
};
