#pragma once
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeRegistry.h"
#include "src/CorvoStudio/Frame/01_Base/01_Singleton/SingletonMono.h"
#include "src/CorvoStudio/Frame/02_Manager/02_Event/Subscriptions.h"
#include "src/Scripts/HexTile.h"
#include "src/Scripts/LayerSet.h"
#include "src/Scripts/PlayerData.h"
#include "src/Scripts/UIArgs.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

// Placement input and connection detection: owns the tile stack count (kept equal to the
// player record's), turns horizontal drags into turn requests, marks and records the sides of
// the tile on offer that meet a neighbour's side of the same terrain, looks up placed tiles by
// position and spawns clouds.
class HexController final : public CorvoStudio::Frame::_01_Base::SingletonMono<HexController> {
public:
    static constexpr std::string_view kTypeName = "HexController";
    // The stack count is read this long after creation.
    static constexpr float kStartupReadDelaySeconds = 1.0f;
    // Side matches run this long after a check, once moved and turned shapes are in place.
    static constexpr float kSideMatchDelaySeconds = 0.1f;
    // Reach of the neighbour reset around a tile that is taken back.
    static constexpr float kOppSideResetRadius = 0.95f;
    static constexpr float kCloudHeight = 5.0f;
    static constexpr float kCloudGrowSeconds = 5.0f;

    // Positions compared component by component, exactly.
    struct ExactPositionLess {
        bool operator()(const glm::vec3& a, const glm::vec3& b) const {
            if (a.x != b.x) return a.x < b.x;
            if (a.y != b.y) return a.y < b.y;
            return a.z < b.z;
        }
    };

    // Runtime state.
    bool startDrag = false;
    glm::vec3 clickPos{0.0f};
    std::vector<Engine::Ref<Engine::Collider>> selfCheckCols;
    std::vector<Engine::Ref<Engine::GameObject>> connectionIndicatorList;
    std::map<glm::vec3, Engine::Ref<HexTile>, ExactPositionLess> SpawnedTileDict;
    int currentNum = 0;
    int currentConnectionSideNum = 0;
    std::shared_ptr<PlayerData> playerData;

    // Editor data.
    int initialTileNum = 0;
    LayerSet whatIsTileSideLayer;
    int dragBottomNum = 0;
    float selfRadius = 0.0f;
    float oppRadius = 0.0f;
    Engine::Ref<Engine::GameObject> tileConnectionIndicator;
    float cloudGenerateRate = 0.0f;
    std::vector<Engine::Ref<Engine::GameObject>> cloudPrefabs;

    int CurrentNum() const { return currentNum; }
    int InitialTileNum() const { return initialTileNum; }
    int CurrentConnectionSideNum() const { return currentConnectionSideNum; }

    // When created: publishes itself and schedules the read of the stack count.
    void Awake() override;
    // Before the first frame: listens to the confirm, cancel and turn events.
    void Start() override;
    // Every frame: drag detection.
    void Update() override;
    // When destroyed: stops listening.
    void OnDestroy() override;

    // The start-up read: the stack count from the player record, announced with its whole value.
    void test();
    // Changes the stack count and saves it; the caller raises "OnUI_TileSpawnListNumChange".
    void ChangeTileNum(int num);

    // Finds the sides near the tile now and matches each 0.1 seconds later.
    void CheckTileConnection(HexTile* currentTile);

    void AddTileToSpawnedTileDict(HexTile* hexTile);
    void RemoveTileFromSpawnedTileDict(const glm::vec3& position);
    HexTile* GetTileFromSpawnedTileDict(const glm::vec3& position) const;
    void ClearSpawnedTileDict() { SpawnedTileDict.clear(); }

    // Disconnects every side within reach of the position (the neighbours of a tile taken back).
    void ResetCurrentTileOppSideConnectionStatus(const glm::vec3& position);
    void ResetCurrentTileConnectionStatus(HexTile* currentHexTile);
    // A random cloud template, 5 units above the parent, growing to full size over 5 seconds.
    void SpawnCloud(Engine::Transform* parent);

    // On "OnUI_TilePlacePanelClick": the offer was confirmed; its connections stay. A turn
    // still running is finished and so is the check waiting on it, so that the connections
    // and the count are those of the tile as it stands at the slot in its final turn.
    void OnUI_TilePlacePanelClick(const UIArgs& args);
    // On "OnUI_TilePlacePanelClickClose": the offer was cancelled.
    void OnUI_TilePlacePanelClickClose();
    // On "OnTileRotationStart": a turn begins.
    void OnTileRotationStart();

    static void Reflect(Engine::TypeBuilder<HexController>& type) {
        using C = HexController;
        using Engine::kFieldTransient;
        type.Field("startDrag", &C::startDrag, kFieldTransient)
            .Field("clickPos", &C::clickPos, kFieldTransient)
            .Field("connectionIndicatorList", &C::connectionIndicatorList, kFieldTransient)
            .Field("currentNum", &C::currentNum, kFieldTransient)
            .Field("initialTileNum", &C::initialTileNum)
            .Field("whatIsTileSideLayer", &C::whatIsTileSideLayer)
            .Field("dragBottomNum", &C::dragBottomNum)
            .Field("selfRadius", &C::selfRadius)
            .Field("oppRadius", &C::oppRadius)
            .Field("tileConnectionIndicator", &C::tileConnectionIndicator)
            .Field("cloudGenerateRate", &C::cloudGenerateRate)
            .Field("cloudPrefabs", &C::cloudPrefabs)
            .Field("currentConnectionSideNum", &C::currentConnectionSideNum, kFieldTransient);
    }

private:
    // A side of a check whose match waits for the moved and turned shapes to settle.
    struct PendingSideMatch {
        uint64_t id = 0;
        Engine::Ref<Engine::GameObject> side;
        Engine::Ref<HexTile> owner;
        Engine::Ref<HexTile> currentTile;
        bool isLastOfCheck = false;
    };

    // Runs the waiting match id, if it still waits.
    void RunPendingSideMatch(uint64_t id);
    // Runs every waiting match now, in the order they were found.
    void FinishPendingSideMatches();
    void RunSideMatch(const PendingSideMatch& match);
    void AddMarker(Engine::GameObject* side);
    // Resets the sides that carry markers, and drops side matches still waiting.
    void ClearConnections();
    void RemoveMarkers();

    CorvoStudio::Frame::_02_Manager::Subscriptions subscriptions_;
    std::vector<PendingSideMatch> pendingSideMatches_;
    uint64_t nextSideMatchId_ = 0;
};
