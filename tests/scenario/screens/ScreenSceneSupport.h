#pragma once
#include "app/PointerPicking.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneManager.h"
#include "engine/automation/EngineReset.h"
#include "engine/automation/UiTap.h"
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
#include "sdk/ads/AdOverlay.h"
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
#include <optional>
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

// The tutorials of play itself (the start screen's over the first slot, the star count's and
// the mission panel's): a player who finished them places tiles with nothing over the board.
inline const std::vector<std::string> kPlayTutorials = {"UI_StartPanel", "UI_InGameMissionPanel", "UI_GameConnectionScorePanel"};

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

public:
    // A finger down on the middle of a control and up a frame later, through the hit test a
    // finger meets: the test fails when a mask, a panel or another control would take the tap.
    template <class Control> static void Tap(const Control& control) {
        ASSERT_TRUE(control) << "no control to tap";
        TapTogether({control->gameObject()});
    }
    // One finger on each element in the same frames, all coming up together (two fingers on one
    // element tap it twice at once).
    static void TapTogether(const std::vector<Engine::GameObject*>& elements) {
        std::vector<glm::vec2> points;
        for (Engine::GameObject* element : elements) {
            ASSERT_NE(element, nullptr) << "no element to tap";
            std::string why;
            const std::optional<glm::vec2> at = Engine::FindUiTapPoint(*element, element->Path(), why);
            ASSERT_TRUE(at) << why;
            points.push_back(*at);
        }
        Engine::Input::BeginFrame();
        for (size_t finger = 0; finger < points.size(); ++finger) Engine::Input::FeedPointerDown(static_cast<int>(finger), points[finger]);
        Engine::FrameLoop::RunFrame(kFrameSeconds);
        Engine::Input::BeginFrame();
        for (size_t finger = 0; finger < points.size(); ++finger) Engine::Input::FeedPointerUp(static_cast<int>(finger), points[finger]);
        Engine::FrameLoop::RunFrame(kFrameSeconds);
    }
    // Why a finger could not tap the control now (hidden, covered, off screen); empty when it could.
    template <class Control> static std::string WhyUntappable(const Control& control) {
        if (!control) return "missing";
        std::string why;
        Engine::FindUiTapPoint(*control->gameObject(), control->gameObject()->Path(), why);
        return why;
    }
    // A finger on a point of the board, through the UI hit test first, as a player presses a slot.
    static void TapWorld(const glm::vec3& world) {
        const Engine::Camera* camera = Engine::Camera::main();
        ASSERT_NE(camera, nullptr);
        const glm::vec3 screen = camera->WorldToScreenPoint(world);
        const glm::vec2 at(screen);
        ASSERT_TRUE(screen.z > 0.0f && Engine::IsOnScreen(at)) << "the point is off screen";
        const Engine::GameObject* cover = Engine::UiObjectUnderTap(at);
        ASSERT_EQ(cover, nullptr) << "the point is covered by " << cover->Path();
        Engine::Input::BeginFrame();
        Engine::Input::FeedPointerDown(0, at);
        Engine::FrameLoop::RunFrame(kFrameSeconds);
        Engine::Input::BeginFrame();
        Engine::Input::FeedPointerUp(0, at);
        Engine::FrameLoop::RunFrame(kFrameSeconds);
    }

protected:
    // The rewarded video on screen watched to its end and closed, as a player earns its reward.
    static void WatchTheVideo() {
        const Sdk::Ads::AdOverlay* video = Video();
        ASSERT_NE(video, nullptr) << "no video is playing";
        for (int frame = 0; frame < 60 * 60 && !video->IsRewarded(); ++frame) RunFrame();
        ASSERT_TRUE(video->IsRewarded()) << "the video never paid";
        Tap(video->closeBtn);
        RunFrame();
    }
    // The rewarded video closed at once, before it pays.
    static void CloseVideoUnwatched() {
        const Sdk::Ads::AdOverlay* video = Video();
        ASSERT_NE(video, nullptr) << "no video is playing";
        Tap(video->closeBtn);
        RunFrame();
    }
    static Sdk::Ads::AdOverlay* Video() {
        Engine::GameObject* overlay = Engine::GameObject::Find("AdVideoOverlay");
        return overlay ? overlay->GetComponent<Sdk::Ads::AdOverlay>() : nullptr;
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
        Tap(StartPanel()->startGameBtn);
        RunSeconds(2.6f);
    }
    static void PressBack() {
        Tap(StartPanel()->BackBtn);
        RunFrame();
    }
    // Offers the tray's first tile at a slot: a finger on it.
    static void OfferAt(Engine::Transform* slot) {
        TapWorld(slot->position());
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
        Tap(PlacePanel()->checkBtn);
        RunSeconds(0.5f);
    }
    // The first slot in child order that a finger can press now: on screen and under no UI.
    static Engine::Transform* SlotOnScreen() {
        const Engine::Camera* camera = Engine::Camera::main();
        for (int i = 0; camera && i < Slots()->childCount(); ++i) {
            Engine::Transform* slot = Slot(i);
            const glm::vec3 screen = camera->WorldToScreenPoint(slot->position());
            if (screen.z > 0.0f && Engine::IsOnScreen(glm::vec2(screen)) && !Engine::UiObjectUnderTap(glm::vec2(screen)))
                return slot;
        }
        ADD_FAILURE() << "no slot can be pressed";
        return Slot(0);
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
