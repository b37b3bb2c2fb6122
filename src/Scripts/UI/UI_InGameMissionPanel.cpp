/*
 * Turns mission events into four progress rows and, when a row reaches its target, into a payout
 * by the mission controller. A mission-set event goes through SetMission, which shows the row and
 * stores its target; progress events go through AddProgress, which counts only on a shown row.
 * Reaching the target starts Complete, whose shrink tween ends in FinishCompletion, where the row
 * is reset and the reward paid. The steps take a row index and find that row's fields through one
 * table. The completing_ flags span the time from target to payout and keep a row from counting or
 * completing twice.
 */
#include "src/Scripts/UI/UI_InGameMissionPanel.h"

#include "engine/core/Log.h"
#include "engine/run/Scheduler.h"
#include "engine/tween/TransformTweens.h"
#include "src/CorvoStudio/Frame/01_Base/01_Singleton/Require.h"
#include "src/CorvoStudio/Frame/01_Base/Handler.h"
#include "src/CorvoStudio/Frame/02_Manager/02_Event/EventManager.h"
#include "src/CorvoStudio/Frame/02_Manager/07_UI/UIManager.h"
#include "src/CorvoStudio/Frame/02_Manager/09_Guide/GuideConst.h"
#include "src/CorvoStudio/Frame/02_Manager/09_Guide/GuideManager.h"
#include "src/Scripts/Controller/MissionController.h"
#include "src/Scripts/Manager/GameConfigManager.h"
#include "src/Scripts/ProjectConst.h"
#include "src/Scripts/UI/UI_LogicalManager.h"

#include <algorithm>
#include <string>

using CorvoStudio::Frame::_01_Base::Bind;
using CorvoStudio::Frame::_01_Base::Require;
using CorvoStudio::Frame::_02_Manager::EventManager;
using CorvoStudio::Frame::_02_Manager::GuideConst;
using CorvoStudio::Frame::_02_Manager::GuideManager;
using CorvoStudio::Frame::_02_Manager::PanelDisplayLayer;
using CorvoStudio::Frame::_02_Manager::UIManager;
using Panel = UI_InGameMissionPanel;

// What tells the rows apart: their fields here, their flag and reward in the mission controller.
struct UI_InGameMissionPanel::Row {
    // Pointers to members, not values: the one static table holds no panel state, and each use
    // applies them to a panel with this->*.
    Engine::Ref<Engine::GameObject> Panel::*object;
    Engine::Ref<Engine::Text> Panel::*label;
    int Panel::*target;
    int Panel::*current;
    // Read by AddProgress before a row may complete, and cleared by FinishCompletion just before
    // the reward is paid.
    bool MissionController::*running;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*pay)(MissionController&);
    float completeDelaySeconds;
};

namespace {

constexpr float kTileDelay = Panel::kTileRowCompleteDelaySeconds;

// The name the panel's tutorial template has, or "" when the scene sets none.
std::string GuideTemplateName() {
    // Without the screen manager or the template the result is empty, which OnFinishGuide treats
    // as no match.
    const UI_LogicalManager* screens = UI_LogicalManager::Instance();
    return screens && screens->UI_InGameMissionPanel_Guide ? screens->UI_InGameMissionPanel_Guide->name()
                                                           : std::string();
}

} // namespace

// Looks a row up by position, so the initialisers must stand in the order of RowIndex: score 0,
// base tile 1, river 2, railway 3. An entry out of place would make one mission fill and pay
// another's row. kRowCount is the size, not a valid index.
const Panel::Row& Panel::RowAt(RowIndex index) {
    static const Row kRows[kRowCount] = {
        {&Panel::Score, &Panel::ScoreTmp, &Panel::targetScore, &Panel::currentScore,
         &MissionController::isInScoreMissionProcess, [](MissionController& m) { m.SendScoreRewards(); },
         kScoreRowCompleteDelaySeconds},
        {&Panel::BaseTile, &Panel::BaseTileTmp, &Panel::targetBaseTileNum, &Panel::currentBaseTileNum,
         &MissionController::isInBaseTileMissionProcess, [](MissionController& m) { m.SendTileRewards(); },
         kTileDelay},
        {&Panel::River, &Panel::RiverTileTmp, &Panel::targetRiverTileNum, &Panel::currentRiverTileNum,
         &MissionController::isInRiverTileMissionProcess, [](MissionController& m) { m.SendRiverRewards(); },
         kTileDelay},
        {&Panel::RailWay, &Panel::RailWayTmp, &Panel::targetRailWayTileNum, &Panel::currentRailWayTileNum,
         &MissionController::isInRailWayTileMissionProcess,
         [](MissionController& m) { m.SendRailWayRewards(); }, kTileDelay},
    };
    return kRows[index];
}

