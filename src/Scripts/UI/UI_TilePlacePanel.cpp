/*
 * Turns a player's answer to a tile offer into stack, board and save events. The confirm button,
 * the close button and the Back event all pass through TakeAnswer, which lets the first of them in
 * and closes the panel. Confirm then needs the offer stored by SetUIArgs, takes a tile through
 * HexController and raises its events in a fixed order; close raises a single event and leaves the
 * stack alone.
 */
#include "src/Scripts/UI/UI_TilePlacePanel.h"

#include "engine/core/Log.h"
#include "src/CorvoStudio/Frame/01_Base/Handler.h"
#include "src/CorvoStudio/Frame/02_Manager/02_Event/EventManager.h"
#include "src/CorvoStudio/Frame/03_System/01_Save/SaveManager.h"
#include "src/Scripts/Controller/HexController.h"
#include "src/Scripts/Manager/GameAudioManager.h"
#include "src/Scripts/ProjectConst.h"
#include "src/Scripts/UI/UI_LogicalManager.h"

using CorvoStudio::Frame::_01_Base::Bind;
using CorvoStudio::Frame::_02_Manager::EventManager;
using CorvoStudio::Frame::_03_System::SaveManager;

void UI_TilePlacePanel::Awake() {
    if (checkBtn) checkListener_ = checkBtn->onClick.AddListener([this] { OnCheckBtnClick(); });
    else Engine::Log::Error("UI_TilePlacePanel: no confirm button");
    if (closeBtn) closeListener_ = closeBtn->onClick.AddListener([this] { OnCloseBtnClick(); });
    else Engine::Log::Error("UI_TilePlacePanel: no close button");
    subscriptions_.Listen(ProjectConst::OnBackBtnClick, Bind<&UI_TilePlacePanel::OnBackBtnClick>(this));
}

void UI_TilePlacePanel::OnDestroy() {
    if (checkBtn) checkBtn->onClick.RemoveListener(checkListener_);
    if (closeBtn) closeBtn->onClick.RemoveListener(closeListener_);
    subscriptions_.Clear();
}

bool UI_TilePlacePanel::TakeAnswer() {
    if (answered_) return false;
    // Set before the panel is asked to close, so a second tap, or a call that comes back here
    // during the closing, finds the answer already taken.
    answered_ = true;
    if (UI_LogicalManager* screens = UI_LogicalManager::Instance()) screens->CloseTilePlacePanel();
    return true;
}

void UI_TilePlacePanel::OnCheckBtnClick() {
    if (!TakeAnswer()) return;
    if (!UIArgs) {
        Engine::Log::Error("UI_TilePlacePanel: confirmed without an offer; nothing is placed");
        return;
    }
    // The stack, the stars and the board reach the disk together, in one write.
    const SaveManager::SaveBatch oneWrite;
    HexController* controller = HexController::Instance();
    if (controller) controller->ChangeTileNum(-1);
    else Engine::Log::Error("UI_TilePlacePanel: no HexController; the stack does not change");
    if (EventManager* events = EventManager::Instance()) {
        events->EventTrigger<::UIArgs>(ProjectConst::OnUI_TilePlacePanelClick, *UIArgs);
        // Listeners add this to their own count: a UI_TileSpawnList at 12 goes to 11.
        events->EventTrigger<int>(ProjectConst::OnUI_TileSpawnListNumChange, -1);
        // The side count is read after the placement event has been raised, not before it; without
        // a controller 0 is sent.
        events->EventTrigger<int>(ProjectConst::OnUI_TilePlacePanelClickWithConnectionNum,
                                  controller ? controller->currentConnectionSideNum : 0);
        events->EventTrigger(ProjectConst::OnGameMapChange);
    }
    if (GameAudioManager* audio = GameAudioManager::Instance()) audio->PlayBtnSound();
}

void UI_TilePlacePanel::OnCloseBtnClick() {
    if (!TakeAnswer()) return;
    if (EventManager* events = EventManager::Instance()) events->EventTrigger(ProjectConst::OnUI_TilePlacePanelClickClose);
    if (GameAudioManager* audio = GameAudioManager::Instance()) audio->PlayBtnSound();
}
