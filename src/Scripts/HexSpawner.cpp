/*
 * Runs a tile from the tray to the board. A slot click copies the first tray tile onto the slot as
 * a preview, the turn events rotate that preview, and the confirmation places a copy of it, takes
 * the tray tile out, opens slots on the free sides and reports the tile to HexMapManager and
 * HexController. A cancel goes through HideShowTile, as a confirmation does, so both leave the
 * same state behind. currentTileList, currentShowTile, tileRotation and the two slot flags carry
 * the state between events, and several steps depend on being read or cleared in the order
 * written.
 */
#include "src/Scripts/HexSpawner.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/math/Euler.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/Instantiate.h"
#include "engine/run/Scheduler.h"
#include "engine/render/Camera.h"
#include "engine/tween/TransformTweens.h"
#include "src/CorvoStudio/Frame/01_Base/01_Singleton/Require.h"
#include "src/CorvoStudio/Frame/01_Base/Handler.h"
#include "src/CorvoStudio/Frame/02_Manager/02_Event/EventManager.h"
#include "src/Scripts/BoardLayers.h"
#include "src/Scripts/BoardView.h"
#include "src/Scripts/Controller/BoosterController.h"
#include "src/Scripts/Controller/HexController.h"
#include "src/Scripts/HexTile.h"
#include "src/Scripts/Manager/GameAudioManager.h"
#include "src/Scripts/Manager/HexMapManager.h"
#include "src/Scripts/ProjectConst.h"
#include "src/Scripts/UI/UI_GameOverPanel.h"
#include "src/Scripts/UI/UI_LogicalManager.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <cmath>
#include <utility>

using CorvoStudio::Frame::_01_Base::Bind;
using CorvoStudio::Frame::_01_Base::Require;
using CorvoStudio::Frame::_02_Manager::EventManager;

namespace {

// The unit vector of direction i: 60 i + 30 degrees about y, from +z towards +x.
glm::vec3 NeighbourDirection(int directionIndex) {
    // Direction 0 is 30 degrees, (0.5, 0, 0.87); direction 1 is 90 degrees, (1, 0, 0).
    // AddHexPosList has to list its offsets in this same order, because OpenSlotIfFree looks along
    // one and places by the other.
    const float radians = glm::radians(60.0f * static_cast<float>(directionIndex) + 30.0f);
    return {std::sin(radians), 0.0f, std::cos(radians)};
}

} // namespace

// Adds the catalogue to whatever tilePrefabs already holds and skips empty entries. A template
// named in both lists has two entries in the draw. This has to be done before Start deals the
// first tray.
void HexSpawner::Awake() {
    if (!tileCatalogue) return;
    for (const auto& tile : tileCatalogue->allHexPrefabList)
        if (tile) tilePrefabs.emplace_back(tile->gameObject());
}

void HexSpawner::Start() {
    CreateIndicator(glm::vec3(0.0f));
    ShowSlots(true); // a board before this one may have left them hidden
    SetHexTileList(kTrayTileNum);
    if (Engine::GameObject* camera = Engine::GameObject::FindWithTag(kVirtualCameraTag))
        virtualCamera = camera->GetComponent<Engine::VirtualCamera>();

    // The slot and the tray above do not need the events, so without an EventManager the board
    // still appears but does not react to them.
    if (!Require<EventManager>("HexSpawner", "slots and the confirm panel are not heard")) return;
    auto& on = subscriptions_;
    on.Listen(ProjectConst::OnIndicatorClick, Bind<&HexSpawner::OnIndicatorClick>(this));
    on.Listen(ProjectConst::OnUI_TilePlacePanelClick, Bind<&HexSpawner::OnUI_TilePlacePanelClick>(this));
    on.Listen(ProjectConst::OnUI_TilePlacePanelClickClose, Bind<&HexSpawner::OnUI_TilePlacePanelClickClose>(this));
    on.Listen(ProjectConst::On_TileRightRotate, Bind<&HexSpawner::On_TileRightRotate>(this));
    on.Listen(ProjectConst::On_TileLeftRotate, Bind<&HexSpawner::On_TileLeftRotate>(this));
    on.Listen(ProjectConst::OnUI_TileSpawnListNumChange, Bind<&HexSpawner::OnUI_TileSpawnListNumChange>(this));
    on.Listen(ProjectConst::OnHideIndicator, Bind<&HexSpawner::OnHideIndicator>(this));
    on.Listen(ProjectConst::OnShowIndicator, Bind<&HexSpawner::OnShowIndicator>(this));
    on.Listen(ProjectConst::OnIndicatorGenerate, Bind<&HexSpawner::OnIndicatorGenerate>(this));
}

