/*
 * Turns horizontal pointer drags into turn events, matches the offered tile's sides with those
 * around it, and keeps the tile stack count in step with the player record. A check queues one
 * waiting match per side found; the scheduler or a confirmation runs it, which records the
 * connection on both tiles and hangs a marker under both sides. The markers double as the list of
 * connections that can still be undone, so connections must be cleared before markers are removed.
 * A cancelled offer or a new turn does both, while a confirmation removes only the markers.
 */
#include "src/Scripts/Controller/HexController.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/Instantiate.h"
#include "engine/run/Scheduler.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenRunner.h"
#include "src/CorvoStudio/Frame/01_Base/01_Singleton/Require.h"
#include "src/CorvoStudio/Frame/01_Base/Handler.h"
#include "src/CorvoStudio/Frame/02_Manager/02_Event/EventManager.h"
#include "src/Scripts/GameLimits.h"
#include "src/Scripts/PlayerDataManager.h"
#include "src/Scripts/ProjectConst.h"

#include <algorithm>
#include <cmath>

using CorvoStudio::Frame::_01_Base::Bind;
using CorvoStudio::Frame::_01_Base::Require;
using CorvoStudio::Frame::_02_Manager::EventManager;

namespace {
// A drag shorter than this (squared pixels) has not moved at all.
constexpr float kStillDragSqrPixels = 1e-10f;
} // namespace

void HexController::Awake() {
    SingletonMono<HexController>::Awake();
    // Until this read runs, playerData is null and ChangeTileNum changes the count in memory only.
    Engine::Scheduler::Invoke(this, kStartupReadDelaySeconds, [this] { test(); });
}

void HexController::Start() {
    if (!Require<EventManager>("HexController", "confirm, cancel and turns are not heard")) return;
    // On confirm and cancel this controller reads the preview's markers, which the spawner
    // destroys: it hears them before the others.
    using CorvoStudio::Frame::_02_Manager::ListenerOrder;
    auto& on = subscriptions_;
    on.Listen(ProjectConst::OnUI_TilePlacePanelClick, Bind<&HexController::OnUI_TilePlacePanelClick>(this),
              ListenerOrder::First);
    on.Listen(ProjectConst::OnUI_TilePlacePanelClickClose, Bind<&HexController::OnUI_TilePlacePanelClickClose>(this),
              ListenerOrder::First);
    on.Listen(ProjectConst::OnTileRotationStart, Bind<&HexController::OnTileRotationStart>(this));
}

// The handlers are bound to this object, so they must go when it does.
void HexController::OnDestroy() { subscriptions_.Clear(); }

void HexController::Update() {
    const glm::vec2 pointer = Engine::Input::mousePosition();
    if (Engine::Input::touchCount() > 1) {
        // Only a new press sets startDrag again, so the finger left after a pinch cannot carry on
        // the old drag.
        startDrag = false; // a pinch zooms; it turns nothing
        return;
    }
    if (Engine::Input::GetMouseButtonDown(0)) {
        clickPos = glm::vec3(pointer, 0.0f);
        startDrag = true;
    } else if (Engine::Input::GetMouseButtonUp(0)) {
        startDrag = false;
    } else if (startDrag) {
        const glm::vec3 drag = glm::vec3(pointer, 0.0f) - clickPos;
        // With dragBottomNum at 0 the next test would let a motionless pointer through and raise a
        // turn every frame; this one holds it back.
        if (drag.x * drag.x + drag.y * drag.y + drag.z * drag.z < kStillDragSqrPixels) return;
        // Only the horizontal part counts. With dragBottomNum at 50, a press at x 100 does nothing
        // at 149 and asks for a right turn at 150.
        if (std::abs(drag.x) < static_cast<float>(dragBottomNum)) return;
        if (EventManager* events = EventManager::Instance())
            events->EventTrigger(drag.x > 0.0f ? ProjectConst::On_TileRightRotate : ProjectConst::On_TileLeftRotate);
        // The drag is measured afresh from here, so one long drag can turn the tile several times:
        // after a turn at 150 the next right turn comes at 200. A jump of 120 within one frame
        // still raises a single turn.
        clickPos = glm::vec3(pointer, 0.0f);
    }
}

void HexController::test() {
    PlayerDataManager* players = PlayerDataManager::Instance();
    if (!players) {
        Engine::Log::Warning("HexController: no PlayerDataManager; the tile stack stays at 0");
        return;
    }
    // The record is kept, not just its number, because ChangeTileNum writes later counts into it.
    playerData = players->GetPlayerData();
    if (!playerData) return;
    currentNum = playerData->currentTileNum;
    if (EventManager* events = EventManager::Instance())
        events->EventTrigger<int>(ProjectConst::OnUI_TileSpawnListNumChange, currentNum);
}

