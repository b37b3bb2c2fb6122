/*
 * Runs the start screen as two chains of slides, an entrance and an exit, in which the end of one
 * group's slide starts the next. Enabling the panel, tapping Back or giving up plays the entrance;
 * tapping Start plays the exit and restores the board from the player record. The flag
 * isBoardInPlay_ ties the parts together: restoring sets it, Back and giving up clear it, and both
 * the quit handler and the tutorial check read it. canSpawnNewTile likewise links the chains to
 * the per-frame parade, which draws its tiles from the object pool. The groups' template positions
 * must be noted before the first entrance moves them, because the exit slides back to them.
 */
#include "src/Scripts/UI/UI_StartPanel.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/run/Scheduler.h"
#include "engine/ui/UiTweens.h"
#include "src/CorvoStudio/Frame/01_Base/01_Singleton/Require.h"
#include "src/CorvoStudio/Frame/01_Base/Handler.h"
#include "src/CorvoStudio/Frame/02_Manager/02_Event/EventManager.h"
#include "src/CorvoStudio/Frame/02_Manager/04_Pool/PoolManager.h"
#include "src/CorvoStudio/Frame/02_Manager/07_UI/UIManager.h"
#include "src/CorvoStudio/Frame/02_Manager/09_Guide/GuideConst.h"
#include "src/CorvoStudio/Frame/02_Manager/09_Guide/GuideManager.h"
#include "src/CorvoStudio/Tools/02_SimpleUtils/SimpleMove.h"
#include "src/CorvoStudio/Tools/02_SimpleUtils/SimpleRotate.h"
#include "src/Scripts/AdController.h"
#include "src/Scripts/BoardView.h"
#include "src/Scripts/Manager/GameAudioManager.h"
#include "src/Scripts/PlayerDataManager.h"
#include "src/Scripts/ProjectConst.h"
#include "src/Scripts/HexSpawner.h"
#include "src/Scripts/UI/BoardStore.h"
#include "src/Scripts/UI/UI_LogicalManager.h"

#include <algorithm>
#include <cmath>

using CorvoStudio::Frame::_01_Base::Bind;
using CorvoStudio::Frame::_01_Base::Require;
using CorvoStudio::Frame::_02_Manager::EventManager;
using CorvoStudio::Frame::_02_Manager::GuideConst;
using CorvoStudio::Frame::_02_Manager::GuideManager;
using CorvoStudio::Frame::_02_Manager::PanelDisplayLayer;
using CorvoStudio::Frame::_02_Manager::PoolManager;
using CorvoStudio::Frame::_02_Manager::UIManager;

namespace {

// Widens the 2D anchored position to the vec3 fields with z = 0. A missing group gives the origin,
// which does no harm because Slide skips that group anyway.
glm::vec3 AnchoredPosition(const Engine::Ref<Engine::RectTransform>& group) {
    return group ? glm::vec3(group->anchoredPosition, 0.0f) : glm::vec3(0.0f);
}

// Slides a group to an anchored position; a missing group is reported and skipped, and the
// chain goes on at once so the screen never stalls half-way.
void Slide(const Engine::Ref<Engine::RectTransform>& group, glm::vec2 to, float seconds, Engine::Ease ease,
           std::function<void()> then = {}) {
    // With no group, the continuation runs inside this very call. If several groups are missing,
    // their steps nest and run before the caller's next statement, so callers set the state a
    // continuation depends on before they call Slide.
    if (!group) {
        Engine::Log::Error("UI_StartPanel: an element group is not set; it does not move");
        if (then) then();
        return;
    }
    // The handle is dropped when the function returns, so a slide cannot be killed later, unlike
    // the backdrop's fade, whose handle is kept in a field.
    Engine::Tween slide = Engine::TweenAnchorPos(group.Get(), to, seconds).SetEase(ease);
    if (then) slide.OnComplete(std::move(then));
}

// The argument is true when the start screen leaves and false when it comes in. Without an event
// manager nobody is told, and the animation goes on regardless.
void RaiseStartPanelClear(bool isClear) {
    if (EventManager* events = EventManager::Instance())
        events->EventTrigger<bool>(ProjectConst::OnStartPanelClear, isClear);
}

// Switches the button's whole object on or off, so a hidden button is neither drawn nor tappable;
// SetInteractable, used elsewhere here, leaves it in view.
void SetButtonShown(const Engine::Ref<Engine::Button>& button, bool shown) {
    if (button) button->gameObject()->SetActive(shown);
}

} // namespace