void Panel::Reflect(Engine::TypeBuilder<Panel>& type) {
    using Engine::kFieldTransient;
    // The row objects and labels are registered without a flag because the scene sets them; the
    // targets and counts are marked transient because they belong to the running game.
    type.Field("Score", &Panel::Score)
        .Field("BaseTile", &Panel::BaseTile)
        .Field("River", &Panel::River)
        .Field("RailWay", &Panel::RailWay)
        .Field("ScoreTmp", &Panel::ScoreTmp)
        .Field("BaseTileTmp", &Panel::BaseTileTmp)
        .Field("RiverTileTmp", &Panel::RiverTileTmp)
        .Field("RailWayTmp", &Panel::RailWayTmp)
        .Field("targetScore", &Panel::targetScore, kFieldTransient)
        .Field("currentScore", &Panel::currentScore, kFieldTransient)
        .Field("targetBaseTileNum", &Panel::targetBaseTileNum, kFieldTransient)
        .Field("currentBaseTileNum", &Panel::currentBaseTileNum, kFieldTransient)
        .Field("targetRiverTileNum", &Panel::targetRiverTileNum, kFieldTransient)
        .Field("currentRiverTileNum", &Panel::currentRiverTileNum, kFieldTransient)
        .Field("targetRailWayTileNum", &Panel::targetRailWayTileNum, kFieldTransient)
        .Field("currentRailWayTileNum", &Panel::currentRailWayTileNum, kFieldTransient);
}

void Panel::Start() {
    // Without the event manager nothing is subscribed, so the rows neither appear nor count. The
    // handlers are bound to this panel, which is why OnDestroy clears the subscriptions.
    if (!Require<EventManager>("UI_InGameMissionPanel", "no mission is shown")) return;
    auto& on = subscriptions_;
    on.Listen(ProjectConst::OnScoreMissionSetTrigger, Bind<&Panel::OnScoreMissionSetTrigger>(this));
    on.Listen(ProjectConst::OnBaseTileMissionSetTrigger, Bind<&Panel::OnBaseTileMissionSetTrigger>(this));
    on.Listen(ProjectConst::OnRiverTileMissionSetTrigger, Bind<&Panel::OnRiverTileMissionSetTrigger>(this));
    on.Listen(ProjectConst::OnRailWayTileMissionSetTrigger, Bind<&Panel::OnRailWayTileMissionSetTrigger>(this));
    on.Listen(ProjectConst::OnUI_TilePlacePanelClickWithConnectionNum,
              Bind<&Panel::OnUI_TilePlacePanelClickWithConnectionNum>(this));
    on.Listen(ProjectConst::OnBaseTileNumChange, Bind<&Panel::OnBaseTileNumChange>(this));
    on.Listen(ProjectConst::OnRiverTileNumChange, Bind<&Panel::OnRiverTileNumChange>(this));
    on.Listen(ProjectConst::OnRailWayTileNumChange, Bind<&Panel::OnRailWayTileNumChange>(this));
    on.Listen(GuideConst::OnFinishGuide, Bind<&Panel::OnFinishGuide>(this));
}

void Panel::OnEnable() {
    // Going through the table means a row added there is reset here as well.
    for (int i = 0; i < kRowCount; ++i)
        this->*RowAt(static_cast<RowIndex>(i)).current = 0;
}

void Panel::OnDestroy() { subscriptions_.Clear(); }

// The four mission-set handlers differ only in the row and in the event name, which SetMission
// compares with the one carried in the arguments.
void Panel::OnScoreMissionSetTrigger(const InGameMissionArgs& args) {
    SetMission(kScoreRow, args, ProjectConst::OnScoreMissionSetTrigger);
}
void Panel::OnBaseTileMissionSetTrigger(const InGameMissionArgs& args) {
    SetMission(kBaseTileRow, args, ProjectConst::OnBaseTileMissionSetTrigger);
}
void Panel::OnRiverTileMissionSetTrigger(const InGameMissionArgs& args) {
    SetMission(kRiverTileRow, args, ProjectConst::OnRiverTileMissionSetTrigger);
}
void Panel::OnRailWayTileMissionSetTrigger(const InGameMissionArgs& args) {
    SetMission(kRailWayTileRow, args, ProjectConst::OnRailWayTileMissionSetTrigger);
}