// Takes a difference, not a new total: 20 with num 5 becomes 25, within the cap. The record gets
// the clamped result, so the two counts stay equal.
void HexController::ChangeTileNum(int num) {
    currentNum = GameLimits::AddClamped(currentNum, num, GameLimits::kMaxHeldCount);
    PlayerDataManager* players = PlayerDataManager::Instance();
    if (!playerData || !players) {
        Engine::Log::Warning("HexController: the tile stack changed before the player record was read; not saved");
        return;
    }
    playerData->currentTileNum = currentNum;
    players->SavePlayerData(playerData, false);
}

void HexController::CheckTileConnection(HexTile* currentTile) {
    selfCheckCols.clear();
    if (!currentTile) return;
    const auto found =
        Engine::Physics::OverlapSphere(currentTile->transform()->position(), selfRadius, whatIsTileSideLayer.mask);
    if (found.empty()) return;
    for (Engine::Collider* collider : found) selfCheckCols.emplace_back(collider);
    // Matches of an earlier check may still wait in the list. With two waiting and three added
    // here, this is 2 and the entry at index 4 is marked last; if nothing is added, no older entry
    // gets the mark.
    const size_t firstOfCheck = pendingSideMatches_.size();
    for (const Engine::Ref<Engine::Collider>& collider : selfCheckCols) {
        Engine::GameObject* side = collider->gameObject();
        Engine::GameObject* parent = side->parent();
        HexTile* owner = parent ? parent->GetComponent<HexTile>() : nullptr;
        if (!owner) continue;
        // The delayed call carries an id, not an index, since entries before it may be erased or
        // the whole list emptied during the wait.
        const uint64_t id = ++nextSideMatchId_;
        pendingSideMatches_.push_back({id, side, owner, currentTile, false});
        Engine::Scheduler::Invoke(this, kSideMatchDelaySeconds, [this, id] { RunPendingSideMatch(id); });
    }
    // The last match of the check counts the tile's connections.
    if (pendingSideMatches_.size() > firstOfCheck) pendingSideMatches_.back().isLastOfCheck = true;
}

void HexController::RunPendingSideMatch(uint64_t id) {
    // A check cleared in the meantime (a turn began, the offer was cancelled) or finished
    // early (a confirmation) has nothing waiting.
    auto found = std::find_if(pendingSideMatches_.begin(), pendingSideMatches_.end(),
                              [id](const PendingSideMatch& match) { return match.id == id; });
    if (found == pendingSideMatches_.end()) return;
    // Copied first, because erase destroys the element that found points at.
    const PendingSideMatch match = *found;
    pendingSideMatches_.erase(found);
    RunSideMatch(match);
}

void HexController::FinishPendingSideMatches() {
    // The swap empties the member list before any match runs, so the delayed calls still scheduled
    // find no id and no match runs twice. The order is kept, which leaves the last match of a
    // check to count after the others.
    std::vector<PendingSideMatch> waiting;
    waiting.swap(pendingSideMatches_);
    for (const PendingSideMatch& match : waiting) RunSideMatch(match);
}

void HexController::RunSideMatch(const PendingSideMatch& match) {
    Engine::GameObject* side = match.side.Get();
    HexTile* ownerTile = match.owner.Get();
    HexTile* tile = match.currentTile.Get();
    // The side or either tile may have gone during the wait.
    if (!side || !ownerTile || !tile) return;
    const auto found = Engine::Physics::OverlapSphere(side->transform()->position(), oppRadius, whatIsTileSideLayer.mask);
    if (found.empty()) return;
    for (Engine::Collider* collider : found) {
        Engine::GameObject* other = collider->gameObject();
        // The sphere is centred on the side itself, so the side can be among its own results.
        if (other == side) continue;
        if (ownerTile->GetSideTypeByObj(side) != tile->GetSideTypeByObj(other)) continue;
        // Without a marker ClearConnections could not find the connection again to undo it, so
        // none is recorded.
        if (!tileConnectionIndicator) {
            Engine::Log::Error("HexController: no connection marker template; the connection is not made");
            continue;
        }
        AddMarker(side);
        AddMarker(other);
        // Each tile stores the other's id, position and type, so the connection can be read from
        // both ends.
        ownerTile->SetSideConnection(side, tile->HexId, tile->transform()->position(), tile->tileType);
        tile->SetSideConnection(other, ownerTile->HexId, ownerTile->transform()->position(), ownerTile->tileType);
    }
    if (match.isLastOfCheck) currentConnectionSideNum = tile->CaculateTotalConnectionSide();
}

