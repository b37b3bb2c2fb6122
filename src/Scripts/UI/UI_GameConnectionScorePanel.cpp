/*
 * Keeps the star label in step with the shared player record and opens the panel's tutorial until
 * it is finished. Start subscribes, takes the record and then draws once; later star events redraw
 * from that same record, so whoever changes the stars must update it before raising the event.
 * When a tutorial ends, OnFinishGuide checks that it was this panel's and records the completion.
 */
#include "src/Scripts/UI/UI_GameConnectionScorePanel.h"

#include "engine/core/Log.h"
#include "src/CorvoStudio/Frame/01_Base/Handler.h"
#include "src/CorvoStudio/Frame/02_Manager/02_Event/EventManager.h"
#include "src/CorvoStudio/Frame/02_Manager/09_Guide/GuideConst.h"
#include "src/CorvoStudio/Frame/02_Manager/09_Guide/GuideManager.h"
#include "src/Scripts/PlayerDataManager.h"
#include "src/Scripts/ProjectConst.h"
#include "src/Scripts/UI/UI_LogicalManager.h"

#include <string>

using CorvoStudio::Frame::_01_Base::Bind;
using CorvoStudio::Frame::_02_Manager::EventManager;
using CorvoStudio::Frame::_02_Manager::GuideConst;
using CorvoStudio::Frame::_02_Manager::GuideManager;
using CorvoStudio::Frame::_02_Manager::PanelDisplayLayer;
using Panel = UI_GameConnectionScorePanel;

void Panel::Start() {
    if (EventManager::Instance()) {
        subscriptions_.Listen(ProjectConst::OnPlayerStarNumUpdate, Bind<&Panel::OnPlayerStarNumUpdate>(this));
        subscriptions_.Listen(GuideConst::OnFinishGuide, Bind<&Panel::OnFinishGuide>(this));
    } else {
        Engine::Log::Error("UI_GameConnectionScorePanel: no EventManager; the star count does not follow");
    }
    if (PlayerDataManager* players = PlayerDataManager::Instance())
        playerData = players->GetPlayerData();
    else
        Engine::Log::Error("UI_GameConnectionScorePanel: no PlayerDataManager; no stars to show");
    // Called directly because the event only reports later changes. It needs playerData, so it
    // must follow the fetch above.
    OnPlayerStarNumUpdate();
    const GuideManager* guides = GuideManager::Instance();
    // The game object's name is the key for the tutorial's status; OnFinishGuide writes under the
    // same name, so both must match.
    if (!guides || guides->IsPanelGuideFinish(gameObject()->name())) return;
    if (UI_LogicalManager* screens = UI_LogicalManager::Instance())
        screens->ShowScreen(screens->UI_GameConnectionScorePanel_Guide, "UI_GameConnectionScorePanel_Guide",
                            PanelDisplayLayer::layer05);
}

void Panel::OnDestroy() { subscriptions_.Clear(); }

void Panel::OnPlayerStarNumUpdate() {
    // Without a label or a record the text stays as it was.
    if (starNum && playerData) starNum->text = std::to_string(playerData->starNum);
}

void Panel::OnFinishGuide(const Engine::Ref<Engine::GameObject>& guidePanel) {
    const UI_LogicalManager* screens = UI_LogicalManager::Instance();
    if (!guidePanel || !screens || !screens->UI_GameConnectionScorePanel_Guide) return;
    // The event carries whichever tutorial finished, so it is matched by name against this panel's
    // guide template.
    if (guidePanel->name() != screens->UI_GameConnectionScorePanel_Guide->name()) return;
    // Completion is kept in two places: GuideManager's status, which Start reads, and a flag in
    // the player record. The first is set even when no record is available.
    if (GuideManager* guides = GuideManager::Instance()) guides->SetPanelGuideFinishStatus(gameObject()->name(), 1);
    PlayerDataManager* players = PlayerDataManager::Instance();
    if (!players || !playerData) return;
    playerData->gameConnectionScoreGuideFinish = true;
    players->SavePlayerData(playerData, false);
}
