#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/reflect/TypeRegistry.h"
#include "src/CorvoStudio/Frame/01_Base/01_Singleton/SingletonMono.h"

#include <string_view>

namespace CorvoStudio::Frame {

// The scene root: its object carries the framework managers and survives scene changes;
// logicalManger carries the game-logic managers. The first root of the process stays; a
// root in a later scene removes its own object before anything on it is initialised.
class GameRoot final : public _01_Base::SingletonMono<GameRoot> {
public:
    static constexpr std::string_view kTypeName = "GameRoot";

    // The object whose components are the game-logic managers; set in the scene.
    Engine::Ref<Engine::GameObject> logicalManger;

    // When the root is created: drops a duplicate root, else publishes itself, survives
    // scene changes and initialises the framework managers, then the game-logic managers.
    void Awake() override;

    // Init() on every framework manager of the root's object, in component order.
    void InitManagers();
    // Init() on every game-logic manager of logicalManger, in component order.
    void InitLogicalManger();

    static void Reflect(Engine::TypeBuilder<GameRoot>& type) { type.Field("logicalManger", &GameRoot::logicalManger); }
};

} // namespace CorvoStudio::Frame
