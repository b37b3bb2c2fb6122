/*
 * Runs the game inside the test process and plays it by feeding pointer, key and text events into
 * the engine's input. Boot has to come first, since it prepares the save folder, screen, UI and
 * main scene that later calls rely on; Shutdown takes the UI and engine state down again. Each
 * gesture is a run of calls to Frame, so game time moves only when a test asks for it. The query
 * methods read live engine and game objects, mapping them to pixels that Tap and Drag can use.
 * Game holds no data of its own: its state lives in engine globals and singletons.
 */
#include "SoakGame.h"

#include "app/PointerPicking.h"
#include "engine/assets/SceneManager.h"
#include "engine/automation/EngineReset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/run/FrameLoop.h"
#include "engine/storage/DataFolder.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiSystem.h"
#include "src/CorvoStudio/Frame/01_Base/GameConst.h"
#include "src/CorvoStudio/Frame/02_Manager/07_UI/UIManager.h"
#include "src/CorvoStudio/Frame/03_System/01_Save/SaveManager.h"
#include "src/Scripts/BoardLayers.h"
#include "src/Scripts/GameTypes.h"
#include "src/Scripts/HexIndicator.h"
#include "src/Scripts/HexSpawner.h"
#include "src/Scripts/HexTile.h"
#include "src/Scripts/PlayerDataManager.h"
#include "src/Scripts/ProjectConst.h"
#include "src/Scripts/UI/UI_LogicalManager.h"

#include <glm/glm.hpp>
#include <set>
#include <stdexcept>

