/*
 * Builds the world the board tests run in and gives them the moves a player makes. BoardFixture
 * resets the engine, points the data folder at a temporary one and creates the event bus;
 * BoardSceneFixture adds the player record and instantiates the board prefab on top. Helpers then
 * drive the board through events and whole frames: Press raises a slot click, the board answers
 * with an offer that lands in shown, and Confirm replays that offer's arguments. Confirm therefore
 * needs an earlier Press, and board time passes only while a test runs frames.
 */
#pragma once
#include "engine/assets/AssetDatabase.h"
#include "engine/automation/EngineReset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/reflect/Instantiate.h"
#include "engine/run/FrameLoop.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataFolder.h"
#include "engine/tween/TweenRunner.h"
#include "src/CorvoStudio/Frame/01_Base/Handler.h"
#include "src/CorvoStudio/Frame/02_Manager/02_Event/EventManager.h"
#include "src/CorvoStudio/Frame/03_System/01_Save/SaveManager.h"
#include "src/Scripts/BoardLayers.h"
#include "src/Scripts/GameTypes.h"
#include "src/Scripts/Controller/HexController.h"
#include "src/Scripts/HexSpawner.h"
#include "src/Scripts/Manager/HexMapManager.h"
#include "src/Scripts/PlayerDataManager.h"
#include "src/Scripts/ProjectConst.h"
#include "src/Scripts/TileCatalogue.h"
#include "tests/engine/storage/StorageTestSupport.h"

#include <gtest/gtest.h>
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace BoardTest {

using CorvoStudio::Frame::_01_Base::Bind;
using CorvoStudio::Frame::_02_Manager::EventManager;

// What the board raised, per kind of payload.
struct EventLog {
    std::vector<int> ints;
    int plain = 0;
    std::optional<UIArgs> lastArgs;
    void OnInt(int value) { ints.push_back(value); }
    void OnPlain() { ++plain; }
    void OnArgs(const UIArgs& args) { lastArgs = args; }
};

// The direction of neighbour i (60 i + 30 degrees about y), one unit long.
inline glm::vec3 NeighbourOffset(int i) {
    // Sine goes to x and cosine to z, so the angle is measured from +z towards +x: i = 0 gives
    // about (0.5, 0, 0.87) and i = 1 gives (1, 0, 0).
    const float radians = glm::radians(60.0f * static_cast<float>(i) + 30.0f);
    return {std::sin(radians), 0.0f, std::cos(radians)};
}

// A fresh world with the board's layers, types and an event bus; an empty data folder with a
// new player's record once PlayerDataManager is made; the real asset folder.
class BoardFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::DataFolder::SetRoot(temp.path());
        CorvoStudio::Frame::_03_System::SaveManager::ResetStateForTests();
        ResetEngine();
        // A fixed seed makes draws from Engine::Random repeat from run to run, so a failing deal
        // can be reproduced.
        Engine::Random::InitState(1234);
        RegisterGameTypes();
        Engine::GameObject* root = Engine::GameObject::Create("GameRoot");
        events = root->AddComponent<EventManager>();
        events->Init();
    }
    void TearDown() override {
        // The engine is reset while the data folder still points at temp, so anything written as
        // objects go away lands there and not in the default folder.
        ResetEngine();
        CorvoStudio::Frame::_03_System::SaveManager::ResetStateForTests();
        Engine::DataFolder::SetRoot({});
    }
    static void ResetEngine() {
        Engine::ResetEngineState();
        Engine::TweenRunner::Install();
    }

    static void RunFrames(int count) {
        for (int i = 0; i < count; ++i) Engine::FrameLoop::RunFrame(Engine::Time::fixedDeltaTime);
    }
    // Rounds up to whole frames. If the step were 0.02 s, 0.15 s would give 7.5 and so 8 frames;
    // the 1e-3 taken off keeps a quotient such as 5.00001 from becoming 6.
    static void RunFor(float seconds) { RunFrames(static_cast<int>(std::ceil(seconds / Engine::Time::fixedDeltaTime - 1e-3f))); }

    PlayerDataManager* AddPlayerData() {
        return Engine::GameObject::Create("PlayerDataManager")->AddComponent<PlayerDataManager>();
    }
    // The player record as it stands on disk, its journal included.
    std::optional<PlayerData> SavedPlayerData() const {
        // Reads slot 0's file under temp instead of asking PlayerDataManager, so a value that was
        // changed in memory but not saved shows up as a difference.
        return CorvoStudio::Frame::_03_System::SaveManager::ReadFromDisk<PlayerData>(
            temp.path() / "saveData" / "0" / std::string(ProjectConst::SaveObjectFileName));
    }

    // Templates of designs given as six terrains each, made from the base tile prefab.
    struct TerrainDesign {
        const char* name;
        const char* category;
        std::array<const char*, 6> sides;
    };
    HexClassificationConfigSo* MakeDesigns(const std::vector<TerrainDesign>& wanted) {
        Engine::Json catalogue = {{"tileTemplate", "prefabs/board/Tile"}, {"tiles", Engine::Json::array()}};
        int n = 1;
        for (const TerrainDesign& design : wanted) {
            char id[40];
            // Pads the number to twelve digits, so the first id ends in 000000000001. The count
            // restarts in each call, so designs that must differ by HexId have to come from one
            // call.
            std::snprintf(id, sizeof id, "00000000-0000-4000-8000-%012d", n++);
            catalogue["tiles"].push_back({{"name", design.name}, {"HexId", id}, {"category", design.category},
                                          {"sides", std::vector<std::string>(design.sides.begin(), design.sides.end())}});
        }
        std::string error;
        // The fixture owns each catalogue through designs. Growing the vector moves only the
        // unique_ptrs, so pointers returned by earlier calls stay valid until designs is cleared.
        designs.push_back(TileCatalogue::Build(catalogue, error));
        EXPECT_TRUE(designs.back()) << error;
        return designs.back().get();
    }
    static Engine::GameObject* Template(HexClassificationConfigSo* config, std::string_view name) {
        for (const auto& tile : config->allHexPrefabList)
            if (tile && tile->gameObject()->name() == name) return tile->gameObject();
        // ASSERT macros need a void function, so the failure is recorded by hand and the caller
        // gets null.
        ADD_FAILURE() << "no design " << name;
        return nullptr;
    }
    static Engine::GameObject* Side(Engine::GameObject* tile, int i) {
        return tile->transform()->Find("Side" + std::to_string(i))->gameObject();
    }
    static bool IsConnected(Engine::GameObject* tile, int i) {
        return tile->GetComponent<HexTile>()->FindSide(Side(tile, i))->isConnected;
    }

    StorageTest::TempFolder temp;
    EventManager* events = nullptr;
    std::vector<std::unique_ptr<HexClassificationConfigSo>> designs;
};

