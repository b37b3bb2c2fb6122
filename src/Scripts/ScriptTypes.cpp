/*
 * Hands the game's component and asset types to the engine's TypeRegistry one after another, then
 * lets RegisterLookTypes add the look types. It keeps no state of its own; a new type needs its
 * own Register call, here or in RegisterLookTypes.
 */
#include "src/Scripts/ScriptTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "src/Scripts/HexTile.h"
#include "src/Scripts/Look/AttachLook.h"
#include "src/Scripts/Manager/GameAudioManager.h"
#include "src/Scripts/Manager/GameConfigManager.h"
#include "src/Scripts/PlayerDataManager.h"
#include "src/Scripts/SO/HexClassificationConfigSo.h"
#include "src/Scripts/SO/ItemIDConfigSo.h"
#include "src/Scripts/UI/UI_LogicalManager.h"

void RegisterScriptTypes() {
    using Engine::TypeRegistry;
    TypeRegistry::Register<HexTile>();
    TypeRegistry::Register<HexClassificationConfigSo>();
    TypeRegistry::Register<GameAudioManager>();
    TypeRegistry::Register<ItemIDConfigSo>();
    TypeRegistry::Register<GameConfigManager>();
    TypeRegistry::Register<UI_LogicalManager>();
    TypeRegistry::Register<PlayerDataManager>();
    RegisterLookTypes();
}