void HexController::AddMarker(Engine::GameObject* side) {
    // The marker becomes a child of the side; ClearConnections relies on that to get from marker
    // to side to tile.
    connectionIndicatorList.emplace_back(Engine::Instantiate(tileConnectionIndicator.Get(), side->transform()));
}

void HexController::ClearConnections() {
    // Dropped first, or a delayed match could connect the tile again after the reset.
    pendingSideMatches_.clear();
    for (auto marker = connectionIndicatorList.rbegin(); marker != connectionIndicatorList.rend(); ++marker) {
        Engine::GameObject* side = *marker ? marker->Get()->parent() : nullptr;
        Engine::GameObject* tileObject = side ? side->parent() : nullptr;
        if (HexTile* tile = tileObject ? tileObject->GetComponent<HexTile>() : nullptr)
            tile->ResetConnectionStatusBySideObj(side);
    }
}

void HexController::RemoveMarkers() {
    for (auto& marker : connectionIndicatorList)
        if (marker) Engine::Object::DestroyImmediate(marker.Get());
    connectionIndicatorList.clear();
}

void HexController::OnUI_TilePlacePanelClick(const UIArgs& args) {
    // A turn's end starts a check of the tile in its final turn (the spawner's completion).
    if (Engine::GameObject* offered = args.Go.Get()) Engine::TweenRunner::CompleteTweensOf(offered->transform());
    // Has to follow the finished turn, whose check would otherwise stay waiting, and precede
    // RemoveMarkers, since these matches add markers of their own.
    FinishPendingSideMatches();
    RemoveMarkers();
}

void HexController::OnUI_TilePlacePanelClickClose() {
    // Reads the markers' parents, so it cannot come after RemoveMarkers.
    ClearConnections();
    RemoveMarkers();
}

void HexController::OnTileRotationStart() {
    // The sides are about to face other neighbours, so connections made in the old direction no
    // longer hold.
    ClearConnections();
    RemoveMarkers();
}

void HexController::AddTileToSpawnedTileDict(HexTile* hexTile) {
    if (!hexTile) return;
    const glm::vec3 position = hexTile->transform()->position();
    // emplace keeps an existing entry, so the tile recorded first stays.
    if (!SpawnedTileDict.emplace(position, Engine::Ref<HexTile>(hexTile)).second)
        Engine::Log::Error("HexController: a tile already stands at (" + std::to_string(position.x) + ", " +
                           std::to_string(position.y) + ", " + std::to_string(position.z) + "); the new one is not recorded");
}

void HexController::RemoveTileFromSpawnedTileDict(const glm::vec3& position) { SpawnedTileDict.erase(position); }

HexTile* HexController::GetTileFromSpawnedTileDict(const glm::vec3& position) const {
    // The key must equal the recorded position exactly; one that differs in the last bit finds
    // nothing.
    auto found = SpawnedTileDict.find(position);
    return found == SpawnedTileDict.end() ? nullptr : found->second.Get();
}

void HexController::ResetCurrentTileOppSideConnectionStatus(const glm::vec3& position) {
    for (Engine::Collider* collider : Engine::Physics::OverlapSphere(position, kOppSideResetRadius, whatIsTileSideLayer.mask)) {
        Engine::GameObject* side = collider->gameObject();
        Engine::GameObject* parent = side->parent();
        if (HexTile* owner = parent ? parent->GetComponent<HexTile>() : nullptr) owner->ResetConnectionStatusBySideObj(side);
    }
}

void HexController::ResetCurrentTileConnectionStatus(HexTile* currentHexTile) {
    if (currentHexTile) currentHexTile->ResetConnectionStatus();
}

void HexController::SpawnCloud(Engine::Transform* parent) {
    if (!parent) return;
    if (cloudPrefabs.empty()) {
        Engine::Log::Warning("HexController: no cloud templates; no cloud is made");
        return;
    }
    const Engine::GameObject* prefab = cloudPrefabs[Engine::Random::Range(0, static_cast<int>(cloudPrefabs.size()))].Get();
    if (!prefab) {
        Engine::Log::Error("HexController: a cloud template is missing");
        return;
    }
    // The parent gives only the position; the cloud is not made its child. Growth starts from the
    // template's own scale.
    Engine::GameObject* cloud = Engine::Instantiate(prefab, parent->position() + glm::vec3(0.0f, kCloudHeight, 0.0f),
                                                    prefab->transform()->rotation());
    Engine::TweenScale(cloud->transform(), glm::vec3(1.0f), kCloudGrowSeconds);
}