// The handlers are bound to this object, so they must not stay registered after it is gone.
void HexSpawner::OnDestroy() { subscriptions_.Clear(); }

// The list is emptied even when nothing can be dealt. It can also end up shorter than setNum,
// since a missing template is skipped; its tray position then stays vacant, because positions go
// by index and not by the number of tiles made.
void HexSpawner::SetHexTileList(int setNum) {
    currentTileList.clear();
    if (tilePrefabs.empty()) {
        Engine::Log::Error("HexSpawner: no tile templates; the tray stays empty");
        return;
    }
    for (int index = 0; index < setNum; ++index) {
        // Each draw is independent, so one deal can hold the same template more than once.
        const auto& chosen = tilePrefabs[Engine::Random::Range(0, static_cast<int>(tilePrefabs.size()))];
        if (!chosen) {
            Engine::Log::Error("HexSpawner: a tile template is missing");
            continue;
        }
        Engine::GameObject* tile = Engine::Instantiate(chosen.Get());
        currentTileList.emplace_back(tile);
        // A tile without a tray position still counts as dealt and can be offered; it just stays
        // at the entry point.
        if (index >= static_cast<int>(spawnUIPos.size()) || !spawnUIPos[index]) {
            Engine::Log::Error("HexSpawner: no tray position " + std::to_string(index));
            EnterTray(tile);
            continue;
        }
        // The delays make the tiles enter one after another: with 0.3 seconds a move, they start
        // at 0, 0.3 and 0.6 seconds and the last arrives at 0.9.
        EnterTray(tile, spawnUIPos[index]->position())
            .SetDelay(kTrayMoveSeconds * static_cast<float>(index))
            .OnComplete([] {
                // Checked on arrival and not at the deal, so a tile that lands before
                // isStartPanelClear is set makes no sound.
                const UI_LogicalManager* screens = UI_LogicalManager::Instance();
                GameAudioManager* audio = GameAudioManager::Instance();
                if (screens && screens->isStartPanelClear && audio) audio->PlayTileStackSound();
            });
    }
}

// The order matters: the entry point is a world position, so it is set before the tile joins the
// tray with its world placement kept. The scale is reset only afterwards, since joining the tray
// that way can change the local scale.
Engine::Tween HexSpawner::EnterTray(Engine::GameObject* tile, std::optional<glm::vec3> worldTarget) {
    Engine::Transform* tray = generatedHextileListParent.Get();
    tile->transform()->SetPosition(spawnUiPosOffset);
    tile->transform()->SetParent(tray, true);
    tile->transform()->SetLocalScale(glm::vec3(1.0f)); // tray tiles take the tray's size
    // A tile that already has a SimpleRotate keeps its own values.
    if (!tile->GetComponent<SimpleRotate>()) {
        auto* spin = tile->AddComponent<SimpleRotate>();
        if (traySpin) {
            // Copies the reflected fields by writing them out of traySpin and reading them into
            // the new component, so a field that is not reflected keeps its default.
            Engine::CodecContext context;
            Engine::ReadComponentFields(*spin, Engine::WriteComponentFields(*traySpin, context), context);
        }
    }
    if (!worldTarget) return Engine::Tween{};
    // The tray hangs in front of the moving camera: the move runs in the tray's own space,
    // so the tile ends on its tray position however the camera moves meanwhile.
    const glm::vec3 trayTarget = tray ? tray->InverseTransformPoint(*worldTarget) : *worldTarget;
    return Engine::TweenLocalMove(tile->transform(), trayTarget, kTrayMoveSeconds).SetEase(Engine::Ease::InOutSine);
}

// Works on a copy, so the caller still has to remove the tile it passed in. Nothing is trimmed: a
// tray of three becomes four.
void HexSpawner::SetHexTileListToTargetIndex(const Engine::GameObject* tile, int indexNum, const glm::vec3& targetPos) {
    if (!tile) return;
    Engine::GameObject* copy = Engine::Instantiate(tile);
    EnterTray(copy, targetPos);
    copy->SetName(tile->name());
    // Any index gives a valid insertion point: with two tiles in the tray, 5 becomes 2 (the end)
    // and -1 becomes 0 (the front).
    const int index = std::clamp(indexNum, 0, static_cast<int>(currentTileList.size()));
    currentTileList.insert(currentTileList.begin() + index, Engine::Ref<Engine::GameObject>(copy));
    // The copy brings along the side records of its source, which belong to the place it left.
    if (HexController* controller = HexController::Instance())
        controller->ResetCurrentTileConnectionStatus(copy->GetComponent<HexTile>());
}

