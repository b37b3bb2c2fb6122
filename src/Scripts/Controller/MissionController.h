#pragma once
#include "engine/reflect/TypeRegistry.h"
#include "src/CorvoStudio/Frame/01_Base/01_Singleton/SingletonMono.h"
#include "src/CorvoStudio/Frame/02_Manager/02_Event/Subscriptions.h"
#include "src/Scripts/PlayerData.h"
#include "src/Scripts/SO/MissionEvaluationWeightConfigSo.h"
#include "src/Scripts/SO/MissionRewardsConfigSo.h"

#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Starts missions as the player builds (earn stars; place base, river or railway tiles), draws
// their targets, and pays rewards: the missions' tiles, and every item reward of the other
// screens through SendRewards.
//
// Per kind, progress piles up while no mission of the kind runs; at the kind's threshold it
// drops to 0 and, with the kind's chance, a mission starts and is announced. The mission panel
// clears the running flag when the mission ends and asks for its reward.
//
// Stages: a kind's stage moves to its table's next entry when one of its missions starts while
// the number of placed tiles is a whole multiple (not 0) of the starting stack size, and goes
// back to the first entry after the table's last.
class MissionController final : public CorvoStudio::Frame::_01_Base::SingletonMono<MissionController> {
public:
    static constexpr std::string_view kTypeName = "MissionController";
    // The reward of each kind in the reward table.
    static constexpr std::string_view kScoreRewardId = "m1000";
    static constexpr std::string_view kBaseTileRewardId = "m1001";
    static constexpr std::string_view kRiverTileRewardId = "m1002";
    static constexpr std::string_view kRailWayTileRewardId = "m1003";
    // The largest target a mission may have; larger draws are cut to it.
    static constexpr int kMaxTarget = 100000;

    // Editor data: base target per stage, the target multiplier's range, and per kind the
    // progress to pile up before a mission may start and the chance that it then starts.
    std::vector<int> ScoreMissionSetting;
    std::vector<int> BaseTileMissionSetting;
    std::vector<int> RiverTileMissionSetting;
    std::vector<int> RailWayTileMissionSetting;
    glm::vec2 Multiply{0.0f, 0.0f};
    int ScoreMissionTriggerNum = 0;
    int BaseTileMissionTriggerNum = 0;
    int RiverTileMissionTriggerNum = 0;
    int RailWayTileMissionTriggerNum = 0;
    float MissionTriggerNum_ScoreRate = 0.0f;
    float MissionTriggerNum_BaseRate = 0.0f;
    float MissionTriggerNum_RiverRate = 0.0f;
    float MissionTriggerNum_RailWayRate = 0.0f;
    Engine::Ref<MissionRewardsConfigSo> missionRewardsConfig;
    Engine::Ref<MissionEvaluationWeightConfigSo> missionEvaluationWeightConfigData;

    // Runtime state; nothing of it is saved.
    bool isInScoreMissionProcess = false;
    bool isInBaseTileMissionProcess = false;
    bool isInRiverTileMissionProcess = false;
    bool isInRailWayTileMissionProcess = false;
    int currentScore = 0;
    int currentBaseTileNum = 0;
    int currentRiverTileNum = 0;
    int currentRailWayTileNum = 0;
    int currentScoreStage = 0;
    int currentBaseTileStage = 0;
    int currentRiverTileStage = 0;
    int currentRailWayTileStage = 0;
    bool isFirstScoreMission = false;
    bool isFirstBaseTileMission = false;
    bool isFirstRiverTileMission = false;
    bool isFirstRailWayTileMission = false;
    // The target of the mission that started last, of any kind.
    int targetScore = 0;
    // The score mission as the mission panel shows it.
    int CurrentScoreInMissionPanel = 0;
    int TargetScoreInMissionPanel = 0;

    // When created: publishes itself.
    void Awake() override;
    // Before the first frame: listens to the placement and tile-count events.
    void Start() override;
    // When destroyed: stops listening.
    void OnDestroy() override;

    // On "OnUI_TilePlacePanelClickWithConnectionNum": the confirmed tile's connected sides.
    void OnUI_TilePlacePanelClickWithConnectionNum(int score);
    // On "OnBaseTileNumChange", "OnRiverTileNumChange", "OnRailWayTileNumChange": one tile each.
    void OnBaseTileNumChange(int baseTileNum);
    void OnRiverTileNumChange(int riverTileNum);
    void OnRailWayTileNumChange(int railWayNum);

    // One progress event of one kind: piles up score and may start and announce a mission.
    void MissionTrigger(int score, const std::vector<int>& targetNums, int missionTriggerNum,
                        float missionTirggerRate, int& stageGap, bool& isInMissionProcess, int& currentNum,
                        bool& isFirstMission, std::string_view missionEventConst);
    // Draws a target from the table at the stage (moved on and kept in range first): the base
    // b times a random multiplier from Multiply, plus b. stageGap is the starting stack size.
    int CaculateTargetNum(const std::vector<int>& targetNums, int& currentNum, int& currentStage,
                          int stageGap);

    // The tiles of a finished mission, from the reward table.
    void SendScoreRewards();
    void SendTileRewards();
    void SendRiverRewards();
    void SendRailWayRewards();
    // Pays TileNum tiles (revive, tile pack).
    void SendTileRewards(int TileNum);
    // Pays any item into the record, raises "OnBoosterNumChange" and saves the record once;
    // an empty id or an amount of 0 does nothing.
    void SendRewards(std::string_view itemID, int rewardNum, const std::shared_ptr<PlayerData>& playerData);

    static void Reflect(Engine::TypeBuilder<MissionController>& type);

private:
    // The tile item's id in the item table; none (logged) when there is no table or entry.
    static std::optional<std::string> TileItemId();
    void SendMissionRewards(std::string_view rewardId);
    // The mission path: pays tiles only, the amount truncated toward zero.
    void SendRewards(const std::optional<std::string>& itemID, float rewardNum);
    // Adds tiles to the stack (saved there) and announces the change.
    static void PayTiles(int tileNum);

    CorvoStudio::Frame::_02_Manager::Subscriptions subscriptions_;
};
