/*
 * Runs the four booster buttons on counts held in the player record: a click at zero offers an ad
 * reward, any other goes ahead with the booster. Refresh, undo and the tile pack are settled
 * within their click. Eliminate is a dialogue: the click folds the buttons away, a tile event sets
 * the choice, and the confirm button removes that tile, charges for it and saves the board.
 * EndEliminate closes the dialogue on cancel, confirm, leaving play or an empty stack. Start comes
 * first, since it wires the clicks and events and fetches the record.
 */
#include "src/Scripts/UI/UI_BoosterPanel.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/UiTweens.h"
#include "src/CorvoStudio/Frame/01_Base/Handler.h"
#include "src/CorvoStudio/Frame/02_Manager/02_Event/EventManager.h"
#include "src/CorvoStudio/Frame/02_Manager/04_Pool/PoolManager.h"
#include "src/CorvoStudio/Frame/02_Manager/07_UI/UIManager.h"
#include "src/CorvoStudio/Frame/02_Manager/09_Guide/GuideManager.h"
#include "src/CorvoStudio/Frame/03_System/01_Save/SaveManager.h"
#include "src/CorvoStudio/Tools/03_Extension/CorvoExtention.h"
#include "src/Scripts/Controller/BoosterController.h"
#include "src/Scripts/Controller/HexController.h"
#include "src/Scripts/Controller/MissionController.h"
#include "src/Scripts/Manager/GameAudioManager.h"
#include "src/Scripts/Manager/GameConfigManager.h"
#include "src/Scripts/SO/ItemNameEnum.h"
#include "src/Scripts/Controller/TileRemoval.h"
#include "src/Scripts/HexSpawner.h"
#include "src/Scripts/Manager/HexMapManager.h"
#include "src/Scripts/PlayerDataManager.h"
#include "src/Scripts/ProjectConst.h"
#include "src/Scripts/UI/BoardStore.h"
#include "src/Scripts/UI/UI_LogicalManager.h"
#include "src/Scripts/UI/UI_VedioRewardPanel.h"

using CorvoStudio::Frame::_01_Base::Bind;
using CorvoStudio::Frame::_02_Manager::EventManager;
using CorvoStudio::Frame::_02_Manager::GuideManager;
using CorvoStudio::Frame::_02_Manager::PanelDisplayLayer;
using CorvoStudio::Frame::_02_Manager::PoolManager;
using CorvoStudio::Frame::_02_Manager::UIManager;
using CorvoStudio::Frame::_03_System::SaveManager;
using CorvoStudio::Tools::CorvoExtention;

namespace {

// Without an EventManager the event is dropped silently and the caller carries on.
void Raise(std::string_view eventName) {
    if (EventManager* events = EventManager::Instance()) events->EventTrigger(eventName);
}

void PlayBtnSound() {
    if (GameAudioManager* audio = GameAudioManager::Instance()) audio->PlayBtnSound();
}

} // namespace

void UI_BoosterPanel::Reflect(Engine::TypeBuilder<UI_BoosterPanel>& type) {
    using P = UI_BoosterPanel;
    using Engine::kFieldTransient;
    // The fields marked kFieldTransient are filled at run time by OnEnable, Start and the tile
    // picks; the others are set up on the screen's prefab.
    type.Inherit<UIPanel>()
        .Field("btnEliminate", &P::btnEliminate)
        .Field("btnRefresh", &P::btnRefresh)
        .Field("btnUndo", &P::btnUndo)
        .Field("btnTilePack", &P::btnTilePack)
        .Field("btnCancel", &P::btnCancel)
        .Field("btnDealEliminate", &P::btnDealEliminate)
        .Field("eliminateBg", &P::eliminateBg)
        .Field("tileChooseIndicatorPrefab", &P::tileChooseIndicatorPrefab)
        .Field("removerNum", &P::removerNum)
        .Field("refresherNum", &P::refresherNum)
        .Field("undoNum", &P::undoNum)
        .Field("tilePackNum", &P::tilePackNum)
        .Field("currentChooseTile", &P::currentChooseTile, kFieldTransient)
        .Field("lastChooseTile", &P::lastChooseTile, kFieldTransient)
        .Field("indicatorPrefabScale", &P::indicatorPrefabScale, kFieldTransient)
        .Field("boosterController", &P::boosterController, kFieldTransient)
        .Field("hexSpawner", &P::hexSpawner, kFieldTransient)
        .Field("GeneratedIndicatorParent", &P::GeneratedIndicatorParent, kFieldTransient)
        .Field("randRewardItemID", &P::randRewardItemID)
        .Field("randRewardItemNum", &P::randRewardItemNum);
}

