/*
 * Listens for three rewarded-video events and turns each into game actions through the managers. A
 * reward event carries only a placement id, which is compared with the configured ids to choose
 * between tiles with a new tray, the lucky wheel and the booster event; the video is then counted
 * under today's date. All three handlers end by loading the same placement again. Managers are
 * looked up at the moment of use, so a missing one costs only its own step.
 */
#include "src/Scripts/AdController.h"

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "src/CorvoStudio/Frame/01_Base/01_Singleton/Require.h"
#include "src/CorvoStudio/Frame/01_Base/Handler.h"
#include "src/CorvoStudio/Frame/02_Manager/02_Event/EventManager.h"
#include "src/CorvoStudio/Frame/02_Manager/07_UI/UIManager.h"
#include "src/CorvoStudio/Frame/02_Manager/10_SDK/Ad/AdPlacementSO.h"
#include "src/CorvoStudio/Frame/02_Manager/10_SDK/SDKConst.h"
#include "src/CorvoStudio/Frame/02_Manager/10_SDK/SDKManager.h"
#include "src/CorvoStudio/Frame/03_System/01_Save/SaveManager.h"
#include "src/CorvoStudio/Frame/03_System/02_Zephra/Config/ZephraConst.h"
#include "src/Scripts/Controller/BoosterController.h"
#include "src/Scripts/Controller/MissionController.h"
#include "src/Scripts/HexSpawner.h"
#include "src/Scripts/Manager/GameConfigManager.h"
#include "src/Scripts/PlayerDataManager.h"
#include "src/Scripts/ProjectConst.h"
#include "src/Scripts/UI/UI_LogicalManager.h"

using CorvoStudio::Frame::_01_Base::Bind;
using CorvoStudio::Frame::_01_Base::Require;
using CorvoStudio::Frame::_02_Manager::AdPlacementSO;
using CorvoStudio::Frame::_02_Manager::EventManager;
using CorvoStudio::Frame::_02_Manager::SDKConst;
using CorvoStudio::Frame::_02_Manager::SDKManager;
using CorvoStudio::Frame::_02_Manager::UIManager;
using CorvoStudio::Frame::_03_System::SaveManager;
using CorvoStudio::Frame::_03_System::ZephraConst;

namespace {

// Null when there is no SDKManager or it has no placement asset; callers must check.
const AdPlacementSO* Placements() {
    const SDKManager* sdk = SDKManager::Instance();
    return sdk ? sdk->AdPlacementSo.Get() : nullptr;
}

void Raise(std::string_view eventName) {
    if (EventManager* events = EventManager::Instance()) events->EventTrigger(eventName);
}

} // namespace

void AdController::Start() {
    // Without an EventManager nothing is subscribed, so none of the three handlers is reached
    // through events.
    if (!Require<EventManager>("AdController", "rewarded videos pay nothing")) return;
    auto& on = subscriptions_;
    on.Listen(SDKConst::OnRewardVedioReward, Bind<&AdController::OnRewardVedioReward>(this));
    on.Listen(SDKConst::OnRewardVedioAdVideoPlayFail, Bind<&AdController::OnRewardVedioAdVideoPlayFail>(this));
    on.Listen(SDKConst::OnRewardVedioAdVideoClosedEvent, Bind<&AdController::OnRewardVedioAdVideoClosedEvent>(this));
}

// The handlers are bound to this object, so the subscriptions must not outlive it.
void AdController::OnDestroy() { subscriptions_.Clear(); }

void AdController::LoadRewardVideo(const std::string& placementId) {
    if (SDKManager* sdk = SDKManager::Instance()) sdk->LoadRewardVideo(placementId);
    else Engine::Log::Error("AdController: no SDKManager; " + placementId + " is not loaded");
}

void AdController::AdLoad() {
    const AdPlacementSO* placements = Placements();
    if (!placements) {
        Engine::Log::Error("AdController: no ad placements; no video is loaded");
        return;
    }
    // The dictionary maps a placement name to its id; loading takes the id.
    for (const auto& [name, id] : placements->AdPlacementIdDict) LoadRewardVideo(id);
}

void AdController::OnRewardVedioReward(const Sdk::Ads::AdEventRecord& args) {
    // The reward, the day's count and what they save reach the disk in one write.
    const SaveManager::SaveBatch oneWrite;
    if (const AdPlacementSO* placements = Placements()) {
        // Looks the name up without adding it. A name absent from the asset matches nothing, even
        // if the event's id is empty.
        const auto matches = [&](std::string_view name) {
            auto found = placements->AdPlacementIdDict.find(name);
            return found != placements->AdPlacementIdDict.end() && found->second == args.placementId;
        };
        // The first match wins: if two names were configured with the same id, only the earlier
        // one here would pay.
        if (matches(AdPlacementSO::kReviveTiles)) ReBornReward();
        else if (matches(AdPlacementSO::kChestAd)) BoxReward();
        else if (matches(AdPlacementSO::kItemAcquisition)) BoosterReward();
        else Engine::Log::Warning("AdController: a reward for the unknown placement \"" + args.placementId + "\" pays nothing");
    } else {
        Engine::Log::Error("AdController: no ad placements; the reward pays nothing");
    }
    // Runs on every path above, so a video whose placement is unknown is still counted and its
    // placement is still loaded again.
    AddVedioTotalCount();
    LoadRewardVideo(args.placementId);
}

void AdController::ReBornReward() {
    UI_LogicalManager* screens = UI_LogicalManager::Instance();
    const GameConfigManager* config = GameConfigManager::Instance();
    // Only the display of collected tiles depends on these three; if one is missing, the tray and
    // the tile reward below still go ahead.
    if (UIManager* panels = UIManager::Instance(); panels && screens && config)
        panels->ShowCollectiveItem(screens->UI_TileNumObj(), config->TileSprits);
    // The fresh tray first: the 15 tiles then find it full, not empty and dealt twice.
    if (Engine::GameObject* found = Engine::GameObject::Find(kHexSpawnerName))
        if (auto* spawner = found->GetComponent<HexSpawner>()) BoosterController::ReplaceTray(*spawner);
    if (MissionController* missions = MissionController::Instance()) missions->SendTileRewards(kReviveTiles);
    else Engine::Log::Error("AdController: no MissionController; the revive pays no tiles");
}

void AdController::BoxReward() { Raise(ZephraConst::OnStartPlayLuckyWheel); }

void AdController::BoosterReward() { Raise(ProjectConst::OnStartSendBooster); }

// The count is stored under the current date's text, so a new day starts its own entry.
void AdController::AddVedioTotalCount() {
    if (PlayerDataManager* players = PlayerDataManager::Instance())
        players->AddDebugDateCount(Engine::Clock::Now().ToDateString(), 1);
    else
        Engine::Log::Error("AdController: no PlayerDataManager; the video is not counted");
}

// A failed playback pays nothing and is not counted; the player gets the tip.
void AdController::OnRewardVedioAdVideoPlayFail(const Sdk::Ads::AdEventRecord& args) {
    if (UIManager* panels = UIManager::Instance()) panels->ShowTips(std::string(kAdNotReadyTip));
    LoadRewardVideo(args.placementId);
}

// Closing pays and counts nothing, since the reward arrives as an event of its own.
void AdController::OnRewardVedioAdVideoClosedEvent(const Sdk::Ads::AdEventRecord& args) {
    LoadRewardVideo(args.placementId);
}