// Touches only the objects under the two parents; the tray and the records of the controller and
// the registry stay as they are. Counting down keeps the remaining indices valid even if a child
// leaves its parent at once.
void HexSpawner::ClearALLTileAndIndicator() {
    for (const auto& parent : {generatedIndicatorParent, generatedHextileParent}) {
        if (!parent) continue;
        for (int i = parent->childCount() - 1; i >= 0; --i) Engine::Object::Destroy(parent->GetChild(i)->gameObject());
    }
}

// Does not look whether the place is taken; OpenSlotIfFree does so before it calls this. The
// position is a world position, hence set before the parent.
void HexSpawner::CreateIndicator(const glm::vec3& position) {
    if (!HexIndicatorPrefab) {
        Engine::Log::Error("HexSpawner: no slot template; no slot is made");
        return;
    }
    Engine::GameObject* slot = Engine::Instantiate(HexIndicatorPrefab.Get());
    slot->transform()->SetPosition(position);
    slot->transform()->SetParent(generatedIndicatorParent.Get(), true);
}

// With tiles A and B side by side and A leaving, a slot that touches both stays for B's sake,
// while a slot that touches only A goes. Without a controller no slot is removed, as nothing tells
// which tiles remain.
void HexSpawner::RemoveSlotsOnlyTouching(const glm::vec3& position) {
    Engine::Transform* slots = generatedIndicatorParent.Get();
    const HexController* controller = HexController::Instance();
    if (!slots || !controller) return;
    // Neighbours stand one unit apart; anything between 0.9 and 1.1 is one.
    auto isNeighbour = [](const glm::vec3& a, const glm::vec3& b) {
        const float distance = glm::length(a - b);
        // Tiles one step further out are about 1.73 apart, well outside this band.
        return distance > 0.9f && distance < 1.1f;
    };
    for (int i = slots->childCount() - 1; i >= 0; --i) {
        Engine::GameObject* slot = slots->GetChild(i)->gameObject();
        const glm::vec3 at = slot->transform()->position();
        // A slot at the position itself has distance 0 and so is no neighbour: one put where the
        // tile stood survives.
        if (slot->IsDestroyScheduled() || !isNeighbour(at, position)) continue;
        bool touchesAnother = false;
        // The leaving tile may still be in the dictionary; the 0.01 test leaves it out, so the
        // result is the same before and after its entry is removed. Entries whose tile is gone do
        // not count either.
        for (const auto& [tilePosition, tile] : controller->SpawnedTileDict)
            touchesAnother = touchesAnother || (tile && isNeighbour(tilePosition, at) && glm::length(tilePosition - position) > 0.01f);
        if (!touchesAnother) Engine::Object::Destroy(slot);
    }
}

// Accepts null and tiles without a spin, so callers can hand over a tray entry unchecked.
void HexSpawner::SetSpinning(Engine::GameObject* trayTile, bool spinning) {
    SimpleRotate* spin = trayTile ? trayTile->GetComponent<SimpleRotate>() : nullptr;
    if (!spin) return;
    if (spinning) spin->StartRotate();
    else spin->StopRotate();
}

// Showing the slots for whatever reason clears the empty-stack mark; hiding leaves it alone. The
// state is recorded even without a camera, so SlotsShown still answers.
void HexSpawner::ShowSlots(bool shown) {
    slotsShown_ = shown;
    if (shown) slotsHiddenForEmptyStack_ = false;
    Engine::Camera* camera = Engine::Camera::main();
    if (!camera) return; // nothing draws or picks the slots
    const uint32_t slotLayer = Engine::LayerMask::OfLayer(BoardLayers::kIndicator).value;
    // Only the slot layer's bit changes: with slot bit 0100, mask 0111 becomes 0011 when hidden
    // and 0111 again when shown.
    camera->cullingMask = shown ? camera->cullingMask | slotLayer : camera->cullingMask & ~slotLayer;
}

