#pragma once
#include "src/CorvoStudio/Frame/01_Base/NamedConst.h"

// The game's event names and save file names; each equals its name. Payload types as the bus
// compares them: scene nodes as Engine::Ref<Engine::Transform>, scene objects as
// Engine::Ref<Engine::GameObject>, positions as glm::vec3.
struct ProjectConst {
    // Board and tile placement.

    // The player pressed a free slot; payload: the slot's Ref<Transform>.
    CORVO_NAMED_CONST(OnIndicatorClick);
    // A tile is on offer at a slot, open the confirm panel; payload: UIArgs.
    CORVO_NAMED_CONST(OnUI_TilePlacePanelShow);
    // The offered tile was confirmed; payload: UIArgs.
    CORVO_NAMED_CONST(OnUI_TilePlacePanelClick);
    // After a confirmation: stars earned; payload: int, connected sides of the tile.
    CORVO_NAMED_CONST(OnUI_TilePlacePanelClickWithConnectionNum);
    // The offer was cancelled; no payload.
    CORVO_NAMED_CONST(OnUI_TilePlacePanelClickClose);
    // The tile stack count changed; payload: int, the change (at start-up the whole count).
    CORVO_NAMED_CONST(OnUI_TileSpawnListNumChange);
    // A drag asks to turn the offered tile one step; no payload.
    CORVO_NAMED_CONST(On_TileRightRotate);
    // A drag asks to turn the offered tile one step the other way; no payload.
    CORVO_NAMED_CONST(On_TileLeftRotate);
    // A turn begins, drop the previewed connections; no payload.
    CORVO_NAMED_CONST(OnTileRotationStart);
    // A tile left a position, put a slot there; payload: glm::vec3, the position.
    CORVO_NAMED_CONST(OnIndicatorGenerate);
    // Hide all slots; no payload.
    CORVO_NAMED_CONST(OnHideIndicator);
    // Show all slots again; no payload.
    CORVO_NAMED_CONST(OnShowIndicator);
    // A base tile was placed; payload: int, the new count of base tiles.
    CORVO_NAMED_CONST(OnBaseTileNumChange);
    // A river tile was placed; payload: int, the new count of river tiles.
    CORVO_NAMED_CONST(OnRiverTileNumChange);
    // A railway tile was placed; payload: int, the new count of railway tiles.
    CORVO_NAMED_CONST(OnRailWayTileNumChange);
    // The star count changed; no payload.
    CORVO_NAMED_CONST(OnPlayerStarNumUpdate);
    // The board changed after an undo, save it; no payload.
    CORVO_NAMED_CONST(OnGameMapChange);
    // Never raised.
    CORVO_NAMED_CONST(OnCaculateCurrentOpenSideNum);
    CORVO_NAMED_CONST(OnIndicatorPlaceTile);
    CORVO_NAMED_CONST(OnTotalTileNumChange);

    // Missions, boosters and screens.

    // A score mission starts; payload: InGameMissionArgs.
    CORVO_NAMED_CONST(OnScoreMissionSetTrigger);
    // A base-tile mission starts; payload: InGameMissionArgs.
    CORVO_NAMED_CONST(OnBaseTileMissionSetTrigger);
    // A river-tile mission starts; payload: InGameMissionArgs.
    CORVO_NAMED_CONST(OnRiverTileMissionSetTrigger);
    // A railway-tile mission starts; payload: InGameMissionArgs.
    CORVO_NAMED_CONST(OnRailWayTileMissionSetTrigger);
    // The undo booster was pressed; no payload.
    CORVO_NAMED_CONST(OnBoosterClickUndo);
    // The refresh booster was pressed; no payload.
    CORVO_NAMED_CONST(OnBoosterClickRefresh);
    // The eliminate booster was pressed, start choosing a tile to remove; no payload.
    CORVO_NAMED_CONST(OnBoosterClickEliminate);
    // Stop choosing a tile to remove; no payload.
    CORVO_NAMED_CONST(OnBoosterClickCancle);
    // The player picked a placed tile for removal; payload: Engine::Ref<HexTile>, empty when the
    // shape hit has no HexTile.
    CORVO_NAMED_CONST(OnEliminateTileChoose);
    // An undo starts, disable the undo button; no payload.
    CORVO_NAMED_CONST(OnBtnUndoInteractiveFalse);
    // An undo has finished, enable the undo button; no payload.
    CORVO_NAMED_CONST(OnBtnUndoInteractiveTure);
    // Booster counts changed; no payload.
    CORVO_NAMED_CONST(OnBoosterNumChange);
    // A booster video was watched, pay the booster; no payload.
    CORVO_NAMED_CONST(OnStartSendBooster);
    // The player gave up the map; no payload.
    CORVO_NAMED_CONST(OnGameOverGiveUpbtnClick);
    // The player leaves play; an open confirm panel closes as if cancelled; no payload.
    CORVO_NAMED_CONST(OnBackBtnClick);
    // The start screen moved away (true) or returns (false); payload: bool.
    CORVO_NAMED_CONST(OnStartPanelClear);
    // Never raised.
    CORVO_NAMED_CONST(OnStartPlayBtnClick);

    // Settings.

    // Music switched; payload: bool, the new music state.
    CORVO_NAMED_CONST(OnSettingPanelMusicOn);
    // Never raised; payload: bool.
    CORVO_NAMED_CONST(OnSettingPanelMusicOff);
    // Sound effects switched on; payload: bool, true.
    CORVO_NAMED_CONST(OnSettingPanelSFXOn);
    // Sound effects switched off; payload: bool, false.
    CORVO_NAMED_CONST(OnSettingPanelSFXOff);
    // Vibration switched on; payload: bool, true.
    CORVO_NAMED_CONST(OnSettingPanelVibrateOn);
    // Vibration switched off; payload: bool, false.
    CORVO_NAMED_CONST(OnSettingPanelVibrateOff);

    // Save file names, without extension.
    CORVO_NAMED_CONST(SaveObjectFileName);
    CORVO_NAMED_CONST(SaveSettingFileName);
};
