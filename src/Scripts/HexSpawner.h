#pragma once
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/VirtualCamera.h"
#include "src/CorvoStudio/Frame/02_Manager/02_Event/Subscriptions.h"
#include "src/Scripts/LayerSet.h"
#include "src/Scripts/SO/HexClassificationConfigSo.h"
#include "src/Scripts/UIArgs.h"

#include "engine/tween/Tween.h"
#include "src/CorvoStudio/Tools/02_SimpleUtils/SimpleRotate.h"

#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <string_view>
#include <vector>

// Supplies tiles and runs the steps of a placement: fills the tray of three, creates and removes
// the free slots, offers the first tray tile at a pressed slot, turns it in 60-degree steps,
// places a copy on confirmation and reports it to the map registry and the placement controller.
class HexSpawner final : public Engine::Behaviour {
public:
    static constexpr std::string_view kTypeName = "HexSpawner";
    static constexpr int kTrayTileNum = 3;
    static constexpr float kTrayMoveSeconds = 0.3f;
    static constexpr float kTrayShrinkSeconds = 0.3f;
    static constexpr float kTurnDegrees = 60.0f;
    static constexpr float kTurnSeconds = 0.2f;
    // Long enough to reach a neighbour's or a slot's shape one tile away, too short for two.
    static constexpr float kFreeSideRayLength = 1.5f;
    static constexpr float kPlacePunchSeconds = 0.3f;
    static constexpr float kPlacePunchElasticity = 0.5f;
    static constexpr float kCloudDrawMax = 100.0f;
    static constexpr std::string_view kVirtualCameraTag = "VirtualCamera";

    // Editor data.
    Engine::Ref<Engine::GameObject> HexIndicatorPrefab;
    std::vector<Engine::Ref<Engine::GameObject>> tilePrefabs;
    // When set, every template it lists joins tilePrefabs at creation (the generated catalogue
    // cannot be named template by template).
    Engine::Ref<HexClassificationConfigSo> tileCatalogue;
    std::vector<Engine::Ref<Engine::Transform>> spawnUIPos;
    glm::vec3 spawnUiPosOffset{0.0f};
    LayerSet whatIsHexAndIndicatorLayer;
    std::vector<glm::vec3> AddHexPosList;
    Engine::Ref<Engine::Transform> generatedIndicatorParent;
    Engine::Ref<Engine::Transform> generatedHextileParent;
    Engine::Ref<Engine::Transform> generatedHextileListParent;
    // The spin every tray tile carries: each gets a SimpleRotate with these values.
    Engine::Ref<SimpleRotate> traySpin;

    // Runtime state.
    std::vector<Engine::Ref<Engine::GameObject>> currentTileList;
    Engine::Ref<Engine::GameObject> currentShowTile;
    Engine::Ref<Engine::Transform> currentTileTransform;
    bool IsShowTile = false;
    Engine::Ref<Engine::VirtualCamera> virtualCamera;
    glm::quat tileRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool isRotating = false;

    // When created: takes the catalogue's templates into tilePrefabs.
    void Awake() override;
    // Before the first frame: a slot at the origin, the slots shown, three tray tiles, the virtual
    // camera, and the event subscriptions (after the placement controller's).
    void Start() override;
    // When destroyed: stops listening.
    void OnDestroy() override;

    // Empties the tray list (its objects stay) and deals setNum random tiles into it.
    void SetHexTileList(int setNum);
    // Puts a copy of tile back into the tray at indexNum, moving to targetPos (undo).
    void SetHexTileListToTargetIndex(const Engine::GameObject* tile, int indexNum, const glm::vec3& targetPos);
    // Destroys every slot and placed tile, last first (giving up).
    void ClearALLTileAndIndicator();
    // A slot at the origin (giving up).
    void GenerateIndicator() { CreateIndicator(glm::vec3(0.0f)); }

