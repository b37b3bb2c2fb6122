/*
 * Starts missions from game events and pays out rewards. Four event handlers feed one shared
 * routine, each passing references to its own counter, stage and running flag; the routine counts
 * up to a threshold, draws a chance, works out a target and announces the mission. Rewards come
 * from a table, as a plain number of tiles, or as an item id with a player record. Tiles from all
 * these routes end in PayTiles, because HexController owns the stack count, while the other items
 * are counts written straight into the record.
 */
#include "src/Scripts/Controller/MissionController.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "src/CorvoStudio/Frame/01_Base/01_Singleton/Require.h"
#include "src/CorvoStudio/Frame/01_Base/Handler.h"
#include "src/CorvoStudio/Frame/02_Manager/02_Event/EventManager.h"
#include "src/CorvoStudio/Frame/03_System/01_Save/SaveManager.h"
#include "src/Scripts/Controller/HexController.h"
#include "src/Scripts/EventArgs/InGameMissionArgs.h"
#include "src/Scripts/Manager/GameConfigManager.h"
#include "src/Scripts/Manager/HexMapManager.h"
#include "src/Scripts/PlayerDataManager.h"
#include "src/Scripts/ProjectConst.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

using CorvoStudio::Frame::_01_Base::Bind;
using CorvoStudio::Frame::_01_Base::Require;
using CorvoStudio::Frame::_02_Manager::EventManager;

namespace {

// count + n, kept between 0 and the largest count a record holds.
void AddCount(int32_t& count, int n) {
    // Summed in 64 bits so that it cannot overflow: 2147483647 plus 1 stays at 2147483647, and 2
    // plus -5 becomes 0.
    const int64_t sum = static_cast<int64_t>(count) + n;
    count = static_cast<int32_t>(std::clamp<int64_t>(sum, 0, std::numeric_limits<int32_t>::max()));
}

} // namespace

void MissionController::Reflect(Engine::TypeBuilder<MissionController>& type) {
    using M = MissionController;
    using Engine::kFieldTransient;
    // Fields without kFieldTransient are the settings of the missions; those with it are state
    // that changes during play.
    type.Field("ScoreMissionSetting", &M::ScoreMissionSetting)
        .Field("BaseTileMissionSetting", &M::BaseTileMissionSetting)
        .Field("RiverTileMissionSetting", &M::RiverTileMissionSetting)
        .Field("RailWayTileMissionSetting", &M::RailWayTileMissionSetting)
        .Field("Multiply", &M::Multiply)
        .Field("ScoreMissionTriggerNum", &M::ScoreMissionTriggerNum)
        .Field("BaseTileMissionTriggerNum", &M::BaseTileMissionTriggerNum)
        .Field("RiverTileMissionTriggerNum", &M::RiverTileMissionTriggerNum)
        .Field("RailWayTileMissionTriggerNum", &M::RailWayTileMissionTriggerNum)
        .Field("MissionTriggerNum_ScoreRate", &M::MissionTriggerNum_ScoreRate)
        .Field("MissionTriggerNum_BaseRate", &M::MissionTriggerNum_BaseRate)
        .Field("MissionTriggerNum_RiverRate", &M::MissionTriggerNum_RiverRate)
        .Field("MissionTriggerNum_RailWayRate", &M::MissionTriggerNum_RailWayRate)
        .Field("missionRewardsConfig", &M::missionRewardsConfig)
        .Field("missionEvaluationWeightConfigData", &M::missionEvaluationWeightConfigData)
        .Field("isInScoreMissionProcess", &M::isInScoreMissionProcess, kFieldTransient)
        .Field("isInBaseTileMissionProcess", &M::isInBaseTileMissionProcess, kFieldTransient)
        .Field("isInRiverTileMissionProcess", &M::isInRiverTileMissionProcess, kFieldTransient)
        .Field("isInRailWayTileMissionProcess", &M::isInRailWayTileMissionProcess, kFieldTransient)
        .Field("currentScore", &M::currentScore, kFieldTransient)
        .Field("currentBaseTileNum", &M::currentBaseTileNum, kFieldTransient)
        .Field("currentRiverTileNum", &M::currentRiverTileNum, kFieldTransient)
        .Field("currentRailWayTileNum", &M::currentRailWayTileNum, kFieldTransient)
        .Field("currentScoreStage", &M::currentScoreStage, kFieldTransient)
        .Field("currentBaseTileStage", &M::currentBaseTileStage, kFieldTransient)
        .Field("currentRiverTileStage", &M::currentRiverTileStage, kFieldTransient)
        .Field("currentRailWayTileStage", &M::currentRailWayTileStage, kFieldTransient)
        .Field("targetScore", &M::targetScore, kFieldTransient)
        .Field("CurrentScoreInMissionPanel", &M::CurrentScoreInMissionPanel, kFieldTransient)
        .Field("TargetScoreInMissionPanel", &M::TargetScoreInMissionPanel, kFieldTransient);
}

