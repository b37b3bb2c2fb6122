#include "src/CorvoStudio/Frame/GameRoot.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "src/CorvoStudio/Frame/01_Base/01_Singleton/LogicalManagerBase.h"
#include "src/CorvoStudio/Frame/01_Base/01_Singleton/ManagerBase.h"

#include <vector>

namespace CorvoStudio::Frame {

namespace {

// Calls Init() on each manager of the type on the object, in component order. Refs, because
// an Init() may destroy components.
template <class Manager> void InitEach(const Engine::GameObject& object) {
    std::vector<Engine::Ref<Manager>> managers;
    for (Manager* manager : object.GetComponents<Manager>())
        managers.emplace_back(manager);
    for (const auto& manager : managers)
        if (manager) manager->Init();
}

} // namespace

void GameRoot::Awake() {
    if (Instance()) {
        // Immediately, not at the end of the frame: the duplicate's managers must never get
        // Awake, Start or Update, nor publish themselves. Nothing of this may be touched after.
        Engine::Object::DestroyImmediate(gameObject());
        return;
    }
    SingletonMono<GameRoot>::Awake();
    Engine::World::DontDestroyOnLoad(gameObject());
    InitManagers();
    InitLogicalManger();
}

void GameRoot::InitManagers() {
    InitEach<_02_Manager::ManagerBase<>>(*gameObject());
}

void GameRoot::InitLogicalManger() {
    if (!logicalManger) {
        Engine::Log::Error(
            "CorvoFramework: GameRoot has no logicalManger object; the game-logic managers stay "
            "uninitialised");
        return;
    }
    InitEach<_02_Manager::LogicalManagerBase<>>(*logicalManger);
}

} // namespace CorvoStudio::Frame
