#pragma once
#include "engine/core/GameObject.h"
#include "engine/math/Guid.h"
#include "engine/reflect/TypeRegistry.h"
#include "src/CorvoStudio/Frame/01_Base/01_Singleton/SingletonMono.h"
#include "src/CorvoStudio/Frame/02_Manager/02_Event/Subscriptions.h"
#include "src/Scripts/HexTile.h"
#include "src/Scripts/LayerSet.h"
#include "src/Scripts/Manager/HexMapStrings.h"
#include "src/Scripts/Manager/KeptTilePositions.h"
#include "src/Scripts/PlayerData.h"
#include "src/Scripts/SO/HexClassificationConfigSo.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The board's registry: where each placed tile stands and how it is turned, the placed tiles of
// each category in this run, the stars of each placement, the boats and trains sent onto groups,
// and the board's saved texts (HexMapStrings).
class HexMapManager final : public CorvoStudio::Frame::_01_Base::SingletonMono<HexMapManager> {
public:
    static constexpr std::string_view kTypeName = "HexMapManager";
    static constexpr std::string_view kScorePanelName = "UI_GameConnectionScorePanel";
    // Tiles of a category within this distance of a placed tile make its group.
    static constexpr float kGroupRadius = 1.5f;

    using TilePositions = HexMapStrings::TilePositions;

    // Runtime state.
    int baseTiles = 0;
    int riverTiles = 0;
    int railWayTiles = 0;
    std::shared_ptr<PlayerData> playerData;

    // Editor data.
    LayerSet whatisHexTileLayer;
    int hexBaseNum = 0;
    int hexRiverNum = 0;
    int hexRailWayNum = 0;
    Engine::Ref<Engine::GameObject> boatPrefab;
    Engine::Ref<Engine::GameObject> trainPrefab;
    Engine::Ref<HexClassificationConfigSo> hexClassificationConfig;

    int TotalTiles() const { return baseTiles + riverTiles + railWayTiles; }
    int BaseTiles() const { return baseTiles; }
    int RiverTiles() const { return riverTiles; }
    int RailWayTiles() const { return railWayTiles; }

    // Before the first frame: empties the registry, fetches the player record, listens to the
    // star event and opens the star-count panel once its tutorial is done.
    void Start() override;
    // When destroyed: stops listening.
    void OnDestroy() override;

    // Add num to a count and raise its count event with the new count.
    void AddBaseTiles(int num);
    void AddRiverTiles(int num);
    void AddRailWayTiles(int num);

    // A node whose position or angles are not finite board values is refused, with an error.
    void AddToHexTilePosDict(const Engine::Guid& id, const Engine::Transform& node);
    // Takes out the first equal placement string; an entry left empty goes too.
    void RemoveHextileFromDict(const Engine::Guid& id, const Engine::Transform& node);
    void ClearHexTilePosDict() { HexTilePosDict.Clear(); }
    const TilePositions& GetHexTilePosDict() const { return HexTilePosDict.Positions(); }
    // Replaces the registry, unless dict is absent.
    void SetHexTilePosDict(std::optional<TilePositions> dict);

    static std::string TransFormToString(const Engine::Transform& node);
    // Null (with an error logged) for a malformed placement string.
    static std::optional<glm::vec3> ParseTransform(std::string_view transString, bool wantRot);

    // Joins the kept text of each design: no tile is encoded again. Offers its kept literal to the
    // record writer, so the record that takes the string does not escape it again either.
    std::string MapDataToJsonString() const;
    // Every entry that reads (HexMapStrings::MapFromJson). Each one that does not is logged as an
    // error and, when problems is given, added to it for the caller to act on.
    static TilePositions JsonStringToMapData(std::string_view jsonString, HexMapStrings::Problems* problems = nullptr);
    // Positions that are not finite board positions are left out, with an error.
    static std::string HexIndicatorToJsonString(const std::vector<glm::vec3>& hexIndicatorPos);
    // As JsonStringToMapData, for the indicator list.
    static std::vector<glm::vec3> JsonStringToHexIndicator(std::string_view jsonString,
                                                           HexMapStrings::Problems* problems = nullptr);

    // The group check of the tile's category, with that category's group size.
    void EvaluateConnectionStatus(HexTile* currentHexTile);
    // Counts the tiles of tileType around the tile; a river or railway group reaching maxCounter
    // exactly sends one boat or train.
    void TileConnectionOverLapCheck(HexTile* currentHexTile, TileType tileType, int maxCounter);

    // On "OnUI_TilePlacePanelClickWithConnectionNum": adds the stars and saves.
    void OnUI_TilePlacePanelClickWithConnectionNum(int num);

    static void Reflect(Engine::TypeBuilder<HexMapManager>& type) {
        using M = HexMapManager;
        using Engine::kFieldTransient;
        type.Field("baseTiles", &M::baseTiles, kFieldTransient)
            .Field("riverTiles", &M::riverTiles, kFieldTransient)
            .Field("railWayTiles", &M::railWayTiles, kFieldTransient)
            .Field("HexTilePosDict", &M::HexTilePosDict, kFieldTransient)
            .Field("whatisHexTileLayer", &M::whatisHexTileLayer)
            .Field("hexBaseNum", &M::hexBaseNum)
            .Field("hexRiverNum", &M::hexRiverNum)
            .Field("hexRailWayNum", &M::hexRailWayNum)
            .Field("boatPrefab", &M::boatPrefab)
            .Field("trainPrefab", &M::trainPrefab)
            .Field("hexClassificationConfig", &M::hexClassificationConfig);
    }

private:
    // Design id -> placement strings; changed only through the members above.
    KeptTilePositions HexTilePosDict;

    void SendVehicle(TileType tileType, HexTile* tile);
    // Opens the star count on layer02.
    void ShowScorePanel();
    void RaiseCount(std::string_view eventName, int count);
    CorvoStudio::Frame::_02_Manager::Subscriptions subscriptions_;
};