// The whole board prefab over a new player's record, after its first frame.
class BoardSceneFixture : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        AddPlayerData();
        events->AddListener(ProjectConst::OnUI_TilePlacePanelShow, Bind<&EventLog::OnArgs>(&shown));
        BeforeBoard();
        board = Engine::Instantiate(Engine::AssetDatabase::LoadPrefab("prefabs/Board"));
        ASSERT_TRUE(board);
        spawner = board->transform()->Find("HexSpawner")->gameObject()->GetComponent<HexSpawner>();
        controller = HexController::Instance();
        registry = HexMapManager::Instance();
        RunFrames(1);
        RunFor(HexController::kStartupReadDelaySeconds); // the stack count is read by then
    }
    void TearDown() override {
        // Released before the base teardown resets the engine; left to the fixture's destructor,
        // the designs would outlive that reset.
        designs.clear();
        BoardFixture::TearDown();
    }

    // Scene objects the board finds at its first frame.
    virtual void BeforeBoard() {}

    std::vector<Engine::Transform*> Slots() const {
        // The list is a snapshot. A placement removes its slot and may add others, so take a new
        // list afterwards.
        std::vector<Engine::Transform*> slots;
        for (int i = 0; i < spawner->generatedIndicatorParent->childCount(); ++i)
            slots.push_back(spawner->generatedIndicatorParent->GetChild(i));
        return slots;
    }
    Engine::Transform* SlotAt(const glm::vec3& position) const {
        for (Engine::Transform* slot : Slots())
            if (glm::distance(slot->position(), position) < 1e-4f) return slot;
        return nullptr;
    }
    // Deals a tray of three copies of one template.
    void DealOnly(Engine::GameObject* tileTemplate) {
        // With this template as the whole pool, any later draw from tilePrefabs can only give it
        // too.
        spawner->tilePrefabs = {tileTemplate};
        for (auto& tile : spawner->currentTileList) Engine::Object::Destroy(tile.Get());
        spawner->SetHexTileList(HexSpawner::kTrayTileNum);
    }
    void Press(Engine::Transform* slot) {
        ASSERT_TRUE(slot);
        events->EventTrigger<Engine::Ref<Engine::Transform>>(ProjectConst::OnIndicatorClick, slot);
    }
    // What the confirm button does: the stack goes down, then the three confirm events.
    void Confirm() {
        ASSERT_TRUE(shown.lastArgs);
        // Copied so that the arguments cannot change if another offer is raised while the events
        // run.
        const UIArgs args = *shown.lastArgs;
        // The count drops before the change is announced, so a listener that asks for the count
        // gets the new number.
        controller->ChangeTileNum(-1);
        events->EventTrigger<UIArgs>(ProjectConst::OnUI_TilePlacePanelClick, args);
        events->EventTrigger<int>(ProjectConst::OnUI_TileSpawnListNumChange, -1);
        events->EventTrigger<int>(ProjectConst::OnUI_TilePlacePanelClickWithConnectionNum,
                                  controller->CurrentConnectionSideNum());
    }
    void Cancel() { events->EventTrigger(ProjectConst::OnUI_TilePlacePanelClickClose); }
    // Offers the first tray tile at the slot, waits for its check, confirms, waits for the tray;
    // returns the placed tile.
    Engine::GameObject* PlaceAt(const glm::vec3& position) {
        Engine::Transform* slot = SlotAt(position);
        EXPECT_TRUE(slot) << "no slot at " << position.x << ", " << position.z;
        if (!slot) return nullptr;
        // The slot is gone once the tile stands there. The lookup also uses the slot's own
        // position, which may differ from the caller's by almost 1e-4.
        const glm::vec3 exact = slot->position();
        Press(slot);
        RunFor(0.15f);
        Confirm();
        // Outlasts the 0.3 s in which the confirmed tile's copy in the tray shrinks away.
        RunFor(0.35f);
        return PlacedAt(exact);
    }
    Engine::GameObject* PlacedAt(const glm::vec3& position) const {
        HexTile* tile = controller->GetTileFromSpawnedTileDict(position);
        return tile ? tile->gameObject() : nullptr;
    }

    Engine::GameObject* board = nullptr;
    HexSpawner* spawner = nullptr;
    HexController* controller = nullptr;
    HexMapManager* registry = nullptr;
    EventLog shown;
};

} // namespace BoardTest