void UI_BoosterPanel::OnEnable() {
    // Looked up on every enable, unlike the BoosterController, which Start finds once.
    hexSpawner = Engine::GameObject::Find(kHexSpawnerName);
    if (hexSpawner) GeneratedIndicatorParent = hexSpawner->transform()->Find(kIndicatorParentName);
    if (!GeneratedIndicatorParent)
        Engine::Log::Error("UI_BoosterPanel: no HexSpawner with its free-slot parent; an eliminate saves no slots");
}

void UI_BoosterPanel::Start() {
    UIPanel::Start();
    if (Engine::GameObject* found = Engine::GameObject::Find(BoosterController::kSceneObjectName))
        boosterController = found->GetComponent<BoosterController>();
    // OnBtnUndoClick asks this controller whether there is a move to pay for, and IsEliminating
    // reads its state, so without it the early exits from the dialogue do nothing either.
    if (!boosterController) Engine::Log::Error("UI_BoosterPanel: no BoosterController; an undo is never paid for");

    wiring_.Wire(kTypeName, btnEliminate, [this] { OnBtnEliminateClick(); });
    wiring_.Wire(kTypeName, btnRefresh, [this] { OnBtnRefreshClick(); });
    wiring_.Wire(kTypeName, btnUndo, [this] { OnBtnUndoClick(); });
    wiring_.Wire(kTypeName, btnCancel, [this] { OnCancelBtnClick(); });
    wiring_.Wire(kTypeName, btnDealEliminate, [this] { OnDealEliminateBtnClick(); });
    wiring_.Wire(kTypeName, btnTilePack, [this] { OnBtnTilePack(); });
    // The template's scale is kept because markers come from a pool and are reparented to tiles;
    // each one gets this scale again before use.
    if (tileChooseIndicatorPrefab) indicatorPrefabScale = tileChooseIndicatorPrefab->transform()->localScale();
    else Engine::Log::Error("UI_BoosterPanel: no marker template; a picked tile shows no marker");
    // Brings the cancel button and the highlight to their hidden state, in case the prefab has
    // them switched on.
    HideCancelBtn();

    auto& on = subscriptions_;
    on.Listen(ProjectConst::OnUI_TilePlacePanelShow, Bind<&UI_BoosterPanel::OnUI_TilePlacePanelShow>(this));
    on.Listen(ProjectConst::OnUI_TilePlacePanelClick, Bind<&UI_BoosterPanel::OnUI_TilePlacePanelClick>(this));
    on.Listen(ProjectConst::OnUI_TilePlacePanelClickClose, Bind<&UI_BoosterPanel::OnUI_TilePlacePanelClickClose>(this));
    on.Listen(ProjectConst::OnEliminateTileChoose, Bind<&UI_BoosterPanel::OnEliminateTileChoose>(this));
    on.Listen(ProjectConst::OnBtnUndoInteractiveFalse, Bind<&UI_BoosterPanel::OnBtnUndoInteractiveFalse>(this));
    on.Listen(ProjectConst::OnBtnUndoInteractiveTure, Bind<&UI_BoosterPanel::OnBtnUndoInteractiveTure>(this));
    on.Listen(ProjectConst::OnBoosterNumChange, Bind<&UI_BoosterPanel::OnBoosterNumChange>(this));
    // Going back and giving up share one handler, which acts only while an eliminate dialogue is
    // open.
    on.Listen(ProjectConst::OnBackBtnClick, Bind<&UI_BoosterPanel::OnLeavePlay>(this));
    on.Listen(ProjectConst::OnGameOverGiveUpbtnClick, Bind<&UI_BoosterPanel::OnLeavePlay>(this));
    on.Listen(ProjectConst::OnUI_TileSpawnListNumChange, Bind<&UI_BoosterPanel::OnUI_TileSpawnListNumChange>(this));
    if (PlayerDataManager* players = PlayerDataManager::Instance()) {
        // The click handlers change the counts in this record directly and then save it. While it
        // is null, they leave the boosters untouched.
        playerData = players->GetPlayerData();
        SetLabels();
    }
    // The tutorial's status is looked up under this object's name, so renaming the object would
    // make a finished tutorial count as a different one.
    const GuideManager* guides = GuideManager::Instance();
    if (isNeedGuide && guides && !guides->IsPanelGuideFinish(gameObject()->name()))
        if (UI_LogicalManager* screens = UI_LogicalManager::Instance())
            screens->ShowScreen(screens->UI_BoosterPanel_Guide, "UI_BoosterPanel_Guide", PanelDisplayLayer::layer05);
}

