#include "bench/board/BoardBenchScene.h"

#include "bench/board/HexSpiral.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/automation/EngineReset.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Euler.h"
#include "engine/reflect/Instantiate.h"
#include "engine/render/Camera.h"
#include "engine/run/FrameLoop.h"
#include "engine/storage/DataFolder.h"
#include "engine/tween/TweenRunner.h"
#include "src/CorvoStudio/Frame/01_Base/GameConst.h"
#include "src/CorvoStudio/Frame/01_Base/Handler.h"
#include "src/CorvoStudio/Frame/02_Manager/02_Event/EventManager.h"
#include "src/CorvoStudio/Frame/02_Manager/10_SDK/SDKManager.h"
#include "src/CorvoStudio/Frame/03_System/01_Save/SaveManager.h"
#include "src/Scripts/BoardLayers.h"
#include "src/Scripts/GameTypes.h"
#include "src/Scripts/PlayerDataManager.h"
#include "src/Scripts/ProjectConst.h"
#include "src/Scripts/UI/BoardStore.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <utility>

using CorvoStudio::Frame::_01_Base::Bind;
using CorvoStudio::Frame::_01_Base::GameConst;
using CorvoStudio::Frame::_02_Manager::EventManager;
using CorvoStudio::Frame::_03_System::SaveManager;