void MissionController::Awake() {
    SingletonMono<MissionController>::Awake();
}

void MissionController::Start() {
    // Without events no handler is attached, but the reward methods can still be called directly.
    if (!Require<EventManager>("MissionController", "no mission starts")) return;
    auto& on = subscriptions_;
    on.Listen(ProjectConst::OnUI_TilePlacePanelClickWithConnectionNum,
              Bind<&MissionController::OnUI_TilePlacePanelClickWithConnectionNum>(this));
    on.Listen(ProjectConst::OnBaseTileNumChange, Bind<&MissionController::OnBaseTileNumChange>(this));
    on.Listen(ProjectConst::OnRiverTileNumChange, Bind<&MissionController::OnRiverTileNumChange>(this));
    on.Listen(ProjectConst::OnRailWayTileNumChange, Bind<&MissionController::OnRailWayTileNumChange>(this));
}

void MissionController::OnDestroy() { subscriptions_.Clear(); }

// Here the event's number itself is added, so one well connected tile can bring a score mission
// much closer.
void MissionController::OnUI_TilePlacePanelClickWithConnectionNum(int score) {
    MissionTrigger(score, ScoreMissionSetting, ScoreMissionTriggerNum, MissionTriggerNum_ScoreRate,
                   currentScoreStage, isInScoreMissionProcess, currentScore, isFirstScoreMission,
                   ProjectConst::OnScoreMissionSetTrigger);
}

// The number in the event is ignored: each event counts as one, whatever it carries. The river and
// railway handlers do the same.
void MissionController::OnBaseTileNumChange(int) {
    MissionTrigger(1, BaseTileMissionSetting, BaseTileMissionTriggerNum, MissionTriggerNum_BaseRate,
                   currentBaseTileStage, isInBaseTileMissionProcess, currentBaseTileNum,
                   isFirstBaseTileMission, ProjectConst::OnBaseTileMissionSetTrigger);
}

void MissionController::OnRiverTileNumChange(int) {
    MissionTrigger(1, RiverTileMissionSetting, RiverTileMissionTriggerNum, MissionTriggerNum_RiverRate,
                   currentRiverTileStage, isInRiverTileMissionProcess, currentRiverTileNum,
                   isFirstRiverTileMission, ProjectConst::OnRiverTileMissionSetTrigger);
}

void MissionController::OnRailWayTileNumChange(int) {
    MissionTrigger(1, RailWayTileMissionSetting, RailWayTileMissionTriggerNum, MissionTriggerNum_RailWayRate,
                   currentRailWayTileStage, isInRailWayTileMissionProcess, currentRailWayTileNum,
                   isFirstRailWayTileMission, ProjectConst::OnRailWayTileMissionSetTrigger);
}