// The click lambdas and bound events hold a plain pointer to this panel, so both sets are taken
// off here, before a later click or event could reach a destroyed object.
void UI_BoosterPanel::OnDestroy() {
    UIPanel::OnDestroy();
    wiring_.Clear();
    subscriptions_.Clear();
}

void UI_BoosterPanel::SetLabel(const Engine::Ref<Engine::Text>& label, int count) {
    if (label) label->text = std::to_string(count);
}

void UI_BoosterPanel::SetLabels() {
    if (!playerData) return;
    SetLabel(removerNum, playerData->removerNum);
    SetLabel(refresherNum, playerData->refreshNum);
    SetLabel(undoNum, playerData->undoNum);
    SetLabel(tilePackNum, playerData->TilePack);
}

// Saves the record as it stands in memory. The board part is refreshed only by
// OnDealEliminateBtnClick, which calls WriteInto first; the other boosters leave it to whoever
// handles their events.
void UI_BoosterPanel::SaveRecord() {
    if (PlayerDataManager* players = PlayerDataManager::Instance()) players->SavePlayerData(playerData, false);
    else Engine::Log::Error("UI_BoosterPanel: no PlayerDataManager; the booster counts are not saved");
}

// Button sets.

void UI_BoosterPanel::ShowAllBtn() {
    // Same buttons in the same order as in HideAllBtn: buttonTweens_ is indexed by position, and a
    // differing order would kill the wrong button's tween.
    const std::array<Engine::Ref<Engine::Button>, 4> buttons{btnEliminate, btnRefresh, btnUndo, btnTilePack};
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (!buttons[i]) continue;
        // A fold still running would switch the button off after this.
        buttonTweens_[i].Kill();
        // An undo still running keeps its button locked even when the set comes back;
        // OnBtnUndoInteractiveTure unlocks it.
        buttons[i]->SetInteractable(!(buttons[i] == btnUndo && isUndoRunning_));
        buttons[i]->gameObject()->SetActive(true);
        buttonTweens_[i] = Engine::TweenScale(buttons[i]->transform(), glm::vec3(1.0f), kButtonTweenSeconds);
    }
    // Comes after the loop, which has killed the eliminate button's fold; that fold's completion
    // could otherwise show the cancel button again.
    HideCancelBtn();
}

// Clicks are refused at once, while the objects stay active until their fold to zero ends. With
// isShowCancleBtn set, the cancel button appears when the eliminate button's fold completes, so it
// never overlaps the shrinking button. If that fold is killed first, the cancel button does not
// appear.
void UI_BoosterPanel::HideAllBtn(bool isShowCancleBtn) {
    const std::array<Engine::Ref<Engine::Button>, 4> buttons{btnEliminate, btnRefresh, btnUndo, btnTilePack};
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (!buttons[i]) continue;
        buttonTweens_[i].Kill();
        buttons[i]->SetInteractable(false);
        const bool showsCancel = isShowCancleBtn && buttons[i] == btnEliminate;
        // The panel and the button are captured as Refs and tested in the callback, since either
        // may be gone by the time the fold ends.
        buttonTweens_[i] = Engine::TweenScale(buttons[i]->transform(), glm::vec3(0.0f), kButtonTweenSeconds)
                               .OnComplete([self = Engine::Ref<UI_BoosterPanel>(this), button = buttons[i], showsCancel] {
                                   if (button) button->gameObject()->SetActive(false);
                                   if (self && showsCancel) self->ShowCancelBtn();
                               });
    }
}

// Does nothing if the button is already showing, so a repeated call is harmless.
void UI_BoosterPanel::ShowCancelBtn() {
    if (!btnCancel || btnCancel->gameObject()->activeSelf()) return;
    btnCancel->SetInteractable(true);
    btnCancel->gameObject()->SetActive(true);
}