namespace BoardBench {
namespace {

using HexSpiral::Axial;
using HexSpiral::kRingSteps;
using HexSpiral::WorldOf;

// The save folder of the bench: one fresh folder per process, removed at exit.
const std::filesystem::path& DataRoot() {
    // Being a local static, the folder is made on first use and removed at process exit. mkdtemp
    // writes the real name over the X's in pattern; if it fails, path stays empty and nothing is
    // removed.
    static const struct Folder {
        Folder() {
            std::string pattern = (std::filesystem::temp_directory_path() / "hexvale-bench-XXXXXX").string();
            if (mkdtemp(pattern.data())) path = pattern;
        }
        ~Folder() {
            std::error_code ignored;
            if (!path.empty()) std::filesystem::remove_all(path, ignored);
        }
        std::filesystem::path path;
    } folder;
    return folder.path;
}

void ResetEngine() {
    Engine::ResetEngineState();
    // The tween runner is installed again after each reset, so every board starts with one.
    Engine::TweenRunner::Install();
}

// The last offer the spawner announced, as the confirm panel keeps it.
struct OfferLog {
    std::optional<UIArgs> args;
    void OnShow(const UIArgs& shown) { args = shown; }
};
OfferLog offerLog;

// What the start screen does on "OnGameMapChange": the board written into the player record,
// the record saved (inside the confirmation's one write).
struct BoardSaver {
    // Belongs to the current board; the constructor sets it before it adds the listener that reads
    // it.
    Engine::Transform* indicators = nullptr;
    void OnGameMapChange() {
        PlayerDataManager* players = PlayerDataManager::Instance();
        if (!players) return;
        const std::shared_ptr<PlayerData> record = players->GetPlayerData();
        BoardStore::WriteInto(*record, indicators);
        players->SavePlayerData(record, false);
    }
};
BoardSaver boardSaver;

// Each board starts on a new player's files: the record of the board before would otherwise be
// loaded, and a benchmark that leaves the map out would still write the map it holds.
void EmptyDataRoot() {
    std::error_code ignored;
    // Only the contents go: the folder itself is made once per process and has to serve the next
    // board too.
    for (const auto& entry : std::filesystem::directory_iterator(DataRoot(), ignored))
        std::filesystem::remove_all(entry.path(), ignored);
}

} // namespace

BoardBenchScene::BoardBenchScene(int tileCount) {
    EmptyDataRoot();
    Engine::DataFolder::SetRoot(DataRoot());
    CorvoStudio::Frame::_03_System::SaveManager::ResetStateForTests();
    ResetEngine();
    // Warnings of parts this scene leaves out (no boat template) would flood the output.
    Engine::Log::SetMinimumLevel(Engine::LogLevel::Error);
    // The sink holds this scene's address, so the destructor must remove it.
    logSink_ = Engine::Log::AddSink([this](Engine::LogLevel level, std::string_view message) {
        if (level != Engine::LogLevel::Error) return;
        // Only the first message is kept, since later errors often follow from it; the rest are
        // just counted.
        if (errorLines++ == 0) firstError = message;
    });
    // A fixed seed, so that runs draw the same sequence of designs and turns and their timings can
    // be compared.
    Engine::Random::InitState(1234);
    RegisterGameTypes();

    Engine::GameObject* root = Engine::GameObject::Create("GameRoot");
    EventManager* events = root->AddComponent<EventManager>();
    events->Init();
    events->AddListener(ProjectConst::OnUI_TilePlacePanelShow, Bind<&OfferLog::OnShow>(&offerLog));
    // The local ad network and account service, which the player record starts.
    auto* sdk = root->AddComponent<CorvoStudio::Frame::_02_Manager::SDKManager>();
    sdk->PallasClientId = "bench";
    sdk->PallasclientToken.value = "bench";
    sdk->Init();
    // A player who has agreed and passed the age check: no login screen is asked for.
    SaveManager::SetString(GameConst::CheckPrivacyPopup, GameConst::PrivacyPopupPass);
    SaveManager::SetString(GameConst::CheckAntiAddiction, GameConst::AntiAddictionPass);
    Engine::GameObject::Create("PlayerDataManager")->AddComponent<PlayerDataManager>();
    Engine::GameObject* camera = Engine::GameObject::Create("Virtual Camera");
    camera->SetTag(std::string(HexSpawner::kVirtualCameraTag));
    camera->AddComponent<Engine::VirtualCamera>();
    // The view the slots are shown and hidden through (nothing is drawn: no GL).
    Engine::GameObject::Create("Main Camera")->AddComponent<Engine::Camera>();

    Engine::GameObject* board = Engine::Instantiate(Engine::AssetDatabase::LoadPrefab("prefabs/Board"));
    if (!board) return; // logged by the asset database; the benchmarks report it
    spawner = board->transform()->Find("HexSpawner")->gameObject()->GetComponent<HexSpawner>();
    // boardSaver outlives the scene, so it has to be pointed at each new board's slots.
    boardSaver.indicators = spawner->generatedIndicatorParent.Get();
    events->AddListener(ProjectConst::OnGameMapChange, Bind<&BoardSaver::OnGameMapChange>(&boardSaver));
    controller = HexController::Instance();
    registry = HexMapManager::Instance();
    RunFor(HexController::kStartupReadDelaySeconds + kFrameSeconds); // the stack count is read by then
    BuildSpiral(tileCount);
    // The fewest whole frames that last longer than the delay: a delay of 2.5 frames gives 3, and
    // one of exactly 2 frames also gives 3.
    framesPerPlacement = static_cast<int>(std::floor(HexController::kSideMatchDelaySeconds / kFrameSeconds)) + 1;
}

BoardBenchScene::~BoardBenchScene() {
    // The reset comes before the sink is removed, so an error logged while the board is torn down
    // still reaches a live object.
    ResetEngine();
    Engine::Log::RemoveSink(logSink_);
    Engine::Log::SetMinimumLevel(Engine::LogLevel::Info);
}

void BoardBenchScene::RunFor(double seconds) {
    // Rounded up so the frames cover at least the time asked for: 1.2 frames' worth runs 2. Zero
    // or less runs none.
    const int frames = static_cast<int>(std::ceil(seconds / kFrameSeconds));
    for (int i = 0; i < frames; ++i) Engine::FrameLoop::RunFrame(kFrameSeconds);
}

void BoardBenchScene::BuildSpiral(int tileCount) {
    if (!spawner || spawner->tilePrefabs.empty()) return;
    // The start slot at the origin gives way to the first tile.
    for (int i = spawner->generatedIndicatorParent->childCount() - 1; i >= 0; --i)
        Engine::Object::DestroyImmediate(spawner->generatedIndicatorParent->GetChild(i)->gameObject());

    const std::vector<Axial> cells = HexSpiral::Cells(tileCount);
    const std::set<Axial> placed(cells.begin(), cells.end());
    const auto designCount = static_cast<int>(spawner->tilePrefabs.size());
    for (const Axial& cell : cells) {
        const Engine::GameObject* design = spawner->tilePrefabs[Engine::Random::Range(0, designCount)].Get();
        // Whole sixths of a turn, from 0 to 300 degrees, keep the tile's sides lined up with its
        // neighbours.
        const float turnDegrees = 60.0f * static_cast<float>(Engine::Random::Range(0, 6));
        Engine::GameObject* tile = Engine::Instantiate(design, WorldOf(cell),
                                                       Engine::QuatFromEulerDegrees({0.0f, turnDegrees, 0.0f}));
        tile->transform()->SetParent(spawner->generatedHextileParent.Get(), true);
        HexTile* hexTile = tile->GetComponent<HexTile>();
        // The tile goes into both records: the registry files it under its design, the controller
        // finds it by position. TakeBack has to undo both.
        registry->AddToHexTilePosDict(hexTile->HexId, *tile->transform());
        controller->AddTileToSpawnedTileDict(hexTile);
    }

    std::set<Axial> slotted;
    for (const Axial& cell : cells)
        for (const Axial& step : kRingSteps) {
            const Axial free = HexSpiral::Step(cell, step);
            // A free cell is met once from each tile it touches; insert reports whether it is new,
            // so it gets a single slot.
            if (placed.count(free) || !slotted.insert(free).second) continue;
            spawner->OnIndicatorGenerate(WorldOf(free));
            int touching = 0;
            for (const Axial& around : kRingSteps)
                touching += placed.count(HexSpiral::Step(free, around)) ? 1 : 0;
            // Keeping only slots that touch exactly two tiles gives each measured placement the
            // same number of neighbours. A centre tile with a full ring round it has twelve slots:
            // the six at the corners touch one tile, the six between them touch two. A board of
            // one tile has no such slot.
            if (touching == 2) edgeSlots_.push_back(WorldOf(free));
        }
}

Engine::Transform* BoardBenchScene::PreparePlacement(const glm::vec3& slotPosition) {
    Engine::Transform* found = nullptr;
    slotsBeforePlacement_.clear();
    Engine::Transform* slots = spawner->generatedIndicatorParent.Get();
    // The loop does not stop at the match, because the id of each slot is needed by TakeBack. The
    // result is null when no slot lies at the position, which Place reports.
    for (int i = 0; i < slots->childCount(); ++i) {
        Engine::Transform* slot = slots->GetChild(i);
        slotsBeforePlacement_.insert(slot->gameObject()->GetInstanceId());
        // Positions are floats, so they are compared within a small distance.
        if (glm::distance(slot->position(), slotPosition) < 1e-4f) found = slot;
    }
    return found;
}

bool BoardBenchScene::Place(Engine::Transform* slot, bool saveBoard, std::string& why) {
    if (!slot) {
        why = "no slot at the placement spot";
        return false;
    }
    const glm::vec3 slotPosition = slot->position();
    EventManager* events = EventManager::Instance();
    // Cleared first, so that an offer left from the last placement cannot pass for an answer to
    // this click. The new one must arrive during the trigger call, as it is checked right after
    // it.
    offerLog.args.reset();
    events->EventTrigger<Engine::Ref<Engine::Transform>>(ProjectConst::OnIndicatorClick,
                                                         Engine::Ref<Engine::Transform>(slot));
    if (!offerLog.args) {
        why = "the slot offered no tile";
        return false;
    }
    // The side matches run only after a delay, so the connection count read below is not ready
    // until these frames have passed.
    for (int frame = 0; frame < framesPerPlacement; ++frame) Engine::FrameLoop::RunFrame(kFrameSeconds);
    // What the confirm button does, its one write of the player record included.
    const UIArgs args = *offerLog.args;
    connectedSides += controller->CurrentConnectionSideNum();
    {
        // The inner scope ends the batch before the result is checked, so the write still falls
        // within the call being timed.
        const SaveManager::SaveBatch oneWrite;
        controller->ChangeTileNum(-1);
        events->EventTrigger<UIArgs>(ProjectConst::OnUI_TilePlacePanelClick, args);
        events->EventTrigger<int>(ProjectConst::OnUI_TileSpawnListNumChange, -1);
        events->EventTrigger<int>(ProjectConst::OnUI_TilePlacePanelClickWithConnectionNum,
                                  controller->CurrentConnectionSideNum());
        // Makes BoardSaver write the board into the player record; without it the record keeps the
        // board text it had.
        if (saveBoard) events->EventTrigger(ProjectConst::OnGameMapChange);
    }
    // The triggers' results are not looked at; the tile's entry in the controller's dictionary is
    // the proof that the confirm worked.
    if (!controller->GetTileFromSpawnedTileDict(slotPosition)) {
        why = "the confirmed tile is not recorded at its slot";
        return false;
    }
    return true;
}

bool BoardBenchScene::TakeBack(const glm::vec3& slotPosition, std::string& why) {
    RunFor(HexSpawner::kTrayShrinkSeconds + 2.0 * kFrameSeconds);
    HexTile* tile = controller->GetTileFromSpawnedTileDict(slotPosition);
    if (!tile) {
        why = "no placed tile to take back";
        return false;
    }
    registry->RemoveHextileFromDict(tile->HexId, *tile->transform());
    switch (tile->tileType) {
    case TileType::Hex_Base: registry->AddBaseTiles(-1); break;
    case TileType::Hex_River: registry->AddRiverTiles(-1); break;
    case TileType::Hex_RailWay: registry->AddRailWayTiles(-1); break;
    default: break;
    }
    controller->RemoveTileFromSpawnedTileDict(slotPosition);
    Engine::Object::DestroyImmediate(tile->gameObject());
    controller->ResetCurrentTileOppSideConnectionStatus(slotPosition);

    // The slots the placement opened are the ones that were not there before it.
    Engine::Transform* slots = spawner->generatedIndicatorParent.Get();
    for (int i = slots->childCount() - 1; i >= 0; --i) {
        Engine::GameObject* slot = slots->GetChild(i)->gameObject();
        if (!slotsBeforePlacement_.count(slot->GetInstanceId())) Engine::Object::DestroyImmediate(slot);
    }
    spawner->OnIndicatorGenerate(slotPosition);

    // Clouds stand at the top of the scene.
    std::vector<Engine::GameObject*> clouds;
    for (const auto& root : Engine::World::ActiveScene()->roots())
        if (root->name().starts_with("Cloud")) clouds.push_back(root.get());
    for (Engine::GameObject* cloud : clouds) Engine::Object::DestroyImmediate(cloud);

    // As an undo does: the stack and the board saved together, so that the next placement's
    // save meets a record that holds the board as it stands.
    {
        const SaveManager::SaveBatch oneWrite;
        controller->ChangeTileNum(1);
        EventManager::Instance()->EventTrigger(ProjectConst::OnGameMapChange);
    }
    return true;
}

} // namespace BoardBench
