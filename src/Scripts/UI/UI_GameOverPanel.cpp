/*
 * Runs the choice offered when the player has no tiles left: watch a video to go on, or give up
 * and start a fresh map. Both buttons and LateUpdate share answered_, so only the first of them to
 * act has an effect. LateUpdate withdraws the panel if tiles turn up before the player answers.
 * Giving up resets the tray, the saved map, the stars, the placed tiles and the camera, in that
 * order.
 */
#include "src/Scripts/UI/UI_GameOverPanel.h"

#include "engine/core/Log.h"
#include "engine/tween/TransformTweens.h"
#include "src/CorvoStudio/Frame/02_Manager/02_Event/EventManager.h"
#include "src/CorvoStudio/Frame/02_Manager/07_UI/UIManager.h"
#include "src/Scripts/Controller/BoosterController.h"
#include "src/Scripts/Controller/HexController.h"
#include "src/CorvoStudio/Frame/02_Manager/10_SDK/Ad/AdPlacementSO.h"
#include "src/CorvoStudio/Frame/02_Manager/10_SDK/SDKManager.h"
#include "src/Scripts/HexSpawner.h"
#include "src/Scripts/Manager/GameAudioManager.h"
#include "src/Scripts/Manager/HexMapManager.h"
#include "src/Scripts/PlayerDataManager.h"
#include "src/Scripts/ProjectConst.h"
#include "src/Scripts/UI/UI_InGameMissionPanel.h"
#include "src/Scripts/UI/UI_LogicalManager.h"

using CorvoStudio::Frame::_02_Manager::AdPlacementSO;
using CorvoStudio::Frame::_02_Manager::EventManager;
using CorvoStudio::Frame::_02_Manager::SDKManager;
using CorvoStudio::Frame::_02_Manager::UIManager;

namespace {

void Raise(std::string_view eventName) {
    if (EventManager* events = EventManager::Instance()) events->EventTrigger(eventName);
}

} // namespace

void UI_GameOverPanel::Reflect(Engine::TypeBuilder<UI_GameOverPanel>& type) {
    using P = UI_GameOverPanel;
    using Engine::kFieldTransient;
    // The two transient fields are looked up in the scene by OnEnable rather than set in the
    // editor.
    type.Inherit<UIPanel>()
        .Field("popup", &P::popup)
        .Field("continuBtn", &P::continuBtn)
        .Field("giveUpBtn", &P::giveUpBtn)
        .Field("HexSpawner", &P::HexSpawner, kFieldTransient)
        .Field("cmCamera", &P::cmCamera, kFieldTransient);
}

void UI_GameOverPanel::OnEnable() {
    wiring_.Wire(kTypeName, continuBtn, [this] { OnContinuBtnClick(); });
    wiring_.Wire(kTypeName, giveUpBtn, [this] { OnGiveUpBtnClick(); });
    if (popup) Engine::TweenScale(popup->transform(), glm::vec3(1.0f), kPopupSeconds);
    if (PlayerDataManager* players = PlayerDataManager::Instance()) PlayerData = players->GetPlayerData();
    Engine::GameObject* spawner = Engine::GameObject::Find(kHexSpawnerName);
    // The leading :: is needed because the member HexSpawner hides the class of the same name.
    HexSpawner = spawner ? spawner->GetComponent<::HexSpawner>() : nullptr;
    cmCamera = Engine::GameObject::Find(kVirtualCameraPath);
}

void UI_GameOverPanel::OnDisable() { wiring_.Clear(); }

// A missing controller counts as zero tiles. With currentNum at 0 and a mission reward still on
// its way the result is false, because that reward may yet let play go on; with 0 and no reward it
// is true.
bool UI_GameOverPanel::IsOutOfTiles() {
    const HexController* controller = HexController::Instance();
    return (!controller || controller->currentNum <= 0) && !UI_InGameMissionPanel::IsAnyRewardOnItsWay();
}

void UI_GameOverPanel::LateUpdate() {
    if (answered_ || IsOutOfTiles()) return;
    // Set before hiding so that a button press arriving afterwards is ignored.
    answered_ = true;
    Hide();
}

void UI_GameOverPanel::Hide() {
    UIManager* panels = UIManager::Instance();
    const UI_LogicalManager* screens = UI_LogicalManager::Instance();
    if (panels && screens && screens->UI_GameOverPanel) panels->HidePanel(screens->UI_GameOverPanel.Get());
}

// Closes the panel and requests the video without granting anything itself, so a missing ad
// service means no tiles.
void UI_GameOverPanel::OnContinuBtnClick() {
    if (answered_) return;
    answered_ = true;
    Hide();
    Raise(ProjectConst::OnShowIndicator);
    // The tiles come only with the video's reward.
    SDKManager* sdk = SDKManager::Instance();
    if (sdk && sdk->AdPlacementSo) sdk->ShowRewardVideo(sdk->AdPlacementSo->IdOf(AdPlacementSO::kReviveTiles));
    else Engine::Log::Error("UI_GameOverPanel: no ad service; the revive video is not shown");
    if (GameAudioManager* audio = GameAudioManager::Instance()) audio->PlayBtnSound();
}

void UI_GameOverPanel::OnGiveUpBtnClick() {
    if (answered_) return;
    answered_ = true;
    Hide();
    Raise(ProjectConst::OnShowIndicator);
    // Raised while the old tiles are still in place; the booster bar listens to it to end a
    // removal being chosen.
    Raise(ProjectConst::OnGameOverGiveUpbtnClick);
    ::HexSpawner* spawner = HexSpawner.Get();
    if (spawner) BoosterController::ReplaceTray(*spawner);
    if (HexMapManager* registry = HexMapManager::Instance()) registry->ClearHexTilePosDict();
    if (PlayerDataManager* players = PlayerDataManager::Instance(); players && PlayerData) {
        // The empty map and the zero stars go into the record together and are stored by one save.
        PlayerData->MapData = ::MapData{};
        PlayerData->starNum = 0;
        players->SavePlayerData(PlayerData, false);
    } else {
        Engine::Log::Error("UI_GameOverPanel: no player record; the given-up map stays saved");
    }
    if (spawner) {
        // The old board is cleared before the new indicator is generated, so the clearing cannot
        // take the new one with it.
        spawner->ClearALLTileAndIndicator();
        spawner->GenerateIndicator();
        if (HexController* controller = HexController::Instance()) controller->ClearSpawnedTileDict();
    }
    if (cmCamera) cmCamera->transform()->SetPosition(kFreshMapCameraPosition);
    else Engine::Log::Error("UI_GameOverPanel: no virtual camera at " + std::string(kVirtualCameraPath));
    // Comes after starNum is set to 0, because the star panel reads the record when it hears this
    // event.
    Raise(ProjectConst::OnPlayerStarNumUpdate);
    if (GameAudioManager* audio = GameAudioManager::Instance()) audio->PlayBtnSound();
}