void UI_BoosterPanel::HideCancelBtn() {
    if (btnCancel && btnCancel->gameObject()->activeSelf()) {
        btnCancel->SetInteractable(false);
        btnCancel->gameObject()->SetActive(false);
    }
    if (eliminateBg && eliminateBg->gameObject()->activeSelf()) {
        // The highlight's pulse loops without end, so it has to be killed before the fade to zero;
        // the object is switched off only when the fade is done.
        highlightTween_.Kill();
        highlightTween_ = Engine::TweenAlpha(eliminateBg.Get(), 0.0f, kHighlightFadeSeconds).OnComplete([bg = eliminateBg] {
            if (bg) bg->gameObject()->SetActive(false);
        });
    }
}

// Eliminate.

void UI_BoosterPanel::OnBtnEliminateClick() {
    PlayBtnSound();
    if (!playerData) return;
    if (playerData->removerNum <= 0) {
        ShowAdRewardPanel(ItemIds::kRemover, 1);
        return;
    }
    HideAllBtn(true);
    Raise(ProjectConst::OnHideIndicator);
    if (eliminateBg && !eliminateBg->gameObject()->activeSelf()) {
        eliminateBg->gameObject()->SetActive(true);
        highlightTween_.Kill();
        // Fades up to kHighlightAlpha and back again until HideCancelBtn kills the tween.
        highlightTween_ = Engine::TweenAlpha(eliminateBg.Get(), kHighlightAlpha, kHighlightPulseSeconds)
                              .SetLoops(-1, Engine::LoopType::Yoyo);
    }
    Raise(ProjectConst::OnBoosterClickEliminate);
}

void UI_BoosterPanel::OnEliminateTileChoose(const Engine::Ref<HexTile>& hexTile) {
    // A tile already on its way out is no choice.
    if (!hexTile || !hexTile->enabled()) return;
    if (btnDealEliminate && !btnDealEliminate->gameObject()->activeSelf()) btnDealEliminate->gameObject()->SetActive(true);
    // Must run before the assignment below: it clears the marker of whatever currentChooseTile
    // holds, which at this point is still the previous pick. Moving from tile A to tile B takes
    // A's marker off, then puts one on B.
    HidelastChooseTileIndicator();
    currentChooseTile = hexTile;
    ShowCurrentChooseTileIndicator();
}

// Finds the marker as a child of the tile by name and gives it back to the pool. A tile without
// one is left alone, so calling this twice does no harm.
void UI_BoosterPanel::ReturnMarker(HexTile* tile, std::string_view markerName) {
    if (!tile) return;
    if (Engine::Transform* marker = tile->transform()->Find(markerName))
        CorvoExtention::GameObjectPushPool(marker->gameObject());
}

// Works on currentChooseTile; lastChooseTile holds a value only during the call. The current
// choice itself is not cleared, so a caller that goes on to choose or remove a tile handles that
// itself.
void UI_BoosterPanel::HidelastChooseTileIndicator() {
    if (!currentChooseTile || !tileChooseIndicatorPrefab) return;
    lastChooseTile = currentChooseTile;
    ReturnMarker(lastChooseTile.Get(), tileChooseIndicatorPrefab->name());
    lastChooseTile = nullptr;
}

void UI_BoosterPanel::ShowCurrentChooseTileIndicator() {
    HexTile* tile = currentChooseTile.Get();
    // A tile already carrying a marker does not get a second one.
    if (tile && tileChooseIndicatorPrefab && !tile->transform()->Find(tileChooseIndicatorPrefab->name())) {
        PoolManager* pools = PoolManager::Instance();
        if (Engine::GameObject* marker = pools ? pools->GetGameObject(tileChooseIndicatorPrefab.Get()) : nullptr) {
            // ReturnMarker and the check above both search by the template's name, so a marker
            // under another name would never be found and would stay on its tile.
            marker->SetName(tileChooseIndicatorPrefab->name());
            // Placed in world space above the tile, then parented to it, so the marker follows the
            // tile and can be found through it.
            marker->transform()->SetPosition(tile->transform()->position() + glm::vec3(0.0f, kMarkerHeight, 0.0f));
            marker->transform()->SetLocalScale(indicatorPrefabScale);
            marker->transform()->SetParent(tile->transform(), true);
        }
    }
    // Sounds for every accepted pick, even when no marker could be shown.
    if (GameAudioManager* audio = GameAudioManager::Instance()) audio->PlayTileClickSound();
}

void UI_BoosterPanel::OnCancelBtnClick() {
    EndEliminate(true);
    PlayBtnSound();
}

