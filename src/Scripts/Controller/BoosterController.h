#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/math/Guid.h"
#include "engine/reflect/TypeRegistry.h"
#include "src/CorvoStudio/Frame/02_Manager/02_Event/Subscriptions.h"
#include "src/Scripts/LayerSet.h"
#include "src/Scripts/UIArgs.h"

#include <glm/vec3.hpp>
#include <string_view>

class HexSpawner;

// The board work of three boosters: undo takes back the tile confirmed last, refresh deals a
// new tray, eliminate picking reports the placed tile the player taps. The booster panel
// decides when a booster may be used and raises the events this controller acts on; the
// counts of boosters are not its business.
class BoosterController final : public Engine::Behaviour {
public:
    static constexpr std::string_view kTypeName = "BoosterController";
    // The scene object it sits on, by which the spawner and the booster panel find it.
    static constexpr std::string_view kSceneObjectName = "BoosterController";
    static constexpr std::string_view kHexSpawnerName = "HexSpawner";

    // Editor data: the layers of placed tiles' root shapes, tested by the eliminate tap.
    LayerSet whatIsHexTile;

    // Runtime state.
    bool canCheckHexTile = false;
    // Design id and world position of the tile confirmed last; the empty id until then.
    Engine::Guid lastHexTileId;
    glm::vec3 lastHexTilePos{0.0f};

    // The tile the latest undo took back; null after an undo that took nothing back.
    Engine::GameObject* LastHexTileObj() const { return lastHexTileObj.Get(); }

    // Before the first frame: listens to the confirm and booster events.
    void Start() override;
    // Every frame: eliminate picking.
    void Update() override;
    // When destroyed: stops listening.
    void OnDestroy() override;

    // Takes back the tile confirmed last: a copy returns to the tray, the stack grows by one,
    // the tile spins and shrinks away and a free slot takes its place.
    void UserBoosterUnDo();
    // Throws the tray away and deals three; a tray of fewer than three tops the stack up by the
    // difference first.
    void UseBoosterRefresh();
    // Destroys the tray's tiles and deals three new ones.
    static void ReplaceTray(HexSpawner& spawner);
    // With picking on, a press that goes down on a placed tile (not on the UI) raises
    // "OnEliminateTileChoose" with it.
    void UseBoosterEliminate();

    // On "OnUI_TilePlacePanelClick": remembers the confirmed tile.
    void OnUI_TilePlacePanelClick(const UIArgs& args);
    // On "OnBoosterClickUndo", "OnBoosterClickRefresh".
    void OnBoosterClickUndo() { UserBoosterUnDo(); }
    void OnBoosterClickRefresh() { UseBoosterRefresh(); }
    // On "OnBoosterClickEliminate" / "OnBoosterClickCancle": picking on / off.
    void OnBoosterClickEliminate() { canCheckHexTile = true; }
    void OnBoosterClickCancle() { canCheckHexTile = false; }

    static void Reflect(Engine::TypeBuilder<BoosterController>& type) {
        using B = BoosterController;
        using Engine::kFieldTransient;
        type.Field("whatIsHexTile", &B::whatIsHexTile)
            .Field("canCheckHexTile", &B::canCheckHexTile, kFieldTransient)
            .Field("lastHexTileId", &B::lastHexTileId, kFieldTransient)
            .Field("lastHexTilePos", &B::lastHexTilePos, kFieldTransient);
    }

private:
    static HexSpawner* FindSpawner();
    // Writes the board into the player record, with a slot at slotToCome, and saves it.
    static void SaveBoard(const HexSpawner& spawner, const glm::vec3& slotToCome);
    // Puts a copy of the tile taken back at the front of a tray that is not full, moving to the
    // tray place in front of the tiles it holds.
    static void GenerateShowTileForList(HexSpawner& spawner, const Engine::GameObject& tile);

    Engine::Ref<Engine::GameObject> lastHexTileObj;
    CorvoStudio::Frame::_02_Manager::Subscriptions subscriptions_;
};
