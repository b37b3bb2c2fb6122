/*
 * Gives UI tests a UIManager with the objects it refers to already in place, and stops running
 * tweens after each test. SetUp works from the bottom up: event bus and pools first, then canvases
 * with their layers, and UIManager::Init last. The static helpers make canvases, layers and panel
 * templates, and RunSeconds turns a time into a number of fixed frames. Derived fixtures call this
 * SetUp first and then add their own objects under `ui` or `root`.
 */
#pragma once
#include "../FrameworkTestSupport.h"
#include "engine/core/Random.h"
#include "engine/platform/Screen.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "src/CorvoStudio/Frame/02_Manager/04_Pool/PoolManager.h"
#include "src/CorvoStudio/Frame/02_Manager/07_UI/UIManager.h"

#include <string>

namespace UiTest {

using CorvoStudio::Frame::_02_Manager::PanelDisplayLayer;
using CorvoStudio::Frame::_02_Manager::PoolManager;
using CorvoStudio::Frame::_02_Manager::UIManager;

constexpr glm::ivec2 kScreenPixels{540, 960};

// A root with the event bus, the pool manager and the panel manager over a screen-space
// canvas "Canvas" and a world-space canvas "WorldCanvas", five full-stretch layers each;
// the manager initialised at a 540 x 960 screen, tweens running, chance seeded.
class UiManagerFixture : public FrameworkTest::FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        Engine::Screen::SetSizePixels(kScreenPixels);
        Engine::TweenRunner::Install();
        // A fixed seed makes random choices repeat from run to run.
        Engine::Random::InitState(20240601);
        root = Engine::GameObject::Create("GameRoot");
        root->AddComponent<CorvoStudio::Frame::_02_Manager::EventManager>()->Init();
        pools = root->AddComponent<PoolManager>();
        // Assigned before Init, so the pool manager already has its root when it initialises.
        pools->PoolRoot = Engine::GameObject::Create("PoolRoot", root->transform());
        pools->Init();
        ui = root->AddComponent<UIManager>();
        ui->_canvas = MakeCanvas("Canvas", Engine::CanvasRenderMode::ScreenSpaceOverlay);
        ui->worldCanvas = MakeCanvas("WorldCanvas", Engine::CanvasRenderMode::WorldSpace);
        // Pointers to the manager's ten layer fields let one loop fill both sets: i = 0 makes
        // "layer01" and "Wlayer01", i = 4 makes "layer05" and "Wlayer05". The layers are created
        // in ascending order, which is also their order as children of the canvas.
        Engine::Ref<Engine::GameObject>* screenLayers[] = {&ui->layer01, &ui->layer02, &ui->layer03,
                                                           &ui->layer04, &ui->layer05};
        Engine::Ref<Engine::GameObject>* worldLayers[] = {&ui->Wlayer01, &ui->Wlayer02, &ui->Wlayer03,
                                                          &ui->Wlayer04, &ui->Wlayer05};
        for (int i = 0; i < 5; ++i) {
            *screenLayers[i] = MakeLayer("layer0" + std::to_string(i + 1), ui->_canvas.Get());
            *worldLayers[i] = MakeLayer("Wlayer0" + std::to_string(i + 1), ui->worldCanvas.Get());
        }
        // One canvas unit per pixel, so expected places read in screen pixels.
        ui->_referenceResolutions = glm::vec2(kScreenPixels);
        // Has to stay behind the assignments above: canvases, layers and reference resolution are
        // all set by the time Init runs.
        ui->Init();
    }
    void TearDown() override {
        // Tweens end before the base teardown, so none is still moving an object while that runs.
        Engine::TweenRunner::KillAll();
        FrameworkFixture::TearDown();
    }

    static Engine::GameObject* MakeCanvas(const char* name, Engine::CanvasRenderMode mode) {
        Engine::GameObject* object = Engine::GameObject::Create(name);
        object->AddComponent<Engine::RectTransform>();
        object->AddComponent<Engine::Canvas>()->renderMode = mode;
        // The overlay canvas gets a scaler. The world-space one has none, so it is given a fixed
        // rectangle of 1000 x 1000 units for its stretched layers to fill.
        if (mode == Engine::CanvasRenderMode::ScreenSpaceOverlay)
            object->AddComponent<Engine::CanvasScaler>();
        else
            Engine::RectTransform::Ensure(*object)->sizeDelta = {1000.0f, 1000.0f};
        return object;
    }
    static Engine::GameObject* MakeLayer(const std::string& name, Engine::GameObject* canvas) {
        Engine::GameObject* layer = Engine::GameObject::Create(name, canvas->transform());
        layer->AddComponent<Engine::RectTransform>()->StretchToParent();
        return layer;
    }
    // A panel template (not live) with a layout rectangle.
    static Engine::GameObject* MakeTemplate(const std::string& name,
                                            glm::vec2 anchoredPosition = glm::vec2(0.0f)) {
        // Created in the template store instead of the live scene, so a test has to instantiate it
        // to get a live panel. The size is fixed at 200 x 100; callers choose the name and
        // anchored position.
        Engine::GameObject* prefab = Engine::GameObject::CreateInScene(name, Engine::World::TemplateStore());
        auto* rect = prefab->AddComponent<Engine::RectTransform>();
        rect->anchoredPosition = anchoredPosition;
        rect->sizeDelta = {200.0f, 100.0f};
        return prefab;
    }
    // Seconds of frames at the fixed step.
    static void RunSeconds(float seconds) {
        // Rounds to the nearest frame, so a time shorter than half a step runs no frame at all.
        RunFrames(static_cast<int>(seconds / Engine::Time::fixedDeltaTime + 0.5f));
    }

    Engine::GameObject* root = nullptr;
    PoolManager* pools = nullptr;
    UIManager* ui = nullptr;
};

} // namespace UiTest
