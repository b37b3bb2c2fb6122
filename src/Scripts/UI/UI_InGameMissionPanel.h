#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "src/CorvoStudio/Frame/02_Manager/02_Event/Subscriptions.h"
#include "src/Scripts/EventArgs/InGameMissionArgs.h"

#include <array>
#include <string_view>

// The four mission rows (stars, base, river and railway tiles). A row pops up when its mission
// is set, counts progress as "current/target", and at the target hides the free slots for a
// moment, shrinks away, sends a burst of tile pictures to the tile counter and has the mission
// controller pay the reward.
class UI_InGameMissionPanel final : public Engine::Behaviour {
public:
    static constexpr std::string_view kTypeName = "UI_InGameMissionPanel";
    // Where a row's label is found when the scene sets none.
    static constexpr std::string_view kLabelPath = "labelFram/Bg/Text";
    static constexpr float kShowSeconds = 1.0f;
    static constexpr float kHideSeconds = 1.0f;
    // The wait before a reached row shrinks, and how long the free slots stay hidden.
    static constexpr float kTileRowCompleteDelaySeconds = 2.0f;
    static constexpr float kScoreRowCompleteDelaySeconds = 0.5f;
    static constexpr float kIndicatorHiddenSeconds = 3.2f;

    // Scene values: each row's object (hidden until its mission is set) and label.
    Engine::Ref<Engine::GameObject> Score, BaseTile, River, RailWay;
    Engine::Ref<Engine::Text> ScoreTmp, BaseTileTmp, RiverTileTmp, RailWayTmp;
    // Each row's mission: 0 <= current <= target while the row is shown.
    int targetScore = 0, currentScore = 0;
    int targetBaseTileNum = 0, currentBaseTileNum = 0;
    int targetRiverTileNum = 0, currentRiverTileNum = 0;
    int targetRailWayTileNum = 0, currentRailWayTileNum = 0;

    // Before the first frame: listens to the mission, progress and tutorial events.
    void Start() override;
    // When enabled: every row's count starts at 0.
    void OnEnable() override;
    // When destroyed: stops listening.
    void OnDestroy() override;

    // On the four mission-set events: shows the row with its new target.
    void OnScoreMissionSetTrigger(const InGameMissionArgs& args);
    void OnBaseTileMissionSetTrigger(const InGameMissionArgs& args);
    void OnRiverTileMissionSetTrigger(const InGameMissionArgs& args);
    void OnRailWayTileMissionSetTrigger(const InGameMissionArgs& args);
    // On "OnUI_TilePlacePanelClickWithConnectionNum": the confirmed tile's stars.
    void OnUI_TilePlacePanelClickWithConnectionNum(int ScoreNum);
    // On the three tile-count events: one tile each, whatever the payload.
    void OnBaseTileNumChange(int);
    void OnRiverTileNumChange(int);
    void OnRailWayTileNumChange(int);
    // On "OnFinishGuide": records this panel's tutorial when it is the one that finished.
    void OnFinishGuide(const Engine::Ref<Engine::GameObject>& guidePanel);
    // Raises "OnShowIndicator": the free slots come back.
    void ShowIndicator();
    // Whether a completed row is still on its way to paying its tiles.
    bool IsPayingReward() const;
    // The shown mission panel's answer; false when none is shown.
    static bool IsAnyRewardOnItsWay();

    static void Reflect(Engine::TypeBuilder<UI_InGameMissionPanel>& type);

private:
    enum RowIndex { kScoreRow, kBaseTileRow, kRiverTileRow, kRailWayTileRow, kRowCount };
    struct Row;
    static const Row& RowAt(RowIndex index);

    void SetMission(RowIndex index, const InGameMissionArgs& args, std::string_view eventName);
    void AddProgress(RowIndex index, int amount);
    void Complete(RowIndex index);
    void FinishCompletion(RowIndex index);
    // The row's label, looked up under the row on first use; null when there is none.
    Engine::Text* Label(RowIndex index);

    // Rows between reaching their target and the end of their shrink.
    std::array<bool, kRowCount> completing_{};
    std::array<Engine::Tween, kRowCount> showTweens_{};
    CorvoStudio::Frame::_02_Manager::Subscriptions subscriptions_;
};