// All reference parameters are the state of one mission kind, so the kinds advance independently.
// The parameter stageGap is that kind's current stage and is handed on as currentStage; the gap
// between stages is a different value, taken from HexController below.
void MissionController::MissionTrigger(int score, const std::vector<int>& targetNums, int missionTriggerNum,
                                       float missionTirggerRate, int& stageGap, bool& isInMissionProcess,
                                       int& currentNum, bool& isFirstMission,
                                       std::string_view missionEventConst) {
    // While a mission of this kind runs, its events are not counted at all, so the next one starts
    // from an empty counter.
    if (isInMissionProcess) return;
    // Added in 64 bits and capped, so a large score cannot wrap round to a negative count.
    currentNum = static_cast<int>(
        std::min<int64_t>(static_cast<int64_t>(currentNum) + score, std::numeric_limits<int>::max()));
    if (currentNum < missionTriggerNum) return;
    // Reset before the chance is drawn, so a failed draw costs the whole count. Any surplus is
    // dropped too: with a threshold of 10, a count of 8 plus 3 goes to 0, not 1.
    currentNum = 0;
    // With a rate of 0.3, a draw of 0.5 ends here and a draw of 0.2 starts a mission.
    if (Engine::Random::Value() > missionTirggerRate) return;
    // Tested before the flag is raised; otherwise an empty table would mark the kind as running
    // with no mission announced.
    if (targetNums.empty()) {
        Engine::Log::Error("MissionController: the target table of " + std::string(missionEventConst) +
                           " is empty; no mission starts");
        return;
    }
    // Set before the event goes out, so listeners already find the mission running and counts they
    // cause are held off.
    isInMissionProcess = true;
    isFirstMission = true;
    const HexController* hexController = HexController::Instance();
    // One field serves all kinds and holds the target of the mission started last; listeners get
    // their own in the event's arguments. Without a HexController the gap is 0, which keeps the
    // stage where it is.
    targetScore = CaculateTargetNum(targetNums, currentNum, stageGap,
                                    hexController ? hexController->InitialTileNum() : 0);
    if (EventManager* events = EventManager::Instance())
        events->EventTrigger<InGameMissionArgs>(missionEventConst,
                                                InGameMissionArgs(targetScore, missionEventConst));
}

int MissionController::CaculateTargetNum(const std::vector<int>& targetNums, int&, int& currentStage,
                                         int stageGap) {
    if (targetNums.empty()) return 1;
    const HexMapManager* registry = HexMapManager::Instance();
    const int placed = registry ? registry->TotalTiles() : 0;
    // The stage moves only if the number of placed tiles is an exact multiple of the gap at this
    // moment: with a gap of 30, a mission starting at 60 tiles advances it and one at 61 does not.
    // Testing the gap first also keeps the remainder from dividing by zero.
    if (stageGap > 0 && placed > 0 && placed % stageGap == 0) ++currentStage;
    const int stages = static_cast<int>(targetNums.size());
    currentStage = std::clamp(currentStage, 0, stages);
    // After the last entry the table starts over: with three entries, stage 2 advances to 3 and
    // becomes 0. The clamp above brings a stage outside the table to one of its ends first, so the
    // index below is valid.
    if (currentStage == stages) currentStage = 0;

    const float multiplier = Engine::Random::Range(Multiply.x, Multiply.y);
    const float base = static_cast<float>(targetNums[static_cast<size_t>(currentStage)]);
    // The multiplier is a share added on top, not the whole factor: a base of 20 with 0.5 gives
    // 30, and with 0 stays 20.
    const float target = base * multiplier + base;
    // NaN would pass the comparison with 1, so it needs the separate test; converting it to int
    // would be undefined.
    if (!std::isfinite(target) || target < 1.0f) {
        Engine::Log::Error("MissionController: a mission target of " + std::to_string(target) +
                           " (check the target table and Multiply); the mission asks for 1");
        return 1;
    }
    // Capped while still a float, so the conversion never sees more than kMaxTarget. The fraction
    // is cut off: 37.5 asks for 37.
    return static_cast<int>(std::min(target, static_cast<float>(kMaxTarget)));
}

// An empty result means tiles cannot be paid; the callers then pay nothing, and the error is
// logged once, here.
std::optional<std::string> MissionController::TileItemId() {
    const GameConfigManager* config = GameConfigManager::Instance();
    if (!config || !config->ItemIDConfig) {
        Engine::Log::Error("MissionController: no item table; tiles cannot be paid");
        return std::nullopt;
    }
    return config->ItemIDConfig->GetItemIDByEnum(ItemNameEnum::Tile);
}

// The four mission rewards differ only in the row of the reward table they name; the amount does
// not depend on the target reached.
void MissionController::SendScoreRewards() {
    SendMissionRewards(kScoreRewardId);
}
void MissionController::SendTileRewards() {
    SendMissionRewards(kBaseTileRewardId);
}
void MissionController::SendRiverRewards() {
    SendMissionRewards(kRiverTileRewardId);
}
void MissionController::SendRailWayRewards() {
    SendMissionRewards(kRailWayTileRewardId);
}