void Panel::OnUI_TilePlacePanelClickWithConnectionNum(int ScoreNum) {
    AddProgress(kScoreRow, ScoreNum);
}
void Panel::OnBaseTileNumChange(int) {
    AddProgress(kBaseTileRow, 1);
}
void Panel::OnRiverTileNumChange(int) {
    AddProgress(kRiverTileRow, 1);
}
void Panel::OnRailWayTileNumChange(int) {
    AddProgress(kRailWayTileRow, 1);
}

// Returns the label the scene set, or searches below the row object at kLabelPath and keeps the
// result in the panel's field. A failed search leaves the field null, so the next call searches
// again.
Engine::Text* Panel::Label(RowIndex index) {
    const Row& row = RowAt(index);
    // A reference, so that the label found below is written back to the panel's own field, such as
    // ScoreTmp.
    Engine::Ref<Engine::Text>& label = this->*row.label;
    if (label) return label.Get();
    Engine::GameObject* rowObject = (this->*row.object).Get();
    Engine::Transform* child = rowObject ? rowObject->transform()->Find(std::string(kLabelPath)) : nullptr;
    if (child) label = Engine::Ref<Engine::Text>(child->gameObject()->GetComponent<Engine::Text>());
    return label.Get();
}

void Panel::SetMission(RowIndex index, const InGameMissionArgs& args, std::string_view eventName) {
    // Arguments that name another mission are dropped before any state changes.
    if (args.missionConst != eventName) return;
    const Row& row = RowAt(index);
    Engine::GameObject* rowObject = (this->*row.object).Get();
    if (!rowObject) {
        Engine::Log::Error("UI_InGameMissionPanel: no row for " + std::string(eventName) +
                           "; the mission is not shown");
        return;
    }
    const int target = args.targetValue;
    this->*row.target = target;
    if (index == kScoreRow) {
        // Only the score mission is mirrored in the controller: the target here, the count in
        // AddProgress and FinishCompletion.
        if (MissionController* missions = MissionController::Instance())
            missions->TargetScoreInMissionPanel = target;
    }
    if (index == kBaseTileRow) Engine::Log::Info("targetNum" + std::to_string(target));
    rowObject->SetActive(true);
    // The tween is kept so that Complete can end it early. A row that was completed before was
    // shrunk to scale 0, so it has to grow back to 1 here to be visible again.
    showTweens_[index] = Engine::TweenScale(rowObject->transform(), glm::vec3(1.0f), kShowSeconds)
                             .SetEase(Engine::Ease::InOutBounce);
    if (Engine::Text* label = Label(index))
        label->text = "0/" + std::to_string(target);
    else
        Engine::Log::Error("UI_InGameMissionPanel: the row of " + std::string(eventName) +
                           " has no label at " + std::string(kLabelPath) + "; its progress is not counted");
    const GuideManager* guides = GuideManager::Instance();
    // Only the score mission opens the tutorial, and only until it is recorded as finished under
    // this panel's object name, the same key OnFinishGuide writes.
    if (index != kScoreRow || !guides || guides->IsPanelGuideFinish(gameObject()->name())) return;
    if (UI_LogicalManager* screens = UI_LogicalManager::Instance())
        screens->ShowScreen(screens->UI_InGameMissionPanel_Guide, "UI_InGameMissionPanel_Guide",
                            PanelDisplayLayer::layer05);
}

// Adds to a shown row's count, rewrites its label and starts the completion once the target is
// reached. The early return lets the code below use the label without testing it again.
void Panel::AddProgress(RowIndex index, int amount) {
    const Row& row = RowAt(index);
    const Engine::GameObject* rowObject = (this->*row.object).Get();
    // A hidden row, or one that cannot show its count, counts nothing.
    if (!rowObject || !rowObject->activeSelf() || completing_[index] || !Label(index)) return;
    int& current = this->*row.current;
    const int target = this->*row.target;
    // Progress past the target is cut off, not carried over: with 8 of 10 and an amount of 5, the
    // sum 13 becomes 10 and the label reads "10/10". std::clamp requires a target of at least 0.
    current = std::clamp(current + amount, 0, target);
    Label(index)->text = std::to_string(current) + "/" + std::to_string(target);
    MissionController* missions = MissionController::Instance();
    if (index == kScoreRow && missions) missions->CurrentScoreInMissionPanel = current;
    // The clamp makes equality a sufficient test. If the controller's flag is not set, the row
    // stays at its target and the next progress event tests it again.
    if (current == target && missions && missions->*row.running) Complete(index);
}

