#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/run/FrameLoop.h"
#include "src/CorvoStudio/Frame/02_Manager/01_Mono/MonoManager.h"
#include "src/CorvoStudio/Frame/02_Manager/02_Event/EventManager.h"
#include "src/CorvoStudio/Frame/GameRoot.h"
#include "src/CorvoStudio/FrameworkTypes.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace FrameworkTest {

// A fresh world, clock and frame loop per test; every engine and framework type registered.
class FrameworkFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { CorvoStudio::RegisterFrameworkTypes(); }
    void SetUp() override { ResetAll(); }
    void TearDown() override { ResetAll(); }

    static void ResetAll() {
        Engine::World::Reset();
        Engine::Time::Reset();
        Engine::FrameLoop::Reset();
    }

    static void RunFrames(int count) {
        for (int i = 0; i < count; ++i)
            Engine::FrameLoop::RunFrame(Engine::Time::fixedDeltaTime);
    }
};

// Builds objects off stage and brings them into a new active scene at once, as loading a scene
// does: every component's Awake, then every OnEnable. Builders keep Refs, not raw pointers,
// across Load(): a duplicate GameRoot destroys its object inside it.
class StagedScene {
public:
    Engine::GameObject* AddRoot(std::string name) {
        Engine::GameObject* root =
            Engine::GameObject::CreateInScene(std::move(name), Engine::World::TemplateStore());
        roots_.push_back(root);
        return root;
    }

    // Unloads the previous active scene, as a scene change does; survivors stay.
    Engine::Scene* Load(std::string sceneName) {
        Engine::Scene* previous =
            Engine::World::LoadedScenes().empty() ? nullptr : Engine::World::ActiveScene();
        Engine::Scene* scene = Engine::World::CreateScene(std::move(sceneName));
        Engine::World::SetActiveScene(scene);
        if (previous) Engine::World::UnloadScene(previous);
        for (Engine::GameObject* root : roots_)
            Engine::World::MoveRootToScene(root, scene);
        Engine::World::RefreshActivation(roots_);
        roots_.clear();
        return scene;
    }

private:
    std::vector<Engine::GameObject*> roots_;
};

// A loaded scene with a root carrying MonoManager and EventManager, and its logic object.
struct FrameworkScene {
    Engine::Ref<Engine::GameObject> root;
    Engine::Ref<Engine::GameObject> logic;
};

inline FrameworkScene LoadFrameworkScene() {
    StagedScene staged;
    Engine::GameObject* root = staged.AddRoot("GameRoot");
    Engine::GameObject* logic = staged.AddRoot("LogicalManager");
    root->AddComponent<CorvoStudio::Frame::GameRoot>()->logicalManger = logic;
    root->AddComponent<CorvoStudio::Frame::_02_Manager::MonoManager>();
    root->AddComponent<CorvoStudio::Frame::_02_Manager::EventManager>();
    FrameworkScene scene{root, logic};
    staged.Load("Main");
    return scene;
}

// Writes what ran into a shared journal.
struct Journal {
    std::vector<std::string> entries;
    void Write(std::string entry) { entries.push_back(std::move(entry)); }
};

} // namespace FrameworkTest
