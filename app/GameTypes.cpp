/*
 * Fills the engine's type registry: the physics and render components one by one, the other layers
 * through their own registration functions. It has to run before a scene or prefab is loaded,
 * because those refer to their types by name.
 */
#include "app/GameTypes.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/FollowMainCamera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/UiSystem.h"
#include "sdk/SdkTypes.h"
#include "src/Scripts/BoardLayers.h"
#include "src/Scripts/BoardTypes.h"
#include "src/CorvoStudio/Frame/02_Manager/07_UI/UiManagerTypes.h"
#include "src/CorvoStudio/FrameworkTypes.h"
#include "src/CorvoStudio/Tools/ToolTypes.h"
#include "src/Scripts/ScriptTypes.h"
#include "src/Scripts/UI/ScreenTypes.h"

namespace Hexvale {

void RegisterGameTypes() {
    using Engine::TypeRegistry;
    TypeRegistry::Register<Engine::SphereCollider>();
    TypeRegistry::Register<Engine::BoxCollider>();
    TypeRegistry::Register<Engine::Camera>();
    TypeRegistry::Register<Engine::CameraBrain>();
    TypeRegistry::Register<Engine::VirtualCamera>();
    TypeRegistry::Register<Engine::DirectionalLight>();
    TypeRegistry::Register<Engine::FollowMainCamera>();
    TypeRegistry::Register<Engine::MeshRenderer>();
    // From here on each call stands for a whole layer, which keeps its own list; a new type in one
    // of these layers is added to that list and needs no change here.
    Engine::RegisterUiTypes();
    Sdk::RegisterSdkTypes();
    CorvoStudio::RegisterFrameworkTypes();
    CorvoStudio::RegisterLocalizationAndToolTypes();
    CorvoStudio::RegisterUiManagerTypes();
    RegisterScriptTypes();
    RegisterBoardLayers();
    RegisterBoardTypes();
    RegisterScreenTypes();
}

} // namespace Hexvale
