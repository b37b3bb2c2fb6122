/*
 * Fills the type registry with the game's components and assets, on top of the framework's own
 * types. The single entry point registers the framework first and then runs the game's list behind
 * a guard, so repeated calls do not register the game's types twice. The list itself is local to
 * this file, which leaves the guarded entry point as the only way to reach it. Each type is passed
 * as a template argument, so its header has to be included above.
 */
#include "src/Scripts/GameTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "src/CorvoStudio/FrameworkTypes.h"
#include "src/Scripts/AdController.h"
#include "src/Scripts/BoardLayers.h"
#include "src/Scripts/BoardView.h"
#include "src/Scripts/Controller/BoosterController.h"
#include "src/Scripts/Controller/HexController.h"
#include "src/Scripts/Controller/MissionController.h"
#include "src/Scripts/Entity/Boat.h"
#include "src/Scripts/Entity/Cloud.h"
#include "src/Scripts/Entity/Train.h"
#include "src/Scripts/HexIndicator.h"
#include "src/Scripts/HexSpawner.h"
#include "src/Scripts/HexTile.h"
#include "src/Scripts/Look/LookRenderer.h"
#include "src/Scripts/Manager/GameAudioManager.h"
#include "src/Scripts/Manager/GameConfigManager.h"
#include "src/Scripts/Manager/HexMapManager.h"
#include "src/Scripts/PlayerDataManager.h"
#include "src/Scripts/RiverWay.h"
#include "src/Scripts/SO/GameAudioConfigSo.h"
#include "src/Scripts/SO/HexClassificationConfigSo.h"
#include "src/Scripts/SO/ItemIDConfigSo.h"
#include "src/Scripts/SO/MissionEvaluationWeightConfigSo.h"
#include "src/Scripts/SO/MissionRewardsConfigSo.h"
#include "src/Scripts/TileCatalogue.h"
#include "src/Scripts/TrainWay.h"
#include "src/Scripts/UI/BackKey.h"
#include "src/Scripts/UI/UI_BoosterPanel.h"
#include "src/Scripts/UI/UI_BoosterPanel_Guide.h"
#include "src/Scripts/UI/UI_DailyRewardGetPanel.h"
#include "src/Scripts/UI/UI_DailyRewardItem.h"
#include "src/Scripts/UI/UI_DailyRewardsPanel.h"
#include "src/Scripts/UI/UI_DebugPanel.h"
#include "src/Scripts/UI/UI_FirstInitialLoginAndPopup.h"
#include "src/Scripts/UI/UI_GameConnectionScorePanel.h"
#include "src/Scripts/UI/UI_GameConnectionScorePanel_Guide.h"
#include "src/Scripts/UI/UI_GameOverPanel.h"
#include "src/Scripts/UI/UI_InGameMissionPanel.h"
#include "src/Scripts/UI/UI_InGameMissionPanel_Guide.h"
#include "src/Scripts/UI/UI_LogicalManager.h"
#include "src/Scripts/UI/UI_LuckyRewardPanel.h"
#include "src/Scripts/UI/UI_SettingPanel.h"
#include "src/Scripts/UI/UI_StartPanel.h"
#include "src/Scripts/UI/UI_StartPanel_Guide.h"
#include "src/Scripts/UI/UI_TilePlacePanel.h"
#include "src/Scripts/UI/UI_TileSpawnList.h"
#include "src/Scripts/UI/UI_VedioRewardPanel.h"
#include "src/Scripts/UI/Zephra/UIZephraLuckyWheel01.h"

namespace {

// One flat list, run from top to bottom. A new component or asset type needs its header among the
// includes and a line here; a base class that is never created by itself needs none.
void RegisterAll() {
    using Engine::TypeRegistry;
    // Comes before every type of the game's list, as the tile catalogue's loader comes after them;
    // both are plain calls, not types.
    RegisterBoardLayers();
    TypeRegistry::Register<HexTile>();
    TypeRegistry::Register<HexClassificationConfigSo>();
    TypeRegistry::Register<HexMapManager>();
    TypeRegistry::Register<HexController>();
    TypeRegistry::Register<HexIndicator>();
    TypeRegistry::Register<HexSpawner>();
    TypeRegistry::Register<BoardView>();
    TypeRegistry::Register<BackKey>();
    TypeRegistry::Register<RiverWay>();
    TypeRegistry::Register<TrainWay>();
    // Boat and Train have no line for their shared base WaypointVehicle: it is abstract, and its
    // fields reach each of them through the Inherit call in their own Reflect.
    TypeRegistry::Register<Boat>();
    TypeRegistry::Register<Train>();
    TypeRegistry::Register<Cloud>();
    TypeRegistry::Register<MissionRewardsConfigSo>();
    TypeRegistry::Register<MissionEvaluationWeightConfigSo>();
    // Holds references to the two mission config assets registered just above, which are types of
    // their own with their own entries.
    TypeRegistry::Register<MissionController>();
    TypeRegistry::Register<BoosterController>();
    TypeRegistry::Register<AdController>();
    TypeRegistry::Register<LookRenderer>();
    TypeRegistry::Register<GameAudioConfigSo>();
    TypeRegistry::Register<GameAudioManager>();
    TypeRegistry::Register<ItemIDConfigSo>();
    TypeRegistry::Register<GameConfigManager>();
    TypeRegistry::Register<PlayerDataManager>();
    TypeRegistry::Register<UI_LogicalManager>();
    TypeRegistry::Register<UI_FirstInitialLoginAndPopup>();
    TypeRegistry::Register<UI_StartPanel>();
    TypeRegistry::Register<UI_TilePlacePanel>();
    TypeRegistry::Register<UI_TileSpawnList>();
    TypeRegistry::Register<UI_InGameMissionPanel>();
    TypeRegistry::Register<UI_GameConnectionScorePanel>();
    TypeRegistry::Register<UI_BoosterPanel>();
    TypeRegistry::Register<UI_VedioRewardPanel>();
    TypeRegistry::Register<UI_GameOverPanel>();
    TypeRegistry::Register<UI_DailyRewardsPanel>();
    TypeRegistry::Register<UI_DailyRewardItem>();
    TypeRegistry::Register<UI_DailyRewardGetPanel>();
    TypeRegistry::Register<UI_SettingPanel>();
    TypeRegistry::Register<UI_DebugPanel>();
    TypeRegistry::Register<UI_LuckyRewardPanel>();
    // The one type here that lives in a framework namespace, hence the full qualification; it is
    // still registered by the game's list and not by the framework's.
    TypeRegistry::Register<CorvoStudio::Frame::_03_System::UIZephraLuckyWheel01>();
    // The guide variants are separate types from the panels they are named after, so registering a
    // panel does not cover its guide.
    TypeRegistry::Register<UI_StartPanel_Guide>();
    TypeRegistry::Register<UI_BoosterPanel_Guide>();
    TypeRegistry::Register<UI_InGameMissionPanel_Guide>();
    TypeRegistry::Register<UI_GameConnectionScorePanel_Guide>();
    TileCatalogue::RegisterLoader();
}

} // namespace

void RegisterGameTypes() {
    // Stands outside the guard below, so it is called on every call of this function, and before
    // the game's list on the first.
    CorvoStudio::RegisterFrameworkTypes();
    // The comma expression runs the list for its effect and yields true to initialise the static.
    // The language runs that initialiser once, even when threads arrive together; if it throws,
    // the static stays uninitialised and the next call starts the list again from the top.
    static const bool registered = (RegisterAll(), true);
    (void)registered;
}