// Null ends the following and leaves followOffset at its last value. Without a BoardView the
// camera still follows, at the offset it has.
void HexSpawner::FollowWithCamera(Engine::Transform* target) {
    if (!virtualCamera) return;
    // The view goes only as far as it takes to show the slot clear of the HUD, at the zoom
    // the player chose.
    if (target)
        if (const BoardView* view = BoardView::Instance()) virtualCamera->followOffset = view->FollowOffsetFor(target->position());
    virtualCamera->follow = target;
}

// The stack is checked first, so with no tiles left any click leads to the game-over check, even
// one without a slot. During an offer further clicks are ignored. With tiles in the stack but none
// in the tray, only the view moves.
void HexSpawner::OnIndicatorClick(const Engine::Ref<Engine::Transform>& slot) {
    HexController* controller = HexController::Instance();
    if (!controller || controller->currentNum <= 0) {
        ShowGameOverPanel();
        return;
    }
    if (!slot || IsShowTile) return;
    if (currentTileList.empty()) {
        FollowWithCamera(slot.Get());
        return;
    }
    ShowTile(slot.Get());
    // After the offer's panel opened, so that the slot is kept clear of it too; the panel's
    // listeners may have ended the offer already.
    if (IsShowTile) FollowWithCamera(slot.Get());
}

void HexSpawner::ShowGameOverPanel() {
    // Tiles on their way (a mission completing) are no game over.
    if (!UI_GameOverPanel::IsOutOfTiles()) return;
    UI_LogicalManager* screens = UI_LogicalManager::Instance();
    if (!screens) {
        // std::exchange returns the old value: false on the first call, which logs, and true on
        // later ones.
        static bool reported = false;
        if (!std::exchange(reported, true))
            Engine::Log::Warning("HexSpawner: no UI_LogicalManager; the game-over panel is not shown");
        return;
    }
    // Above the play screen's Back (layer03): the panel's backdrop blocks every control of play.
    screens->ShowScreen(screens->UI_GameOverPanel, "UI_GameOverPanel", UI_LogicalManager::Layer::layer04);
}

