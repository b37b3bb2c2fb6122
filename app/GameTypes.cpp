#include "app/GameTypes.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/reflect/TypeRegistry.h"
#include "src/CorvoStudio/FrameworkTypes.h"
#include "src/Scripts/ScriptTypes.h"

namespace Hexvale {

void RegisterGameTypes() {
    using Engine::TypeRegistry;
    TypeRegistry::Register<Engine::SphereCollider>();
    TypeRegistry::Register<Engine::BoxCollider>();
    CorvoStudio::RegisterFrameworkTypes();
    RegisterScriptTypes();
}

} // namespace Hexvale
