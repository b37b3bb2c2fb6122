#pragma once
#include "app/PointerPicking.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneManager.h"
#include "engine/automation/EngineReset.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/run/FrameLoop.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataFolder.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/UiSystem.h"
#include "src/CorvoStudio/Frame/01_Base/GameConst.h"
#include "src/CorvoStudio/Frame/01_Base/Handler.h"
#include "src/CorvoStudio/Frame/02_Manager/02_Event/EventManager.h"
#include "src/CorvoStudio/Frame/02_Manager/07_UI/UIManager.h"
#include "src/CorvoStudio/Frame/03_System/01_Save/SaveManager.h"
#include "src/Scripts/BoardLayers.h"
#include "src/Scripts/GameTypes.h"
#include "src/Scripts/HexSpawner.h"
#include "src/Scripts/HexTile.h"
#include "src/Scripts/Manager/HexMapManager.h"
#include "src/Scripts/PlayerDataManager.h"
#include "src/Scripts/ProjectConst.h"
#include "src/Scripts/UI/UI_LogicalManager.h"
#include "src/Scripts/UI/UI_StartPanel.h"
#include "src/Scripts/UI/UI_TilePlacePanel.h"
#include "src/Scripts/UI/UI_TileSpawnList.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <glm/glm.hpp>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace ScreenTest {

using CorvoStudio::Frame::_01_Base::Bind;
using CorvoStudio::Frame::_02_Manager::EventManager;
using CorvoStudio::Frame::_02_Manager::UIManager;

inline constexpr double kFrameSeconds = 1.0 / 60.0;

// The screens with a first-time tutorial: a player who finished them all plays unmasked and
// has the booster bar from the start.
inline const std::vector<std::string> kEveryTutorial = {"UI_StartPanel", "UI_TileSpawnList", "UI_BoosterPanel",
                                                        "UI_InGameMissionPanel", "UI_GameConnectionScorePanel"};

// A placed tile or a slot as the board shows it.
struct BoardPiece {
    std::string id; // design id; "" for a slot
    glm::vec3 position{0.0f};
    glm::vec3 eulerDegrees{0.0f};
};

// The main scene as the app boots it, in this process, on a data folder of its own.
class ScreenScene : public ::testing::Test {
protected:
    // The engine's random source starts from this seed at every boot.
    uint32_t seed = 1;
    // Boots as a player who passed consent and the age check; tests of the first start clear it.
    bool returningPlayer = true;
    // Screens whose first-time tutorial this player has already finished.
    std::vector<std::string> finishedTutorials;
    void SetUp() override {
        PrepareDataFolder();
        Boot();
    }
    void PrepareDataFolder() {
        static std::atomic<int> runs{0};
        dataDir = std::filesystem::temp_directory_path() /
                  ("hexvale-screens-" + std::to_string(::getpid()) + "-" + std::to_string(runs++));
        std::filesystem::remove_all(dataDir);
    }
    void TearDown() override {
        Shutdown();
        std::filesystem::remove_all(dataDir);
    }

    // One run of the game: types, services, the main scene and the frames up to play.
    void Boot() {
        Engine::DataFolder::SetRoot(dataDir);
        CorvoStudio::Frame::_03_System::SaveManager::ResetStateForTests();
        Engine::Screen::SetSizePixels({540, 960});
        RegisterGameTypes();
        // Every run of a scene test draws the same tiles and missions.
        Engine::Random::InitState(seed);
        Engine::TweenRunner::Install();
        Engine::UiSystem::Install(nullptr);
        Hexvale::InstallPointerPicking();
        if (returningPlayer) MarkConsentAndAgeCheckPassed();
        for (const std::string& screen : finishedTutorials) CorvoStudio::Frame::_03_System::SaveManager::SetInt(screen, 1);
        ASSERT_NE(Engine::SceneManager::LoadSceneNow("Main"), nullptr);
        // The stack count arrives a second after start-up.
        RunSeconds(1.2f);
    }
    // As a player who agreed and passed the age check before: no login panel at start.
    static void MarkConsentAndAgeCheckPassed() {
        using CorvoStudio::Frame::_01_Base::GameConst;
        using CorvoStudio::Frame::_03_System::SaveManager;
        SaveManager::SetString(GameConst::CheckPrivacyPopup, GameConst::PrivacyPopupPass);
        SaveManager::SetString(GameConst::CheckAntiAddiction, GameConst::AntiAddictionPass);
    }
    void Shutdown() {
        Engine::UiSystem::Uninstall();
        Engine::ResetEngineState();
    }