namespace Soak {
namespace {

using CorvoStudio::Frame::_02_Manager::UIManager;
using CorvoStudio::Frame::_03_System::SaveManager;

// The panels that open over the play or start screen and are closed by the player (the booster
// bar, the counter and the mission panel belong to the play screen itself).
const std::set<std::string, std::less<>> kPopUps = {
    "UI_DailyRewardsPanel", "UI_SettingPanel",     "UI_DailyRewardGetPanel",  "UI_GameOverPanel",
    "UI_VedioRewardPanel",  "UI_LuckyRewardPanel", "UI_Zephra_LuckyWheel_01", "UI_DebugPanel"};

// Walks depth first, parents before children. An inactive or dying object ends the walk for its
// whole subtree. The child lists are being iterated while the visitor runs, so it must not create,
// move or remove objects.
void VisitActive(const std::function<void(Engine::GameObject&)>& visit) {
    std::function<void(Engine::GameObject&)> walk = [&](Engine::GameObject& object) {
        if (!object.activeInHierarchy() || object.IsDestroyScheduled()) return;
        visit(object);
        for (auto& child : object.children()) walk(*child);
    };
    std::vector<Engine::Scene*> scenes;
    for (auto& scene : Engine::World::LoadedScenes()) scenes.push_back(scene.get());
    // The persistent scene is added by hand so that objects living outside the loaded scenes are
    // visited too.
    scenes.push_back(Engine::World::PersistentScene());
    for (Engine::Scene* scene : scenes)
        for (auto& root : scene->roots()) walk(*root);
}

// The screen pixel at the centre of a UI rectangle, through its root canvas.
std::optional<glm::vec2> CentrePixel(Engine::GameObject& object) {
    auto* rect = object.GetComponent<Engine::RectTransform>();
    if (!rect) return std::nullopt;
    Engine::Canvas* canvas = nullptr;
    // The climb goes on to the top instead of stopping at the first match, so the outermost root
    // canvas wins.
    for (Engine::GameObject* up = &object; up; up = up->parent())
        if (auto* found = up->GetComponent<Engine::Canvas>(); found && found->isRootCanvas()) canvas = found;
    if (!canvas) return std::nullopt;
    const auto corners = rect->GetWorldCorners();
    // Corners 0 and 2 are diagonal opposites, so their average is the centre even when the
    // rectangle is rotated.
    const glm::vec3 centre = (corners[0] + corners[2]) * 0.5f;
    glm::mat4 viewProjection{1.0f};
    const glm::ivec2 screen = Engine::Screen::sizePixels();
    if (!canvas->ViewProjection(screen, viewProjection)) return std::nullopt;
    const glm::vec4 clip = viewProjection * glm::vec4(centre, 1.0f);
    // At or behind the eye the division by w would be undefined or give a mirrored point.
    if (clip.w <= 0.0f) return std::nullopt;
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    // Maps -1..1 to 0..size: on a 540x960 screen, ndc (0, 0) gives (270, 480).
    return (ndc * 0.5f + 0.5f) * glm::vec2(screen);
}

// Keeps one pixel clear of each edge; at a width of 540, x may run from 1 to 539.
bool OnScreen(glm::vec2 pixel) {
    const glm::ivec2 screen = Engine::Screen::sizePixels();
    return pixel.x >= 1.0f && pixel.y >= 1.0f && pixel.x <= static_cast<float>(screen.x) - 1.0f &&
           pixel.y <= static_cast<float>(screen.y) - 1.0f;
}

// The handler a press at the pixel reaches: the nearest one above the topmost graphic.
const Engine::GameObject* HandlerObjectAt(glm::vec2 pixel) {
    Engine::Graphic* hit = Engine::UiEventSystem::Raycast(pixel);
    // A disabled handler is passed over and the climb continues to its ancestors. With no graphic
    // under the pixel the loop never starts and the result is null.
    for (const Engine::GameObject* up = hit ? hit->gameObject() : nullptr; up; up = up->parent())
        for (auto& component : up->components())
            if (dynamic_cast<const Engine::PointerHandler*>(component.get()) && component->isActiveAndEnabled()) return up;
    return nullptr;
}

// The panel an object belongs to: the ancestor that sits in one of the UI manager's layers.
std::string PanelOf(const Engine::GameObject& object) {
    const Engine::GameObject* panel = &object;
    for (const Engine::GameObject* up = &object; up->parent(); up = up->parent()) {
        const std::string& parentName = up->parent()->name();
        // rfind with position 0 is a prefix test, so "layer01" and "layer02" both match.
        if (parentName.rfind("layer0", 0) == 0 || parentName.rfind("Wlayer0", 0) == 0) return up->name();
        panel = up->parent();
    }
    // No layer was found on the way up, so this is the name of the topmost ancestor, or of the
    // object itself if it has no parent.
    return panel->name();
}

// Looked up afresh on each call, so no pointer is kept across a scene change. Callers treat null
// as an empty board.
HexSpawner* Spawner() {
    Engine::GameObject* found = Engine::GameObject::Find("HexSpawner");
    return found ? found->GetComponent<HexSpawner>() : nullptr;
}

bool SlotsShown() {
    const Engine::Camera* camera = Engine::Camera::main();
    // The shift binds tighter than the &, so this tests the single mask bit numbered kIndicator.
    return camera && (camera->cullingMask >> BoardLayers::kIndicator & 1u) != 0;
}

std::optional<glm::vec2> WorldPixel(const glm::vec3& world) {
    const Engine::Camera* camera = Engine::Camera::main();
    if (!camera) return std::nullopt;
    const glm::vec3 screen = camera->WorldToScreenPoint(world);
    // A point behind the camera can still yield plausible x and y values, so depth has to be
    // checked first.
    if (screen.z <= 0.0f) return std::nullopt;
    return glm::vec2(screen.x, screen.y);
}

} // namespace

void Game::Boot(const std::filesystem::path& dataDir, uint32_t seed) {
    Engine::DataFolder::SetRoot(dataDir);
    SaveManager::ResetStateForTests();
    Engine::Screen::SetSizePixels({540, 960});
    RegisterGameTypes();
    // Seeded before the scene loads, so that random draws made during loading follow from the seed
    // as well.
    Engine::Random::InitState(seed);
    Engine::TweenRunner::Install();
    Engine::UiSystem::Install(nullptr);
    Hexvale::InstallPointerPicking();
    using CorvoStudio::Frame::_01_Base::GameConst;
    // Both consent answers are stored before the scene loads, so they are already in place when
    // its objects start.
    SaveManager::SetString(GameConst::CheckPrivacyPopup, GameConst::PrivacyPopupPass);
    SaveManager::SetString(GameConst::CheckAntiAddiction, GameConst::AntiAddictionPass);
    if (!Engine::SceneManager::LoadSceneNow("Main")) throw std::runtime_error("the main scene does not load");
    // 72 frames at 60 per second, letting the start-up run on before the first input.
    Seconds(1.2f);
}

void Game::Shutdown() {
    Engine::UiSystem::Uninstall();
    Engine::ResetEngineState();
}

void Game::Frame(const std::function<void()>& feed) {
    // The order matters: an event fed before BeginFrame would be cleared again before the frame
    // could see it.
    Engine::Input::BeginFrame();
    if (feed) feed();
    Engine::FrameLoop::RunFrame(kFrameSeconds);
}

void Game::Seconds(float seconds) {
    // Adding 0.5 rounds to the nearest frame, so a quotient just under a whole number does not
    // lose one. Less than half a frame runs nothing.
    for (int i = 0; i < static_cast<int>(seconds / kFrameSeconds + 0.5f); ++i) Frame();
}

// Press and release go into separate frames, so the game runs one frame with the pointer held
// down.
void Game::Tap(glm::vec2 pixel) {
    Frame([pixel] { Engine::Input::FeedPointerDown(0, pixel); });
    Frame([pixel] { Engine::Input::FeedPointerUp(0, pixel); });
}

void Game::Drag(glm::vec2 from, glm::vec2 to, float seconds) {
    // At least one move, which also keeps the division below from being by zero when seconds is
    // very short.
    const int moves = std::max(1, static_cast<int>(seconds / kFrameSeconds));
    Frame([from] { Engine::Input::FeedPointerDown(0, from); });
    for (int i = 1; i <= moves; ++i) {
        // i starts at 1 because the press already sits at from. With four moves the pointer stands
        // at 25, 50, 75 and finally 100 percent of the way.
        const glm::vec2 at = from + (to - from) * (static_cast<float>(i) / static_cast<float>(moves));
        Frame([at] { Engine::Input::FeedPointerMove(0, at); });
    }
    Frame([to] { Engine::Input::FeedPointerUp(0, to); });
}

void Game::PressBackKey() { Frame([] { Engine::Input::FeedKeyDown(Engine::Key::Escape); }); }

// Capturing by reference is fine here because Frame calls the feed before it returns.
void Game::Type(const std::string& text) { Frame([&text] { Engine::Input::FeedText(text); }); }

// Gathers UI controls first, then slots, then tiles. A control must itself be the handler its
// centre pixel reaches, while a slot or tile is dropped if any graphic at all lies over its pixel.
std::vector<Target> Game::Pressable() {
    std::vector<Target> targets;
    VisitActive([&](Engine::GameObject& object) {
        const auto* button = object.GetComponent<Engine::Button>();
        const auto* field = object.GetComponent<Engine::InputField>();
        const bool pressable = (button && button->isActiveAndEnabled() && button->interactable()) ||
                               (field && field->isActiveAndEnabled());
        if (!pressable) return;
        const auto pixel = CentrePixel(object);
        // Covered by a mask, a modal panel or anything else drawn above: a finger cannot reach it.
        if (!pixel || !OnScreen(*pixel) || HandlerObjectAt(*pixel) != &object) return;
        // An object with both components is labelled a button.
        targets.push_back({button ? "button" : "field", PanelOf(object) + "/" + object.name(), *pixel});
    });
    // Slots may exist while the camera's mask hides their layer; a player could not see them to
    // press them, so they are left out.
    if (SlotsShown())
        for (const glm::vec3& slot : FreeSlots())
            if (auto pixel = WorldPixel(slot); pixel && OnScreen(*pixel) && !Engine::UiEventSystem::Raycast(*pixel))
                targets.push_back({"slot", "slot", *pixel});
    for (HexTile* tile : PlacedTiles())
        if (auto pixel = WorldPixel(tile->transform()->position());
            pixel && OnScreen(*pixel) && !Engine::UiEventSystem::Raycast(*pixel))
            targets.push_back({"tile", "tile", *pixel});
    return targets;
}

bool Game::FieldFocused() {
    const Engine::PointerHandler* selected = Engine::UiEventSystem::selected();
    // Any kind of handler can be selected, so the cast tells an input field from, say, a button.
    return selected && dynamic_cast<const Engine::InputField*>(selected);
}

bool Game::TileOnOffer() {
    UIManager* panels = UIManager::Instance();
    return panels && panels->IsPanelShowed("UI_TilePlacePanel");
}

bool Game::InPlay() {
    const UI_LogicalManager* screens = UI_LogicalManager::Instance();
    return screens && screens->isStartPanelClear;
}

PlayerData* Game::Record() {
    PlayerDataManager* players = PlayerDataManager::Instance();
    // The pointer is borrowed from the manager's smart pointer; callers must not delete it.
    return players ? players->GetPlayerData().get() : nullptr;
}

std::vector<HexTile*> Game::PlacedTiles() {
    std::vector<HexTile*> tiles;
    HexSpawner* spawner = Spawner();
    Engine::Transform* parent = spawner ? spawner->generatedHextileParent.Get() : nullptr;
    if (!parent) return tiles;
    for (int i = 0; i < parent->childCount(); ++i) {
        Engine::GameObject* child = parent->GetChild(i)->gameObject();
        if (child->IsDestroyScheduled() || !child->activeInHierarchy()) continue;
        // A tile on its way out (undo, eliminate) is no longer enabled.
        if (auto* tile = child->GetComponent<HexTile>(); tile && tile->enabled()) tiles.push_back(tile);
    }
    return tiles;
}

std::vector<glm::vec3> Game::FreeSlots() {
    std::vector<glm::vec3> slots;
    HexSpawner* spawner = Spawner();
    Engine::Transform* parent = spawner ? spawner->generatedIndicatorParent.Get() : nullptr;
    if (!parent) return slots;
    for (int i = 0; i < parent->childCount(); ++i) {
        Engine::GameObject* child = parent->GetChild(i)->gameObject();
        // Unlike PlacedTiles this checks only the slot's own active flag, so slots under an
        // inactive parent are still listed. Whether the camera draws them is a separate question,
        // answered by SlotsShown.
        if (child->IsDestroyScheduled() || !child->activeSelf()) continue;
        if (child->GetComponent<HexIndicator>()) slots.push_back(child->transform()->position());
    }
    return slots;
}

// An entry counts once it has an instance; whether that instance is active is not checked here.
std::vector<std::string> Game::ShownPanels() {
    std::vector<std::string> shown;
    if (UIManager* panels = UIManager::Instance())
        for (const auto& [panelTemplate, instance] : panels->panelDictionary)
            if (instance) shown.push_back(instance->name());
    return shown;
}

std::vector<std::string> Game::PopUpsBehindTheStartScreen() {
    std::vector<std::string> behind;
    UIManager* panels = UIManager::Instance();
    // Once play has begun the start screen is out of the way, so there is nothing to report.
    if (!panels || InPlay()) return behind;
    for (const auto& [panelTemplate, instance] : panels->panelDictionary) {
        if (!instance || !kPopUps.count(instance->name()) || !instance->activeInHierarchy()) continue;
        const auto pixel = CentrePixel(*instance);
        Engine::Graphic* hit = pixel ? Engine::UiEventSystem::Raycast(*pixel) : nullptr;
        // Only the centre is probed. A pop-up with no centre pixel, or with no graphic there, is
        // not reported.
        if (hit && PanelOf(*hit->gameObject()) == "UI_StartPanel") behind.push_back(instance->name());
    }
    return behind;
}

// Only builds the path; the file need not exist yet.
std::filesystem::path Game::RecordFile() { return SaveManager::SaveDirPath() / "0" / "SaveObjectFileName"; }

} // namespace Soak