// Hides the free slots, then shrinks the row and leaves the payout to the tween's end. A tile row
// waits 2.0 s and shrinks for 1.0 s, so it pays after about 3.0 s, shortly before the slots return
// at 3.2 s; the score row pays after about 1.5 s.
void Panel::Complete(RowIndex index) {
    // From here until FinishCompletion, AddProgress ignores this row and IsPayingReward answers
    // true.
    completing_[index] = true;
    if (EventManager* events = EventManager::Instance()) events->EventTrigger(ProjectConst::OnHideIndicator);
    Engine::Scheduler::Invoke(this, kIndicatorHiddenSeconds, [this] { ShowIndicator(); });
    const Row& row = RowAt(index);
    // A row reached while it still pops up stands at full size before it shrinks.
    showTweens_[index].Kill(true);
    // The row object needs no test here: AddProgress, the one caller, has already checked it.
    Engine::Transform* rowTransform = (this->*row.object)->transform();
    Engine::TweenScale(rowTransform, glm::vec3(0.0f), kHideSeconds)
        .SetDelay(row.completeDelaySeconds)
        .SetEase(Engine::Ease::InBack)
        .OnComplete([self = Engine::Ref<Panel>(this), index] {
            // The panel may be gone by the time the shrink ends, so the captured reference is
            // tested first.
            if (self) self->FinishCompletion(index);
        });
}

// Resets and hides the row before paying, so a mission set from within the payout would find the
// count at 0 and would not be hidden again by these steps.
void Panel::FinishCompletion(RowIndex index) {
    const Row& row = RowAt(index);
    completing_[index] = false;
    this->*row.current = 0;
    if (Engine::GameObject* rowObject = (this->*row.object).Get()) rowObject->SetActive(false);
    // Without the controller the row is still reset and hidden, but neither the burst nor the
    // payment follows.
    MissionController* missions = Require<MissionController>("UI_InGameMissionPanel", "the mission's reward is not paid");
    if (!missions) return;
    if (index == kScoreRow) missions->CurrentScoreInMissionPanel = 0;
    missions->*row.running = false;
    UIManager* panels = UIManager::Instance();
    const UI_LogicalManager* screens = UI_LogicalManager::Instance();
    const GameConfigManager* config = GameConfigManager::Instance();
    // The burst is only decoration: when something it needs is missing, a warning is logged and
    // the reward is still paid.
    if (panels && screens && config)
        panels->ShowCollectiveItem(screens->UI_TileNumObj(), config->TileSprits);
    else
        Engine::Log::Warning(
            "UI_InGameMissionPanel: no panel manager, tile counter or tile pictures; no burst");
    row.pay(*missions);
}

void Panel::OnFinishGuide(const Engine::Ref<Engine::GameObject>& guidePanel) {
    const std::string guideName = GuideTemplateName();
    // The finished tutorial is recognised by its object name, which must equal its template's
    // name; other panels' tutorials are ignored.
    if (!guidePanel || guideName.empty() || guidePanel->name() != guideName) return;
    if (GuideManager* guides = GuideManager::Instance()) guides->SetPanelGuideFinishStatus(gameObject()->name(), 1);
}

void Panel::ShowIndicator() {
    if (EventManager* events = EventManager::Instance()) events->EventTrigger(ProjectConst::OnShowIndicator);
}

// True from the moment a row reaches its target until its shrink has ended, so it covers the delay
// as well as the tween.
bool Panel::IsPayingReward() const {
    return std::find(completing_.begin(), completing_.end(), true) != completing_.end();
}

// Goes from the mission panel's template to the instance the panel manager is showing and asks
// that one. A missing manager, template, instance or component gives false.
bool Panel::IsAnyRewardOnItsWay() {
    const UIManager* panels = UIManager::Instance();
    const UI_LogicalManager* screens = UI_LogicalManager::Instance();
    if (!panels || !screens || !screens->UI_InGameMissionPanel) return false;
    const Engine::GameObject* shown = panels->GetPanelShowed(screens->UI_InGameMissionPanel.Get());
    const Panel* panel = shown ? shown->GetComponent<Panel>() : nullptr;
    return panel && panel->IsPayingReward();
}