void MissionController::SendMissionRewards(std::string_view rewardId) {
    const std::optional<std::string> itemID = TileItemId();
    if (!itemID) return;
    if (!missionRewardsConfig) {
        Engine::Log::Error("MissionController: no reward table; reward " + std::string(rewardId) +
                           " pays nothing");
        return;
    }
    // An optional id with a float picks the overload that pays tiles only, not the one that writes
    // into a player record.
    SendRewards(itemID, missionRewardsConfig->GetItemRewardNum(rewardId, *itemID));
}

// Pays the number given, without the reward table that the overload without arguments uses.
void MissionController::SendTileRewards(int TileNum) {
    SendRewards(TileItemId(), static_cast<float>(TileNum));
}

void MissionController::SendRewards(const std::optional<std::string>& itemID, float rewardNum) {
    if (!itemID || rewardNum == 0.0f) return;
    // This route pays nothing but tiles; another id from the item table ends here without a
    // message.
    if (*itemID != ItemIds::kTile) return;
    // An amount out of range is refused, not capped as a mission target is. The test precedes the
    // conversion to int, which is undefined for such values. A negative amount within the range
    // passes and takes tiles away.
    if (!std::isfinite(rewardNum) || std::abs(rewardNum) > static_cast<float>(kMaxTarget)) {
        Engine::Log::Error("MissionController: a tile reward of " + std::to_string(rewardNum) +
                           " is not paid");
        return;
    }
    // Cut towards zero: 2.9 pays 2, and 0.5 pays nothing and raises no event.
    const int tileNum = static_cast<int>(rewardNum);
    if (tileNum != 0) PayTiles(tileNum);
}

void MissionController::PayTiles(int tileNum) {
    HexController* hexController = HexController::Instance();
    if (!hexController) {
        Engine::Log::Error("MissionController: no HexController; " + std::to_string(tileNum) +
                           " tiles are not paid");
        return;
    }
    // ChangeTileNum saves the count but raises no event, so the event follows here, once the new
    // count can be read. It carries the difference, whereas HexController's start-up read sends
    // the whole count under the same name.
    hexController->ChangeTileNum(tileNum);
    if (EventManager* events = EventManager::Instance())
        events->EventTrigger<int>(ProjectConst::OnUI_TileSpawnListNumChange, tileNum);
}

void MissionController::SendRewards(std::string_view itemID, int rewardNum,
                                    const std::shared_ptr<PlayerData>& playerData) {
    if (itemID.empty() || rewardNum == 0) return;
    if (!playerData) {
        Engine::Log::Error("MissionController: item " + std::string(itemID) +
                           " paid into no player record; dropped");
        return;
    }
    // The stack lives in the record too: its save and the counts' save reach the disk as one write.
    const CorvoStudio::Frame::_03_System::SaveManager::SaveBatch oneWrite;
    // Tiles are not added to playerData here, because HexController keeps its own count and writes
    // it over the record's at each change. An id that matches none of these branches changes no
    // count, yet the event and the save below still run.
    if (itemID == ItemIds::kTile)
        PayTiles(rewardNum);
    else if (itemID == ItemIds::kRemover)
        AddCount(playerData->removerNum, rewardNum);
    else if (itemID == ItemIds::kRefresher)
        AddCount(playerData->refreshNum, rewardNum);
    else if (itemID == ItemIds::kUndo)
        AddCount(playerData->undoNum, rewardNum);
    else if (itemID == ItemIds::kTilePack)
        AddCount(playerData->TilePack, rewardNum);
    // Raised after the counts have changed, so that listeners read the new ones.
    if (EventManager* events = EventManager::Instance())
        events->EventTrigger(ProjectConst::OnBoosterNumChange);
    // oneWrite is still alive here, so for a tile reward this save joins the one made inside
    // PayTiles.
    if (PlayerDataManager* players = PlayerDataManager::Instance())
        players->SavePlayerData(playerData, false);
    else
        Engine::Log::Error("MissionController: no PlayerDataManager; the reward is not saved");
}