    static void RunFrame() {
        Engine::Input::BeginFrame();
        Engine::FrameLoop::RunFrame(kFrameSeconds);
    }
    static void RunSeconds(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrameSeconds + 0.5); ++i) RunFrame();
    }

    static UI_LogicalManager& Screens() { return *UI_LogicalManager::Instance(); }
    static UI_StartPanel* StartPanel() {
        Engine::GameObject* shown = UIManager::Instance()->GetPanelShowed(Screens().UI_StartPanel.Get());
        return shown ? shown->GetComponent<UI_StartPanel>() : nullptr;
    }
    static UI_TilePlacePanel* PlacePanel() {
        Engine::GameObject* shown = UIManager::Instance()->GetPanelShowed(Screens().UI_TilePlacePanel.Get());
        return shown ? shown->GetComponent<UI_TilePlacePanel>() : nullptr;
    }
    static HexSpawner* Spawner() { return Engine::GameObject::Find("HexSpawner")->GetComponent<HexSpawner>(); }
    static Engine::Transform* Tiles() { return Spawner()->generatedHextileParent.Get(); }
    static Engine::Transform* Slots() { return Spawner()->generatedIndicatorParent.Get(); }
    // The slots are drawn and can be pressed: the main camera keeps their layer.
    static bool SlotsShown() {
        const Engine::Camera* camera = Engine::Camera::main();
        return camera && (camera->cullingMask >> BoardLayers::kIndicator & 1u) != 0;
    }
    static std::shared_ptr<PlayerData> Record() { return PlayerDataManager::Instance()->GetPlayerData(); }

    // Start, then the exit's chain and the title's slide, after which the board takes presses.
    static void PressStart() {
        StartPanel()->startGameBtn->Click();
        RunSeconds(2.6f);
    }
    static void PressBack() {
        StartPanel()->BackBtn->Click();
        RunFrame();
    }
    // Offers the tray's first tile at a slot, as a press on it does.
    static void OfferAt(Engine::Transform* slot) {
        EventManager::Instance()->EventTrigger<Engine::Ref<Engine::Transform>>(ProjectConst::OnIndicatorClick, slot);
        RunSeconds(0.2f);
    }
    // A whole placement at the slot: offer, optional turns, confirm, the tray refilled.
    static void PlaceAt(Engine::Transform* slot, int leftTurns = 0) {
        OfferAt(slot);
        for (int turn = 0; turn < leftTurns; ++turn) {
            EventManager::Instance()->EventTrigger(ProjectConst::On_TileLeftRotate);
            RunSeconds(0.35f);
        }
        ASSERT_NE(PlacePanel(), nullptr);
        PlacePanel()->checkBtn->Click();
        RunSeconds(0.5f);
    }
    // Slot i in child order, at the moment of the call.
    static Engine::Transform* Slot(int index) { return Slots()->GetChild(index); }

    static std::vector<BoardPiece> Pieces(const Engine::Transform* parent) {
        std::vector<BoardPiece> pieces;
        for (int i = 0; i < parent->childCount(); ++i) {
            const Engine::Transform* child = parent->GetChild(i);
            if (child->gameObject()->IsDestroyScheduled()) continue;
            const HexTile* tile = child->gameObject()->GetComponent<HexTile>();
            pieces.push_back({tile ? tile->HexId.ToString() : "", child->position(), child->eulerAngles()});
        }
        return pieces;
    }

    std::filesystem::path dataDir;
};

// Records the names of the events it is subscribed to, in the order they come.
struct EventRecorder {
    std::vector<std::string> seen;
    std::vector<int> counts;
    void OnBack() { seen.emplace_back(ProjectConst::OnBackBtnClick); }
    void OnClose() { seen.emplace_back(ProjectConst::OnUI_TilePlacePanelClickClose); }
    void OnPlaced(const UIArgs&) { seen.emplace_back(ProjectConst::OnUI_TilePlacePanelClick); }
    void OnNumChange(int change) {
        seen.emplace_back(ProjectConst::OnUI_TileSpawnListNumChange);
        counts.push_back(change);
    }
    void OnConnections(int) { seen.emplace_back(ProjectConst::OnUI_TilePlacePanelClickWithConnectionNum); }
    void OnMapChange() { seen.emplace_back(ProjectConst::OnGameMapChange); }
    void OnSlotPressed(const Engine::Ref<Engine::Transform>&) { seen.emplace_back(ProjectConst::OnIndicatorClick); }
};

// How many files the action writes (each atomic write counts once), to hold an action to one
// durable write: compare with OneSaveWrites().
inline int FileWritesOf(const std::function<void()>& action) {
    static int writes = 0;
    writes = 0;
    Engine::SetAtomicWriteFaultHook([](Engine::AtomicWriteStep step) {
        if (step == Engine::AtomicWriteStep::CreateTemp) ++writes;
        return true;
    });
    action();
    Engine::SetAtomicWriteFaultHook(nullptr);
    return writes;
}
// The files one save of the player record writes.
inline int OneSaveWrites() {
    return FileWritesOf([] { PlayerDataManager::Instance()->SavePlayerData(PlayerDataManager::Instance()->GetPlayerData(), false); });
}

inline std::vector<std::string> EventNames(std::initializer_list<std::string_view> names) {
    return {names.begin(), names.end()};
}

inline bool Near(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-3f) {
    return glm::all(glm::lessThanEqual(glm::abs(a - b), glm::vec3(tolerance)));
}

// The same angle, allowing for the 0/360 seam.
inline bool SameAngles(const glm::vec3& a, const glm::vec3& b) {
    for (int i = 0; i < 3; ++i) {
        const float d = std::fmod(std::abs(a[i] - b[i]), 360.0f);
        if (std::min(d, 360.0f - d) > 0.05f) return false;
    }
    return true;
}

} // namespace ScreenTest