// Restores the buttons, hides the confirm button, takes the marker off and tells the listeners
// that the dialogue is over. showSlots decides whether the free-slot indicators, hidden when the
// dialogue opened, come back as well.
void UI_BoosterPanel::EndEliminate(bool showSlots) {
    HideCancelBtn();
    ShowAllBtn();
    if (btnDealEliminate && btnDealEliminate->gameObject()->activeSelf()) btnDealEliminate->gameObject()->SetActive(false);
    HidelastChooseTileIndicator();
    if (showSlots) Raise(ProjectConst::OnShowIndicator);
    Raise(ProjectConst::OnBoosterClickCancle);
}

// The dialogue's state lives in the BoosterController, not in this panel; without a controller the
// answer is false.
bool UI_BoosterPanel::IsEliminating() const { return boosterController && boosterController->canCheckHexTile; }

void UI_BoosterPanel::OnLeavePlay() {
    // The slots come back for the next game, as a cancel brings them back.
    if (IsEliminating()) EndEliminate(true);
}

void UI_BoosterPanel::OnUI_TileSpawnListNumChange(int) {
    // The stack ran out: the game is over, and the slots stay hidden with the empty stack.
    const HexController* controller = HexController::Instance();
    // The event's own number is ignored in favour of the controller's currentNum: at 0 the
    // dialogue closes, at 1 it stays open.
    if (IsEliminating() && controller && controller->currentNum <= 0) EndEliminate(false);
}

// Closes the dialogue, removes the tile from the board's bookkeeping, starts its animation and
// then saves board and count together. The tile is held in a local because the cancel step runs
// first, and the enabled test keeps a tile already being removed from being charged twice.
void UI_BoosterPanel::OnDealEliminateBtnClick() {
    HexTile* tile = currentChooseTile.Get();
    if (tile && tile->enabled() && playerData) {
        OnCancelBtnClick();
        // Copied up front, since the lookups, the slot removal and the event below all need the
        // spot the tile stood on before it is animated away.
        const glm::vec3 position = tile->transform()->position();
        // Has to precede WriteInto, which stores the registry's dictionary; a tile still listed
        // there would return when the board is restored.
        if (HexMapManager* registry = HexMapManager::Instance()) registry->RemoveHextileFromDict(tile->HexId, *tile->transform());
        if (HexController* controller = HexController::Instance()) controller->RemoveTileFromSpawnedTileDict(position);
        if (::HexSpawner* spawner = hexSpawner ? hexSpawner->GetComponent<::HexSpawner>() : nullptr)
            spawner->RemoveSlotsOnlyTouching(position);
        // The callback runs later than the save below, so nothing that is stored may depend on it.
        // It holds the tile as a Ref because the object may no longer exist by then.
        TileRemoval::SpinAndShrinkAway(tile->gameObject(), this, [this, removed = Engine::Ref<HexTile>(tile)](bool) {
            if (!tileChooseIndicatorPrefab) return;
            ReturnMarker(removed.Get(), tileChooseIndicatorPrefab->name());
            // A new dialogue may have picked another tile meanwhile.
            if (currentChooseTile == removed) currentChooseTile = nullptr;
        });
        if (GameAudioManager* audio = GameAudioManager::Instance()) audio->PlayEliminateTileSound();
        // Sent before WriteInto, so an indicator that a listener adds under the parent right away
        // is among the stored positions.
        if (EventManager* events = EventManager::Instance())
            events->EventTrigger<glm::vec3>(ProjectConst::OnIndicatorGenerate, position);
        playerData->removerNum -= 1;
        BoardStore::WriteInto(*playerData, GeneratedIndicatorParent.Get());
        SaveRecord();
        SetLabel(removerNum, playerData->removerNum);
    }
    PlayBtnSound();
}

// Refresh, undo, tile pack.

void UI_BoosterPanel::OnBtnRefreshClick() {
    PlayBtnSound();
    if (!playerData) return;
    if (playerData->refreshNum <= 0) {
        ShowAdRewardPanel(ItemIds::kRefresher, 1);
        return;
    }
    // A top-up of the stack and the count it costs reach the disk in one write.
    const SaveManager::SaveBatch oneWrite;
    // The batch is opened before this event so that saves made by its listeners join the one for
    // the count.
    Raise(ProjectConst::OnBoosterClickRefresh);
    playerData->refreshNum -= 1;
    SaveRecord();
    SetLabel(refresherNum, playerData->refreshNum);
}