void UI_StartPanel::OnEnable() {
    counter = spawnInterval;
    startPoint = Engine::GameObject::Find(kStartPointPath);
    endPoint = Engine::GameObject::Find(kEndPointPath);
    bgImage = gameObject()->GetComponent<Engine::UiImage>();
    hexSpawner = Engine::GameObject::Find(kHexSpawnerName);
    // Both parents are looked up below the spawner, so a missing spawner and a missing child end
    // in the same error. The screen still animates in either case.
    if (hexSpawner) {
        GeneratedHextileParent = hexSpawner->transform()->Find("GeneratedHextileParent");
        GeneratedIndicatorParent = hexSpawner->transform()->Find("GeneratedIndicatorParent");
    }
    if (!GeneratedHextileParent || !GeneratedIndicatorParent)
        Engine::Log::Error("UI_StartPanel: no HexSpawner with its two board parents; the board is neither restored nor saved");

    // Done before the parade starts, so that the cost of making the tiles falls on opening the
    // screen and not on the frames of the animation.
    FillParadePools();
    WireButtons();
    SetButtonShown(BackBtn, false);
    SetButtonShown(FitBtn, false);
    // These four reads must come before StartElementAnimation: its first slide moves the groups,
    // and a position read after that would send the exit to the wrong place.
    TopOriginalPos = AnchoredPosition(Top);
    MidOriginalPos = AnchoredPosition(Mid);
    BotOriginalPos = AnchoredPosition(Bot);
    StartBtnPos = AnchoredPosition(startBtn);
    StartElementAnimation();

    subscriptions_.Listen(GuideConst::OnFinishGuide, Bind<&UI_StartPanel::OnFinishGuide>(this));
    subscriptions_.Listen(ProjectConst::OnGameOverGiveUpbtnClick, Bind<&UI_StartPanel::OnGameOverGiveUpbtnClick>(this));
    subscriptions_.Listen(ProjectConst::OnGameMapChange, Bind<&UI_StartPanel::OnGameMapChange>(this));
}

// The button listeners hold a plain pointer to this panel, so they have to be removed here, before
// the panel can go away. OnEnable adds them again.
void UI_StartPanel::OnDisable() {
    UnwireButtons();
    subscriptions_.Clear();
}

void UI_StartPanel::OnDestroy() {
    startPoint = nullptr;
    endPoint = nullptr;
}

void UI_StartPanel::WireButtons() {
    const std::pair<Engine::Ref<Engine::Button>, void (UI_StartPanel::*)()> handlers[] = {
        {startGameBtn, &UI_StartPanel::OnstartGameBtnClick},
        {BackBtn, &UI_StartPanel::OnBackBtnClick},
        {FitBtn, &UI_StartPanel::OnFitBtnClick},
        {DailyRewardBtn, &UI_StartPanel::OnDailyRewardBtnClick},
        {GameSettingBtn, &UI_StartPanel::OnGameSettingBtnClick},
    };
    for (const auto& [button, handler] : handlers) {
        if (!button) {
            Engine::Log::Error("UI_StartPanel: a button is not set");
            continue;
        }
        // The handler is copied into the lambda because the local array is gone by the time a
        // button is tapped. The returned id is kept with the button, as it is what RemoveListener
        // needs.
        const int id = button->onClick.AddListener([this, handler = handler] { (this->*handler)(); });
        wiring_.push_back({button, id});
    }
}

