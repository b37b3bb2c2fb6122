#include "src/Scripts/Controller/BoosterController.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "src/CorvoStudio/Frame/01_Base/01_Singleton/Require.h"
#include "src/CorvoStudio/Frame/01_Base/Handler.h"
#include "src/CorvoStudio/Frame/02_Manager/02_Event/EventManager.h"
#include "src/CorvoStudio/Frame/03_System/01_Save/SaveManager.h"
#include "src/Scripts/Controller/HexController.h"
#include "src/Scripts/Controller/TileRemoval.h"
#include "src/Scripts/HexSpawner.h"
#include "src/Scripts/HexTile.h"
#include "src/Scripts/Manager/GameAudioManager.h"
#include "src/Scripts/Manager/HexMapManager.h"
#include "src/Scripts/PlayerDataManager.h"
#include "src/Scripts/ProjectConst.h"
#include "src/Scripts/UI/BoardStore.h"

using CorvoStudio::Frame::_01_Base::Bind;
using CorvoStudio::Frame::_01_Base::Require;
using CorvoStudio::Frame::_02_Manager::EventManager;
using CorvoStudio::Frame::_03_System::SaveManager;

namespace {

void Raise(std::string_view eventName) {
    if (EventManager* events = EventManager::Instance()) events->EventTrigger(eventName);
}

// The live tiles of the tray, in tray order.
int TrayTileCount(const HexSpawner& spawner) {
    int count = 0;
    for (const auto& tile : spawner.currentTileList)
        if (tile && !tile->IsDestroyScheduled()) ++count;
    return count;
}

} // namespace

void BoosterController::Start() {
    if (!Require<EventManager>("BoosterController", "the boosters do nothing")) return;
    // On confirm this controller reads the preview, which the spawner destroys: it hears it
    // before the others.
    using CorvoStudio::Frame::_02_Manager::ListenerOrder;
    auto& on = subscriptions_;
    on.Listen(ProjectConst::OnUI_TilePlacePanelClick, Bind<&BoosterController::OnUI_TilePlacePanelClick>(this),
              ListenerOrder::First);
    on.Listen(ProjectConst::OnBoosterClickUndo, Bind<&BoosterController::OnBoosterClickUndo>(this));
    on.Listen(ProjectConst::OnBoosterClickRefresh, Bind<&BoosterController::OnBoosterClickRefresh>(this));
    on.Listen(ProjectConst::OnBoosterClickEliminate, Bind<&BoosterController::OnBoosterClickEliminate>(this));
    on.Listen(ProjectConst::OnBoosterClickCancle, Bind<&BoosterController::OnBoosterClickCancle>(this));
}

void BoosterController::OnDestroy() { subscriptions_.Clear(); }

void BoosterController::Update() { UseBoosterEliminate(); }

HexSpawner* BoosterController::FindSpawner() {
    Engine::GameObject* spawner = Engine::GameObject::Find(kHexSpawnerName);
    return spawner ? spawner->GetComponent<HexSpawner>() : nullptr;
}

void BoosterController::OnUI_TilePlacePanelClick(const UIArgs& args) {
    const HexTile* tile = args.Go ? args.Go->GetComponent<HexTile>() : nullptr;
    if (!tile) return;
    lastHexTileId = tile->HexId;
    lastHexTilePos = tile->transform()->position();
}

