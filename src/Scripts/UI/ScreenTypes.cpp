/*
 * Puts the screen components into the type registry; a further component needs its own line here
 * before a prefab can name it.
 */
#include "src/Scripts/UI/ScreenTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "src/Scripts/UI/UI_LogicalManager.h"
#include "src/Scripts/UI/UI_StartPanel.h"
#include "src/Scripts/UI/UI_TilePlacePanel.h"
#include "src/Scripts/UI/UI_TileSpawnList.h"

void RegisterScreenTypes() {
    using Engine::TypeRegistry;
    TypeRegistry::Register<UI_LogicalManager>();
    TypeRegistry::Register<UI_StartPanel>();
    TypeRegistry::Register<UI_TilePlacePanel>();
    TypeRegistry::Register<UI_TileSpawnList>();
}
