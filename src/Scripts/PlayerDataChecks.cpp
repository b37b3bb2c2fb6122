/*
 * Mends a player record in place and reports each repair as a line of text. ClampToValidRanges
 * handles the counts and the redeem date; FindDamage runs it first, then reads both board strings
 * through HexMapStrings and puts the reader's problems into the same report.
 */
#include "src/Scripts/PlayerDataChecks.h"

#include "engine/core/Clock.h"
#include "src/Scripts/GameLimits.h"
#include "src/Scripts/Manager/HexMapStrings.h"

#include <algorithm>

namespace {

// Both bounds are allowed values. The line is made before value is overwritten because it names
// both: a day of 40 with the bounds 0 and 31 reports 40 and keeps 31.
void Clamp(std::vector<std::string>& changes, const std::string& field, int32_t& value, int32_t low, int32_t high) {
    const int32_t kept = std::clamp(value, low, high);
    if (kept == value) return;
    changes.push_back(field + " " + std::to_string(value) + " is out of range; kept as " + std::to_string(kept));
    value = kept;
}

} // namespace

std::vector<std::string> ClampToValidRanges(PlayerData& record) {
    using namespace GameLimits;
    std::vector<std::string> changes;
    Clamp(changes, "dailyRewardsRedeemTimes", record.dailyRewardsRedeemTimes, 0, 6);
    Clamp(changes, "lastDailyRedeemDateTime", record.lastDailyRedeemDateTime, 0, 31);
    if (!record.lastDailyRedeemDate.empty()) {
        const auto date = Engine::LocalDateTime::Parse(record.lastDailyRedeemDate);
        // Writing the parsed date out again and comparing also refuses text that parses but is not
        // in the exact stored form.
        if (!date || date->ToDateString() != record.lastDailyRedeemDate) {
            changes.push_back("lastDailyRedeemDate '" + record.lastDailyRedeemDate +
                              "' is not a date yyyy-MM-dd; cleared (the day of the month decides)");
            record.lastDailyRedeemDate.clear();
        }
    }
    Clamp(changes, "TilePack", record.TilePack, 0, kMaxHeldCount);
    Clamp(changes, "removerNum", record.removerNum, 0, kMaxHeldCount);
    Clamp(changes, "refreshNum", record.refreshNum, 0, kMaxHeldCount);
    Clamp(changes, "undoNum", record.undoNum, 0, kMaxHeldCount);
    Clamp(changes, "starNum", record.starNum, 0, kMaxStarNum);
    Clamp(changes, "currentTileNum", record.currentTileNum, 0, kMaxHeldCount);
    // Only the counts are checked here; a countList of another length than dateList is evened out
    // in AddDebugDateCount.
    for (size_t i = 0; i < record.DebugData.countList.size(); ++i)
        Clamp(changes, "DebugData.countList[" + std::to_string(i) + "]", record.DebugData.countList[i], 0, kMaxHeldCount);
    return changes;
}

void PlayerData::FindDamage(PlayerData& record, std::vector<std::string>& damage) {
    for (std::string& change : ClampToValidRanges(record)) damage.push_back(std::move(change));
    // A board string with flaws is repaired to the entries that read, so that the record written
    // back is sound: left as it was, it would be set aside again at every start.
    HexMapStrings::Problems problems;
    if (record.MapData.HexTilePosDict) {
        const HexMapStrings::TilePositions kept = HexMapStrings::MapFromJson(*record.MapData.HexTilePosDict, problems);
        // A string without problems keeps its exact text. One that is no JSON object at all
        // becomes an empty map.
        if (!problems.empty()) record.MapData.HexTilePosDict = HexMapStrings::MapToJson(kept);
    }
    for (const std::string& problem : problems) damage.push_back("MapData.HexTilePosDict: " + problem);
    // Without this, flaws of the map would count as flaws of the indicator list, which would then
    // be rewritten and reported for them.
    problems.clear();
    if (record.MapData.HexIndicatorList) {
        const std::vector<glm::vec3> kept = HexMapStrings::IndicatorsFromJson(*record.MapData.HexIndicatorList, problems);
        if (!problems.empty()) record.MapData.HexIndicatorList = HexMapStrings::IndicatorsToJson(kept);
    }
    for (const std::string& problem : problems) damage.push_back("MapData.HexIndicatorList: " + problem);
}