void BoosterController::UserBoosterUnDo() {
    lastHexTileObj = nullptr;
    HexSpawner* spawner = FindSpawner();
    if (!spawner || lastHexTileId.IsEmpty()) return;
    // The stack and the board reach the disk together (with the undo count, when the booster
    // panel asked), in one write.
    const SaveManager::SaveBatch oneWrite;
    HexController* controller = HexController::Instance();
    HexTile* tile = controller ? controller->GetTileFromSpawnedTileDict(lastHexTilePos) : nullptr;
    if (!tile) return;
    lastHexTileObj = tile->gameObject();

    GenerateShowTileForList(*spawner, *tile->gameObject());
    controller->ChangeTileNum(1);
    EventManager* events = EventManager::Instance();
    if (events) events->EventTrigger<int>(ProjectConst::OnUI_TileSpawnListNumChange, 1);
    controller->ResetCurrentTileOppSideConnectionStatus(lastHexTilePos);
    Raise(ProjectConst::OnBtnUndoInteractiveFalse);
    if (GameAudioManager* audio = GameAudioManager::Instance()) audio->PlayEliminateTileSound();
    if (HexMapManager* registry = HexMapManager::Instance())
        registry->RemoveHextileFromDict(lastHexTileId, *tile->transform());
    else
        Engine::Log::Error("BoosterController: no HexMapManager; the tile taken back stays in the saved map");
    // The board is saved as the undo leaves it, with the slot the shrink will open and without
    // the slots only the tile touched, in the same write as the stack: a kill during the shrink
    // cannot keep both the tile and the tile back.
    spawner->RemoveSlotsOnlyTouching(lastHexTilePos);
    SaveBoard(*spawner, lastHexTilePos);

    // The position is kept here: a placement during the shrink moves lastHexTilePos on.
    TileRemoval::SpinAndShrinkAway(tile->gameObject(), this, [position = lastHexTilePos](bool tileStillThere) {
        if (HexController* tiles = HexController::Instance()) tiles->RemoveTileFromSpawnedTileDict(position);
        EventManager* bus = EventManager::Instance();
        if (!bus) return;
        // A board cleared meanwhile (Back, giving up) was saved without this tile: it gets no
        // slot and no save, but the undo button must come back.
        if (tileStillThere) bus->EventTrigger<glm::vec3>(ProjectConst::OnIndicatorGenerate, position);
        bus->EventTrigger(ProjectConst::OnBtnUndoInteractiveTure);
        if (tileStillThere) bus->EventTrigger(ProjectConst::OnGameMapChange);
    });
}

void BoosterController::SaveBoard(const HexSpawner& spawner, const glm::vec3& slotToCome) {
    PlayerDataManager* players = Require<PlayerDataManager>("BoosterController", "the board is not saved");
    if (!players) return;
    const std::shared_ptr<PlayerData> record = players->GetPlayerData();
    BoardStore::WriteInto(*record, spawner.generatedIndicatorParent.Get(), std::span(&slotToCome, 1));
    players->SavePlayerData(record, false);
}

void BoosterController::GenerateShowTileForList(HexSpawner& spawner, const Engine::GameObject& tile) {
    const int trayCount = TrayTileCount(spawner);
    if (trayCount >= HexSpawner::kTrayTileNum) return;
    // The tray fills from its last place forwards: n tiles stand in the last n places.
    const int place = HexSpawner::kTrayTileNum - 1 - trayCount;
    if (place >= static_cast<int>(spawner.spawnUIPos.size()) || !spawner.spawnUIPos[place]) {
        Engine::Log::Error("BoosterController: no tray position " + std::to_string(place) + "; the tile is not put back");
        return;
    }
    spawner.SetHexTileListToTargetIndex(&tile, 0, spawner.spawnUIPos[place]->position());
}

void BoosterController::UseBoosterRefresh() {
    HexSpawner* spawner = FindSpawner();
    if (!spawner) return;
    const int trayCount = TrayTileCount(*spawner);
    // The new tray first: the tiles topped up then find it full, not empty and dealt twice.
    ReplaceTray(*spawner);
    if (trayCount < HexSpawner::kTrayTileNum) {
        const int topUp = HexSpawner::kTrayTileNum - trayCount;
        if (HexController* controller = HexController::Instance()) controller->ChangeTileNum(topUp);
        if (EventManager* events = EventManager::Instance())
            events->EventTrigger<int>(ProjectConst::OnUI_TileSpawnListNumChange, topUp);
    }
}

void BoosterController::ReplaceTray(HexSpawner& spawner) {
    for (auto tile = spawner.currentTileList.rbegin(); tile != spawner.currentTileList.rend(); ++tile)
        if (*tile) Engine::Object::Destroy(tile->Get());
    spawner.SetHexTileList(HexSpawner::kTrayTileNum);
}

void BoosterController::UseBoosterEliminate() {
    if (!canCheckHexTile || !Engine::Input::GetMouseButtonDown(0)) return;
    // A press on the dialogue's own buttons is not a choice of the tile beneath them.
    if (Engine::Input::IsPointerOverUi()) return;
    const Engine::Camera* camera = Engine::Camera::main();
    if (!camera) return;
    Engine::RaycastHit hit;
    if (!Engine::Physics::Raycast(camera->ScreenPointToRay(Engine::Input::mousePosition()), hit, Engine::Physics::kInfinity,
                                  whatIsHexTile.mask))
        return;
    Engine::Ref<HexTile> chosen(hit.collider->gameObject()->GetComponent<HexTile>());
    if (EventManager* events = EventManager::Instance())
        events->EventTrigger<Engine::Ref<HexTile>>(ProjectConst::OnEliminateTileChoose, chosen);
}