// Offers a copy while the original stays in the tray until the confirmation, so a cancel has
// nothing to put back. The preview starts unturned, matching the identity that HideShowTile leaves
// in tileRotation; a confirmation without a turn relies on that.
void HexSpawner::ShowTile(Engine::Transform* slot) {
    Engine::GameObject* trayTile = currentTileList.front().Get();
    if (!trayTile || !slot) return;
    IsShowTile = true;
    Engine::GameObject* preview = Engine::Instantiate(trayTile, slot->position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // Only tray tiles spin; the preview, and so every placed tile, goes without.
    if (auto* spin = preview->GetComponent<SimpleRotate>()) Engine::Object::DestroyImmediate(spin);
    // Set before the event, because a listener that ends the offer reaches HideShowTile, which
    // finds the preview through this field.
    currentShowTile = preview;
    SetSpinning(trayTile, true);
    if (EventManager* events = EventManager::Instance())
        events->EventTrigger<UIArgs>(ProjectConst::OnUI_TilePlacePanelShow, UIArgs(preview, slot));
    ShowSlots(false);
    // The panel's listeners may have ended the offer already.
    if (!currentShowTile) return;
    // The first check is for the unturned preview; Turn repeats it after each completed turn.
    if (HexController* controller = HexController::Instance())
        controller->CheckTileConnection(preview->GetComponent<HexTile>());
}

// The common end of a cancel and a confirmation; it also works when no preview is left. It resets
// tileRotation, so whoever needs the chosen rotation must read it before calling this.
void HexSpawner::HideShowTile() {
    if (Engine::GameObject* preview = currentShowTile.Get()) {
        IsShowTile = false;
        // Destroyed at once and not at a later point, since ShowTile tests currentShowTile right
        // after its event to learn whether the offer ended.
        Engine::Object::DestroyImmediate(preview);
    }
    // A turn cut short by the preview's destruction never completes.
    isRotating = false;
    if (!currentTileList.empty()) SetSpinning(currentTileList.front().Get(), false);
    ShowSlots(true);
    FollowWithCamera(nullptr);
    tileRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

// One turn at a time: a request during a turn is dropped, so each turn starts from a finished one
// and the preview stays on 60-degree steps.
void HexSpawner::Turn(float degrees) {
    Engine::GameObject* preview = currentShowTile.Get();
    if (!preview || isRotating) return;
    isRotating = true;
    // Holds the end of the turn from its first moment. A confirmation halfway from 0 to 60 degrees
    // therefore places the tile at 60, not at 30.
    tileRotation = preview->transform()->rotation() * Engine::QuatFromEulerDegrees({0.0f, degrees, 0.0f});
    if (EventManager* events = EventManager::Instance()) events->EventTrigger(ProjectConst::OnTileRotationStart);
    Engine::TweenRotate(preview->transform(), Engine::EulerDegreesFromQuat(tileRotation), kTurnSeconds,
                        Engine::RotateMode::Fast)
        .OnComplete([self = Engine::Ref<HexSpawner>(this), tile = Engine::Ref<HexTile>(preview->GetComponent<HexTile>())] {
            // The spawner or the preview can be destroyed during the turn, hence the Refs. The
            // connections are checked only now, because the sides face their new neighbours once
            // the turn is complete.
            if (!self) return;
            self->isRotating = false;
            if (HexController* controller = HexController::Instance()) controller->CheckTileConnection(tile.Get());
        });
    if (GameAudioManager* audio = GameAudioManager::Instance()) audio->PlaySwitchSound();
}

// Go is the preview and Transform the slot, as ShowTile packed them.
void HexSpawner::OnUI_TilePlacePanelClick(const UIArgs& args) { GenerateTile(args.Go.Get(), args.Transform.Get()); }

void HexSpawner::OnUI_TilePlacePanelClickClose() {
    // HideShowTile clears this flag only when it finds a preview; left set, it would block every
    // later slot click.
    IsShowTile = false;
    HideShowTile();
}

void HexSpawner::RetireFirstTrayTile() {
    if (currentTileList.empty()) return;
    // Out of the tray at once, so that an offer during the shrink takes the next tile, not this one.
    Engine::Ref<Engine::GameObject> trayTile = currentTileList.front();
    // trayTile is a copy of the entry, not a reference into the list, so it outlives this erase.
    currentTileList.erase(currentTileList.begin());
    // The last tile out deals the next three as soon as the confirmation's events are done
    // (its missions and clouds draw first, as before), so a slot pressed during the shrink
    // offers one of them instead of nothing.
    if (currentTileList.empty()) Engine::Scheduler::Invoke(this, 0.0f, [this] { FillEmptyTray(); });
    // Comes after the refill is scheduled, so an entry whose object is already gone still leads to
    // a new deal.
    if (!trayTile) return;
    SetSpinning(trayTile.Get(), false);
    Engine::TweenScale(trayTile->transform(), glm::vec3(0.0f), kTrayShrinkSeconds)
        .OnComplete([self = Engine::Ref<HexSpawner>(this), trayTile] {
            // The tile is destroyed even if the spawner went first. The slots are hidden only if,
            // after the shrink, the tray is still empty and the stack has run out.
            if (trayTile) Engine::Object::Destroy(trayTile.Get());
            if (!self || !self->currentTileList.empty()) return;
            HexController* controller = HexController::Instance();
            if (!controller || controller->currentNum <= 0) self->HideSlotsForEmptyStack();
        });
}

// The one place that sets the mark, and it must follow ShowSlots. OnUI_TileSpawnListNumChange uses
// it to bring back slots hidden for this reason while leaving those hidden for an offer.
void HexSpawner::HideSlotsForEmptyStack() {
    ShowSlots(false);
    slotsHiddenForEmptyStack_ = true;
}

// Can be called repeatedly: once a live tile waits, further calls do nothing. Entries that are
// gone or about to be destroyed do not count, so a list of only those is dealt anew.
void HexSpawner::FillEmptyTray() {
    const HexController* controller = HexController::Instance();
    if (!controller || controller->currentNum <= 0) return;
    const bool hasTile = std::any_of(currentTileList.begin(), currentTileList.end(),
                                     [](const auto& tile) { return tile && !tile->IsDestroyScheduled(); });
    if (!hasTile) SetHexTileList(kTrayTileNum);
}

// The order carries the placement. The copy is made and turned before HideShowTile destroys the
// preview and resets tileRotation, and the slot is used for its position before it is destroyed.
// The records come last, when the tile stands in its final place.
void HexSpawner::GenerateTile(Engine::GameObject* preview, Engine::Transform* slot) {
    if (!preview || !slot) {
        Engine::Log::Error("HexSpawner: a confirmation without a preview or a slot; nothing is placed");
        return;
    }
    Engine::GameObject* placed = Engine::Instantiate(preview);
    Engine::TweenPunchScale(placed->transform(), glm::vec3(1.0f), kPlacePunchSeconds, 1, kPlacePunchElasticity)
        .SetEase(Engine::Ease::InOutSine);
    // Taken from tileRotation because the preview itself may still be in the middle of a turn.
    placed->transform()->SetRotation(tileRotation);
    placed->transform()->SetPosition(slot->position());
    placed->transform()->SetLocalScale(glm::vec3(1.0f));
    placed->transform()->SetParent(generatedHextileParent.Get(), true);

    RetireFirstTrayTile();
    currentTileTransform = slot;
    HideShowTile();

    // Kept by value, as the slot is destroyed below.
    const glm::vec3 slotPosition = slot->position();
    for (int i = 0; i < 6; ++i) OpenSlotIfFree(slotPosition, i);
    Engine::Object::DestroyImmediate(slot->gameObject());
    FollowWithCamera(nullptr);

    HexController* controller = HexController::Instance();
    // The rate works as a percentage: at 25 about one placement in four draws a cloud, at 100
    // every one does.
    if (controller && Engine::Random::Range(0.0f, kCloudDrawMax) <= controller->cloudGenerateRate)
        controller->SpawnCloud(placed->transform());

    HexTile* tile = placed->GetComponent<HexTile>();
    // The object stays on the board and the tray tile is spent, but neither the registry nor the
    // controller learns of it.
    if (!tile) {
        Engine::Log::Error("HexSpawner: the placed tile '" + placed->name() + "' has no HexTile; it is not recorded");
        return;
    }
    if (HexMapManager* registry = HexMapManager::Instance()) {
        registry->AddToHexTilePosDict(tile->HexId, *placed->transform());
        // Each tile adds to one count by its category; Hex_None adds to none.
        switch (tile->tileType) {
        case TileType::Hex_Base: registry->AddBaseTiles(1); break;
        case TileType::Hex_River: registry->AddRiverTiles(1); break;
        case TileType::Hex_RailWay: registry->AddRailWayTiles(1); break;
        default: break;
        }
    } else {
        Engine::Log::Error("HexSpawner: no HexMapManager; the placement is not recorded");
    }
    if (controller) controller->AddTileToSpawnedTileDict(tile);
    // Last, so that both the registry and the controller already hold the tile when its
    // connections are evaluated.
    if (HexMapManager* registry = HexMapManager::Instance()) registry->EvaluateConnectionStatus(tile);
}

// A short AddHexPosList costs only the sides it lacks; the others still open.
void HexSpawner::OpenSlotIfFree(const glm::vec3& p, int directionIndex) {
    if (directionIndex >= static_cast<int>(AddHexPosList.size())) {
        Engine::Log::Error("HexSpawner: no neighbour offset " + std::to_string(directionIndex));
        return;
    }
    Engine::RaycastHit hit;
    const Engine::Ray ray{p, NeighbourDirection(directionIndex)};
    // Any hit means the side is taken. A slot opened earlier by another tile counts too, so two
    // tiles that share a free side do not get two slots there.
    if (Engine::Physics::Raycast(ray, hit, kFreeSideRayLength, whatIsHexAndIndicatorLayer.mask)) return;
    CreateIndicator(p + AddHexPosList[directionIndex]);
}

// Ignores the amount of the change and reads the stack from the controller; a missing controller
// counts as an empty stack.
void HexSpawner::OnUI_TileSpawnListNumChange(int) {
    HexController* controller = HexController::Instance();
    if (controller && controller->currentNum > 0) {
        // Tiles paid into an empty stack (a mission, a pack, a prize, a revive) reach the tray,
        // and the slots the empty stack hid come back.
        FillEmptyTray();
        if (slotsHiddenForEmptyStack_) ShowSlots(true);
        return;
    }
    HideSlotsForEmptyStack();
    // The objects are destroyed before the list is cleared, since it holds the handles to them.
    for (auto tile = currentTileList.rbegin(); tile != currentTileList.rend(); ++tile)
        if (*tile) Engine::Object::Destroy(tile->Get());
    currentTileList.clear();
}

void HexSpawner::OnHideIndicator() { ShowSlots(false); }

// Through ShowSlots this also drops the empty-stack mark.
void HexSpawner::OnShowIndicator() { ShowSlots(true); }