void UI_BoosterPanel::OnBtnUndoClick() {
    if (!playerData) return;
    if (playerData->undoNum <= 0) {
        ShowAdRewardPanel(ItemIds::kUndo, 1);
        return;
    }
    // The undo's stack and board and the count it costs reach the disk in one write.
    const SaveManager::SaveBatch oneWrite;
    Raise(ProjectConst::OnBoosterClickUndo);
    // Tested after the event, so the charge depends on what the controller holds once its
    // listeners have run. With no last tile the click is free.
    if (boosterController && boosterController->LastHexTileObj()) {
        playerData->undoNum -= 1;
        SaveRecord();
        SetLabel(undoNum, playerData->undoNum);
    }
    PlayBtnSound();
}

void UI_BoosterPanel::OnBtnTilePack() {
    if (playerData && playerData->TilePack <= 0) {
        ShowAdRewardPanel(ItemIds::kTilePack, 1);
    } else if (playerData) {
        UI_LogicalManager* screens = UI_LogicalManager::Instance();
        const GameConfigManager* config = GameConfigManager::Instance();
        // The collect animation is only for show: if one of the three managers is missing, the
        // tiles are still sent.
        if (UIManager* panels = UIManager::Instance(); panels && screens && config)
            panels->ShowCollectiveItem(screens->UI_TileNumObj(), config->TileSprits);
        // The tiles and the pack they cost reach the disk in one write.
        const SaveManager::SaveBatch oneWrite;
        if (MissionController* missions = MissionController::Instance()) missions->SendTileRewards(kTilePackTiles);
        else Engine::Log::Error("UI_BoosterPanel: no MissionController; the tile pack pays nothing");
        playerData->TilePack -= 1;
        SaveRecord();
        SetLabel(tilePackNum, playerData->TilePack);
    }
    PlayBtnSound();
}

// Opens the reward screen for a booster that has run out and fills it with that booster plus two
// random extras. The screen is shown before the lists are checked, so empty lists still leave an
// offer with the single booster.
void UI_BoosterPanel::ShowAdRewardPanel(const std::string& mItemId, int mItemRewardNum) {
    UI_LogicalManager* screens = UI_LogicalManager::Instance();
    if (!screens) return;
    Engine::GameObject* shown = screens->ShowScreen(screens->UI_VedioRewardPanel, "UI_VedioRewardPanel", PanelDisplayLayer::layer02);
    if (randRewardItemID.empty() || randRewardItemNum.empty()) {
        Engine::Log::Error("UI_BoosterPanel: the random bundle lists are empty; the bundle holds only the booster asked for");
        if (auto* panel = shown ? shown->GetComponent<UI_VedioRewardPanel>() : nullptr) panel->Init({mItemId}, {mItemRewardNum});
        return;
    }
    const auto pick = [](const auto& list) { return list[Engine::Random::Range(0, static_cast<int>(list.size()))]; };
    // Drawn in this order: the two items, then the two amounts.
    const std::string item1 = pick(randRewardItemID);
    // Drawn independently from the same list, so both extras can be the same item, or match the
    // booster asked for. The amounts are drawn separately too and are not tied to an item's
    // position in its list.
    const std::string item2 = pick(randRewardItemID);
    const int amount1 = pick(randRewardItemNum);
    const int amount2 = pick(randRewardItemNum);
    if (auto* panel = shown ? shown->GetComponent<UI_VedioRewardPanel>() : nullptr)
        panel->Init({mItemId, item1, item2}, {mItemRewardNum, amount1, amount2});
}

// Events.

void UI_BoosterPanel::OnUI_TilePlacePanelShow(const UIArgs&) { HideAllBtn(false); }

void UI_BoosterPanel::OnUI_TilePlacePanelClick(const UIArgs&) { ShowAllBtn(); }

void UI_BoosterPanel::OnUI_TilePlacePanelClickClose() { ShowAllBtn(); }

// The flag outlasts the button's own state: if the tile panel closes during an undo, ShowAllBtn
// brings the button back but leaves it locked.
void UI_BoosterPanel::OnBtnUndoInteractiveFalse() {
    isUndoRunning_ = true;
    if (btnUndo) btnUndo->SetInteractable(false);
}

void UI_BoosterPanel::OnBtnUndoInteractiveTure() {
    isUndoRunning_ = false;
    if (btnUndo) btnUndo->SetInteractable(true);
}

// For counts changed outside this panel; the click handlers here update their own label directly.
void UI_BoosterPanel::OnBoosterNumChange() { SetLabels(); }