// Removes just the listeners this panel added, by id. A button that no longer exists is passed
// over, and clearing the list keeps a later call from removing the same ids twice.
void UI_StartPanel::UnwireButtons() {
    for (const Wiring& wired : wiring_)
        if (wired.button) wired.button->onClick.RemoveListener(wired.listenerId);
    wiring_.clear();
}

void UI_StartPanel::ShowScreen(std::string_view screenName, PanelDisplayLayer layer) {
    UI_LogicalManager* screens = UI_LogicalManager::Instance();
    if (!screens) {
        Engine::Log::Error("UI_StartPanel: no UI_LogicalManager; " + std::string(screenName) + " is not shown");
        return;
    }
    // TemplateNamed gives null for an unknown or unset name; the empty reference then goes to the
    // manager, which handles that case itself. The new instance is not needed here.
    screens->ShowScreen(Engine::Ref<Engine::GameObject>(screens->TemplateNamed(screenName)), screenName, layer);
}

// The exit starts first, but its step that frames the board comes after three slides of 0.5 s.
// LoadPlayerData has put the saved tiles back by then, so HasPlacedTiles sees them.
void UI_StartPanel::OnstartGameBtnClick() {
    RemoveElementAnimation();
    Engine::Scheduler::Start(this, LoadPlayerData());
    if (GameAudioManager* audio = GameAudioManager::Instance()) audio->PlayBtnSound();
    if (AdController* ads = AdController::Instance()) ads->AdLoad();
    else Engine::Log::Error("UI_StartPanel: no AdController; no rewarded video is loaded");
}

// The entrance hides Back at once, so a second tap cannot save the board again after saveMapData
// has emptied it.
void UI_StartPanel::OnBackBtnClick() {
    StartElementAnimation();
    Engine::Scheduler::Start(this, saveMapData());
    if (GameAudioManager* audio = GameAudioManager::Instance()) audio->PlayBtnSound();
    if (EventManager* events = EventManager::Instance()) events->EventTrigger(ProjectConst::OnBackBtnClick);
}

void UI_StartPanel::OnDailyRewardBtnClick() {
    ShowScreen("UI_DailyRewardsPanel", PanelDisplayLayer::layer03);
    if (GameAudioManager* audio = GameAudioManager::Instance()) audio->PlayBtnSound();
}

void UI_StartPanel::OnFitBtnClick() {
    if (BoardView* view = BoardView::Instance()) view->FitBoard();
    if (GameAudioManager* audio = GameAudioManager::Instance()) audio->PlayBtnSound();
}

void UI_StartPanel::OnGameSettingBtnClick() {
    ShowScreen("UI_SettingPanel", PanelDisplayLayer::layer03);
    if (GameAudioManager* audio = GameAudioManager::Instance()) audio->PlayBtnSound();
}