    // On "OnIndicatorClick": offers the first tray tile at the slot.
    void OnIndicatorClick(const Engine::Ref<Engine::Transform>& slot);
    // On "OnUI_TilePlacePanelClick": places the confirmed preview.
    void OnUI_TilePlacePanelClick(const UIArgs& args);
    // On "OnUI_TilePlacePanelClickClose": ends the offer.
    void OnUI_TilePlacePanelClickClose();
    // On "On_TileRightRotate" / "On_TileLeftRotate": turns the preview by -60 / +60 degrees.
    void On_TileRightRotate() { Turn(-kTurnDegrees); }
    void On_TileLeftRotate() { Turn(kTurnDegrees); }
    // On "OnUI_TileSpawnListNumChange": empties the tray and hides the slots once the stack is
    // empty; deals into an empty tray while it is above 0.
    void OnUI_TileSpawnListNumChange(int change);
    // The tray's one rule: while the stack is above 0 and no tile waits in the tray, three are dealt.
    void FillEmptyTray();
    // On "OnHideIndicator" / "OnShowIndicator".
    void OnHideIndicator();
    void OnShowIndicator();
    // On "OnIndicatorGenerate": a slot where a tile left.
    void OnIndicatorGenerate(const glm::vec3& position) { CreateIndicator(position); }
    // A tile leaves the board at position (undo, eliminate): the free slots beside it that touch
    // no other placed tile go, so that no slot lets a tile be placed apart from the board.
    void RemoveSlotsOnlyTouching(const glm::vec3& position);

    // Whether the free slots are drawn and can be pressed; they are not while a tile is offered,
    // while the stack is empty and while a booster asks for it.
    bool SlotsShown() const { return slotsShown_; }

    void ShowTile(Engine::Transform* slot);
    void HideShowTile();
    void GenerateTile(Engine::GameObject* preview, Engine::Transform* slot);

    static void Reflect(Engine::TypeBuilder<HexSpawner>& type) {
        using S = HexSpawner;
        using Engine::kFieldTransient;
        type.Field("HexIndicatorPrefab", &S::HexIndicatorPrefab)
            .Field("tilePrefabs", &S::tilePrefabs)
            .Field("tileCatalogue", &S::tileCatalogue)
            .Field("spawnUIPos", &S::spawnUIPos)
            .Field("spawnUiPosOffset", &S::spawnUiPosOffset)
            .Field("whatIsHexAndIndicatorLayer", &S::whatIsHexAndIndicatorLayer)
            .Field("AddHexPosList", &S::AddHexPosList)
            .Field("generatedIndicatorParent", &S::generatedIndicatorParent)
            .Field("generatedHextileParent", &S::generatedHextileParent)
            .Field("generatedHextileListParent", &S::generatedHextileListParent)
            .Field("traySpin", &S::traySpin)
            .Field("currentTileList", &S::currentTileList, kFieldTransient)
            .Field("currentShowTile", &S::currentShowTile, kFieldTransient)
            .Field("currentTileTransform", &S::currentTileTransform, kFieldTransient)
            .Field("IsShowTile", &S::IsShowTile, kFieldTransient)
            .Field("tileRotation", &S::tileRotation, kFieldTransient)
            .Field("isRotating", &S::isRotating, kFieldTransient);
    }

private:
    void CreateIndicator(const glm::vec3& position);
    // Opens the game-over panel through the screen manager; without one, says so once.
    static void ShowGameOverPanel();
    // Puts a new tray tile at the entry point, under the tray, with its spin, and moves it to
    // worldTarget (where that point is now) in the tray's space; no move without a target.
    Engine::Tween EnterTray(Engine::GameObject* tile, std::optional<glm::vec3> worldTarget = std::nullopt);
    // Opens a slot in direction i of p unless a tile or slot stands there.
    void OpenSlotIfFree(const glm::vec3& p, int directionIndex);
    // Takes the first tray tile out and shrinks it away; refills or hides the slots after.
    void RetireFirstTrayTile();
    void Turn(float degrees);
    // Shows or hides every slot at once through the main camera's layers: no slot leaves the
    // draw batches or physics, so the cost does not grow with the board's edge.
    void ShowSlots(bool shown);
    static void SetSpinning(Engine::GameObject* trayTile, bool spinning);
    void FollowWithCamera(Engine::Transform* target);

    void HideSlotsForEmptyStack();

    CorvoStudio::Frame::_02_Manager::Subscriptions subscriptions_;
    bool slotsShown_ = true;
    // The slots are hidden because the stack ran out (not for an offer or a booster): tiles
    // paid later bring them back.
    bool slotsHiddenForEmptyStack_ = false;
};