// The order is Start button, bottom, middle, title: 0.5 + 0.5 + 0.5 + 1.0 = 2.5 s in all. Start
// takes taps after 0.5 s, Daily reward and Settings after 1.0 s, and the booster panel is handled
// at 1.5 s, as the title begins to move.
void UI_StartPanel::StartElementAnimation() {
    canSpawnNewTile = true;
    if (startGameBtn) startGameBtn->SetInteractable(false);
    if (bgImage) {
        // A fade-out may still be running towards -1; left alive, it would pull the alpha down
        // against the new fade to 1.
        backdropFade_.Kill();
        bgImage->SetEnabled(true);
        bgImage->raycastTarget = true; // the board is not pressable under the start screen
        backdropFade_ = Engine::TweenAlpha(bgImage.Get(), 1.0f, kBackdropInSeconds);
    }
    SetButtonShown(BackBtn, false);
    SetButtonShown(FitBtn, false);
    RaiseStartPanelClear(false);

    // The steps run long after this call, so they hold a reference they can test rather than a
    // bare pointer, and the chain stops if the panel has been destroyed meanwhile.
    const Engine::Ref<UI_StartPanel> self(this);
    Slide(startBtn, {0.0f, StartBtnPos.y}, kSlideSeconds, Engine::Ease::InOutQuad, [self] {
        if (!self) return;
        if (self->startGameBtn) self->startGameBtn->SetInteractable(true);
        Slide(self->Bot, {0.0f, 0.0f}, kSlideSeconds, Engine::Ease::InOutQuad, [self] {
            if (!self) return;
            self->SetPopupButtonsInteractable(true);
            Slide(self->Mid, {0.0f, self->MidOriginalPos.y}, kSlideSeconds, Engine::Ease::InOutQuad, [self] {
                if (!self) return;
                Slide(self->Top, {0.0f, 0.0f}, kTopSlideSeconds, Engine::Ease::InOutBack);
                UI_LogicalManager* screens = UI_LogicalManager::Instance();
                if (!screens) return;
                const GuideManager* guides = GuideManager::Instance();
                // Boosters appear once the tile list's tutorial is finished, a flag stored under
                // the template's object name, hence TemplateName. If it is unfinished, or there is
                // no guide manager, a booster panel left from before is hidden instead.
                if (guides && guides->IsPanelGuideFinish(screens->TemplateName("UI_TileSpawnList")))
                    screens->ShowScreen(screens->UI_BoosterPanel, "UI_BoosterPanel", PanelDisplayLayer::layer02);
                else if (UIManager* panels = UIManager::Instance(); panels && screens->UI_BoosterPanel)
                    panels->HidePanel(screens->UI_BoosterPanel.Get());
            });
        });
    });
}

void UI_StartPanel::RemoveElementAnimation() {
    // Blocks a second tap on Start, which would begin another exit and restore the board again.
    // The next entrance makes the button tappable once more.
    if (startGameBtn) startGameBtn->SetInteractable(false);
    // Leaving buttons open nothing: a pop-up opened now would sit under the start tutorial's
    // mask while covering the tutorial's target.
    SetPopupButtonsInteractable(false);
    // Raised before the first slide, so listeners learn that play begins about 2.5 s before the
    // title has gone.
    RaiseStartPanelClear(true);

    const Engine::Ref<UI_StartPanel> self(this);
    Slide(startBtn, {StartBtnPos.x, StartBtnPos.y}, kSlideSeconds, Engine::Ease::InOutQuad, [self] {
        if (!self) return;
        Slide(self->Bot, {self->BotOriginalPos.x, self->BotOriginalPos.y}, kSlideSeconds, Engine::Ease::InOutQuad, [self] {
            if (!self) return;
            Slide(self->Mid, {self->MidOriginalPos.x, self->MidOriginalPos.y}, kSlideSeconds, Engine::Ease::InOutQuad, [self] {
                if (!self) return;
                // The tutorial waits until the title has left, or it would show through it.
                Slide(self->Top, {self->TopOriginalPos.x, self->TopOriginalPos.y}, kTopSlideSeconds, Engine::Ease::InOutBack,
                      [self] {
                          // Back is already on show while the title takes its last second to
                          // leave. If the player taps it, or gives up, in that time, the flag is
                          // false and the tutorial does not open over the returning start screen.
                          if (self && self->isBoardInPlay_) self->GuideCheck();
                      });
                if (self->bgImage) {
                    // The backdrop goes at once; its alpha runs on past 0 so that the next
                    // entrance's fade starts from wherever it got to.
                    self->backdropFade_.Kill();
                    self->backdropFade_ = Engine::TweenAlpha(self->bgImage.Get(), kBackdropOutAlpha, kBackdropOutSeconds);
                    self->bgImage->SetEnabled(false);
                }
                // The parade runs behind the blocks until the third one has left. This stops new
                // tiles; those already sent are not touched here.
                self->canSpawnNewTile = false;
                SetButtonShown(self->BackBtn, true);
                SetButtonShown(self->FitBtn, true);
                // A restored board is seen whole; a new one stays where its tutorial points.
                if (BoardView* view = BoardView::Instance(); view && view->HasPlacedTiles()) view->FitBoard();
            });
        });
    });
}

void UI_StartPanel::SetPopupButtonsInteractable(bool interactable) {
    if (DailyRewardBtn) DailyRewardBtn->SetInteractable(interactable);
    if (GameSettingBtn) GameSettingBtn->SetInteractable(interactable);
}

// Fetches the record afresh, then looks up the tutorial flag under this object's own name.
// OnFinishGuide writes the flag under the same name, so the two must stay in step or the tutorial
// would be offered again after each exit.
void UI_StartPanel::GuideCheck() {
    if (PlayerDataManager* players = PlayerDataManager::Instance()) playerData = players->GetPlayerData();
    const GuideManager* guides = GuideManager::Instance();
    if (guides && !guides->IsPanelGuideFinish(gameObject()->name())) ShowScreen("UI_StartPanel_Guide", PanelDisplayLayer::layer05);
}

void UI_StartPanel::OnFinishGuide(const Engine::Ref<Engine::GameObject>& guidePanel) {
    UI_LogicalManager* screens = UI_LogicalManager::Instance();
    if (!guidePanel || !screens || !screens->UI_StartPanel_Guide) return;
    // The event comes with whichever guide panel finished. It is matched to the start tutorial by
    // object name, since the panel on screen is an instance and not the template itself.
    if (guidePanel->name() != screens->UI_StartPanel_Guide->name()) return;
    if (GuideManager* guides = GuideManager::Instance()) guides->SetPanelGuideFinishStatus(gameObject()->name(), 1);
    PlayerDataManager* players = PlayerDataManager::Instance();
    if (!players) return;
    if (!playerData) playerData = players->GetPlayerData();
    playerData->startGuideFinish = true;
    players->SavePlayerData(playerData, false);
}

void UI_StartPanel::OnGameOverGiveUpbtnClick() {
    // Cleared first, so that quitting from here on does not write the abandoned board into the
    // record. This handler itself neither saves nor clears the board.
    isBoardInPlay_ = false;
    StartElementAnimation();
}

void UI_StartPanel::OnGameMapChange() { Engine::Scheduler::Start(this, SaveMapData()); }

// The board is written before FoldPlayerRecord is called, so that call finds it in the record. The
// folding happens even with no board in play, as other parts of the record may have changed.
void UI_StartPanel::OnApplicationQuit() {
    if (isBoardInPlay_) WriteBoardIntoRecord();
    if (PlayerDataManager* players = PlayerDataManager::Instance()) players->FoldPlayerRecord();
}

Engine::Routine UI_StartPanel::LoadPlayerData() {
    PlayerDataManager* players = PlayerDataManager::Instance();
    playerData = players ? players->GetPlayerData() : nullptr;
    // A missing spawner or component is not fatal: Restore then gets an empty position list in
    // place of AddHexPosList.
    const HexSpawner* spawner = hexSpawner ? hexSpawner->GetComponent<HexSpawner>() : nullptr;
    if (playerData)
        BoardStore::Restore(*playerData, {GeneratedHextileParent.Get(), GeneratedIndicatorParent.Get()}, indicatorPrefab.Get(),
                            spawner ? spawner->AddHexPosList : std::vector<glm::vec3>{});
    else
        Engine::Log::Warning("UI_StartPanel: no player record; nothing is restored");
    // Set even when there was no record to restore, because a new board is in play all the same
    // and has to be saved on quitting.
    isBoardInPlay_ = true;
    co_await Engine::NextFrame{};
}

void UI_StartPanel::WriteBoardIntoRecord() {
    PlayerDataManager* players = Require<PlayerDataManager>("UI_StartPanel", "the board is not saved");
    if (!players) return;
    // Taken anew from the manager rather than from the cached field, so the board goes into the
    // current record and not into one fetched earlier.
    playerData = players->GetPlayerData();
    BoardStore::WriteInto(*playerData, GeneratedIndicatorParent.Get());
    players->SavePlayerData(playerData, false);
}

// Differs from saveMapData just in the case of its first letter, yet does much less: this one
// saves during play and leaves the board standing, while the other ends play and empties it.
Engine::Routine UI_StartPanel::SaveMapData() {
    WriteBoardIntoRecord();
    co_await Engine::NextFrame{};
}

Engine::Routine UI_StartPanel::saveMapData() {
    // The order matters: the board must be in the record before Clear removes it. The flag is
    // lowered too, so that quitting from the start screen does not overwrite the saved board with
    // an empty one.
    WriteBoardIntoRecord();
    if (PlayerDataManager* players = PlayerDataManager::Instance()) players->FoldPlayerRecord();
    isBoardInPlay_ = false;
    BoardStore::Clear({GeneratedHextileParent.Get(), GeneratedIndicatorParent.Get()});
    co_await Engine::NextFrame{};
}

// The counter starts at a full interval, so the first tile comes one interval after enabling. It
// is reset rather than topped up, so a long frame sends a single tile and not a burst.
void UI_StartPanel::Update() {
    if (!startPoint || !endPoint || !canSpawnNewTile) return;
    counter -= Engine::Time::deltaTime();
    if (counter < 0.0f) {
        SpawnPrefab();
        counter = spawnInterval;
    }
}

void UI_StartPanel::FillParadePools() {
    PoolManager* pools = PoolManager::Instance();
    // The interval is a divisor below, so zero or less skips the filling; tiles are then obtained
    // from the pool as the parade asks for them.
    if (!pools || spawnInterval <= 0.0f) return;
    // As many of each design as can be on the way at once, so that a frame of the parade
    // never makes a new object, however the random picks fall.
    std::vector<Engine::GameObject*> taken;
    for (const auto& design : prefabList) {
        if (!design) continue;
        const auto* move = design->GetComponent<SimpleMove>();
        const float seconds = move ? move->MoveDuration : 0.0f;
        // With a MoveDuration of 4.5 s and an interval of 1 s, ceil(4.5) = 5, plus one to spare,
        // makes 6. The quotient is capped at 64 while still a float, so a tiny interval can
        // neither overflow the int nor ask for more than 65. A design without SimpleMove counts as
        // 0 s and gets 1.
        const int onTheWay = static_cast<int>(std::min(std::ceil(seconds / spawnInterval), 64.0f)) + 1;
        taken.clear();
        // All are taken before any is returned. Returning each one straight away would let the
        // pool hand out the same object again, and it would end up holding one instead of the full
        // number.
        for (int i = 0; i < onTheWay; ++i)
            if (Engine::GameObject* tile = pools->GetGameObject(design.Get())) taken.push_back(tile);
        for (Engine::GameObject* tile : taken) pools->PushGameObject(tile);
    }
}

void UI_StartPanel::SpawnPrefab() {
    PoolManager* pools = PoolManager::Instance();
    if (prefabList.empty() || !pools) return;
    // The size is passed as the upper bound, so the index stays valid because Range leaves that
    // bound out for integers. An empty slot in the list gives no tile this time, and the parade
    // shows a gap of one interval.
    const auto& chosen = prefabList[Engine::Random::Range(0, static_cast<int>(prefabList.size()))];
    if (!chosen) return;
    Engine::GameObject* tile = pools->GetGameObject(chosen.Get());
    if (!tile) return;
    // A pooled tile still lies where its last trip ended, so it is put at the start point before
    // its movement begins. A tile without SimpleMove is reported and stays there.
    tile->transform()->SetPosition(startPoint->transform()->position());
    if (auto* spin = tile->GetComponent<SimpleRotate>()) spin->StartRotate();
    if (auto* move = tile->GetComponent<SimpleMove>()) move->Move(endPoint->transform()->position());
    else Engine::Log::Error("UI_StartPanel: the parade tile '" + tile->name() + "' has no SimpleMove");
}
