/*
 * Records the tiles on the board and reacts to new ones. Placements are stored as text under their
 * design id, checked on the way in, and turned to and from JSON with the help of HexMapStrings and
 * KeptTilePositions. A separate path looks at a tile's surroundings: EvaluateConnectionStatus
 * picks the group size, TileConnectionOverLapCheck counts, and SendVehicle creates the boat or
 * train. Stars arrive by event and go into playerData, which Start has to fetch first, or they are
 * dropped.
 */
#include "src/Scripts/Manager/HexMapManager.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/JsonText.h"
#include "src/CorvoStudio/Frame/01_Base/Handler.h"
#include "src/CorvoStudio/Frame/02_Manager/02_Event/EventManager.h"
#include "src/Scripts/Entity/Boat.h"
#include "src/Scripts/Entity/Train.h"
#include "src/Scripts/GameLimits.h"
#include "src/Scripts/PlayerDataManager.h"
#include "src/Scripts/ProjectConst.h"
#include "src/Scripts/UI/UI_LogicalManager.h"

#include <algorithm>

using CorvoStudio::Frame::_01_Base::Bind;
using CorvoStudio::Frame::_02_Manager::EventManager;

void HexMapManager::Start() {
    ClearHexTilePosDict();
    if (PlayerDataManager* players = PlayerDataManager::Instance()) playerData = players->GetPlayerData();
    else Engine::Log::Warning("HexMapManager: no PlayerDataManager; stars are not counted");
    if (!subscriptions_.Listen(ProjectConst::OnUI_TilePlacePanelClickWithConnectionNum,
                               Bind<&HexMapManager::OnUI_TilePlacePanelClickWithConnectionNum>(this)))
        Engine::Log::Error("HexMapManager: no EventManager; stars are not counted");
    // The panel has two ways to open: here when the guide is already finished, otherwise in
    // OnUI_TilePlacePanelClickWithConnectionNum once the player has stars.
    if (playerData && playerData->gameConnectionScoreGuideFinish) ShowScorePanel();
}

// The handler is bound to this object, so a subscription left behind would call into a destroyed
// manager.
void HexMapManager::OnDestroy() { subscriptions_.Clear(); }

void HexMapManager::RaiseCount(std::string_view eventName, int count) {
    // The caller has already changed its count, so without an EventManager only the notice is
    // lost.
    if (EventManager* events = EventManager::Instance()) events->EventTrigger<int>(eventName, count);
}

void HexMapManager::AddBaseTiles(int num) {
    baseTiles += num;
    RaiseCount(ProjectConst::OnBaseTileNumChange, baseTiles);
}

void HexMapManager::AddRiverTiles(int num) {
    riverTiles += num;
    RaiseCount(ProjectConst::OnRiverTileNumChange, riverTiles);
}

void HexMapManager::AddRailWayTiles(int num) {
    railWayTiles += num;
    RaiseCount(ProjectConst::OnRailWayTileNumChange, railWayTiles);
}

void HexMapManager::AddToHexTilePosDict(const Engine::Guid& id, const Engine::Transform& node) {
    const std::string placement = TransFormToString(node);
    // Reads the finished text back and throws the value away, so a string the parser cannot read
    // never enters the registry by this route.
    if (!HexMapStrings::ParsePlacement(placement, false)) {
        Engine::Log::Error("HexMapManager: a tile at \"" + placement + "\" is off the board; it is not recorded");
        return;
    }
    HexTilePosDict.Add(id, placement);
}

void HexMapManager::RemoveHextileFromDict(const Engine::Guid& id, const Engine::Transform& node) {
    // The entry is found by its text, so the node must still stand and face as it did when it was
    // added. Once moved, it gives a different string and the old one stays recorded.
    HexTilePosDict.Remove(id, TransFormToString(node));
}

void HexMapManager::SetHexTilePosDict(std::optional<TilePositions> dict) {
    // An absent map changes nothing, while a present but empty one empties the registry.
    if (dict) HexTilePosDict.Replace(std::move(*dict));
}

std::string HexMapManager::TransFormToString(const Engine::Transform& node) {
    return HexMapStrings::PlacementString(node);
}

std::optional<glm::vec3> HexMapManager::ParseTransform(std::string_view transString, bool wantRot) {
    auto value = HexMapStrings::ParsePlacement(transString, wantRot);
    if (!value) Engine::Log::Error("HexMapManager: \"" + std::string(transString) + "\" is not a placement string");
    return value;
}

std::string HexMapManager::MapDataToJsonString() const {
    std::string json = HexTilePosDict.Json();
    Engine::OfferLiteral(json, HexTilePosDict.Literal());
    return json;
}

namespace {

// Logs each problem and hands the lines on to the caller when it asked for them.
void Report(std::string_view what, HexMapStrings::Problems& found, HexMapStrings::Problems* problems) {
    for (const std::string& problem : found) Engine::Log::Error("HexMapManager: " + std::string(what) + ": " + problem);
    // Appends instead of replacing, so one list can gather the problems of both the map and the
    // slots. The callers pass a fresh list as found each time, so earlier problems are not logged
    // again.
    if (problems) problems->insert(problems->end(), found.begin(), found.end());
}

} // namespace

HexMapManager::TilePositions HexMapManager::JsonStringToMapData(std::string_view jsonString,
                                                                HexMapStrings::Problems* problems) {
    HexMapStrings::Problems found;
    TilePositions positions = HexMapStrings::MapFromJson(jsonString, found);
    Report("the saved map", found, problems);
    return positions;
}

std::string HexMapManager::HexIndicatorToJsonString(const std::vector<glm::vec3>& hexIndicatorPos) {
    // This count serves only the error message; the whole list goes on to IndicatorsToJson, which
    // does the leaving out.
    const auto offBoard = std::count_if(hexIndicatorPos.begin(), hexIndicatorPos.end(),
                                        [](const glm::vec3& p) { return !HexMapStrings::IsBoardPosition(p); });
    if (offBoard > 0)
        Engine::Log::Error("HexMapManager: " + std::to_string(offBoard) + " slots are off the board; they are not saved");
    return HexMapStrings::IndicatorsToJson(hexIndicatorPos);
}

std::vector<glm::vec3> HexMapManager::JsonStringToHexIndicator(std::string_view jsonString,
                                                               HexMapStrings::Problems* problems) {
    HexMapStrings::Problems found;
    std::vector<glm::vec3> positions = HexMapStrings::IndicatorsFromJson(jsonString, found);
    Report("the saved slots", found, problems);
    return positions;
}

void HexMapManager::EvaluateConnectionStatus(HexTile* currentHexTile) {
    if (!currentHexTile) return;
    switch (currentHexTile->tileType) {
    case TileType::Hex_Base: TileConnectionOverLapCheck(currentHexTile, TileType::Hex_Base, hexBaseNum); break;
    case TileType::Hex_River: TileConnectionOverLapCheck(currentHexTile, TileType::Hex_River, hexRiverNum); break;
    case TileType::Hex_RailWay: TileConnectionOverLapCheck(currentHexTile, TileType::Hex_RailWay, hexRailWayNum); break;
    default: break;
    }
}

void HexMapManager::TileConnectionOverLapCheck(HexTile* currentHexTile, TileType tileType, int maxCounter) {
    // Tested again because this method is public and can be called without going through
    // EvaluateConnectionStatus.
    if (!currentHexTile) return;
    const glm::vec3 centre = currentHexTile->transform()->position();
    const auto found = Engine::Physics::OverlapSphere(centre, kGroupRadius, whatisHexTileLayer.mask);
    int counter = 0;
    bool sent = false;
    for (Engine::Collider* collider : found) {
        // Looked up on the collider's own object, so a collider on a child object without a
        // HexTile is skipped.
        const HexTile* tile = collider->gameObject()->GetComponent<HexTile>();
        if (!tile || tile->tileType != tileType) continue;
        // The sphere also touches the shapes of tiles a ring further out; only centres count.
        if (glm::distance(tile->transform()->position(), centre) > kGroupRadius) continue;
        ++counter;
        // The test sits inside the count, so a group larger than maxCounter also passes through
        // it: with maxCounter 3 and five tiles, the vehicle leaves at the third and the last two
        // add nothing. Two tiles send none, and neither does a maxCounter of 0, since counter is
        // at least 1 here. Each call counts afresh, so another tile checked in a group already
        // that large sends another vehicle.
        if (tileType != TileType::Hex_Base && counter == maxCounter && !sent) {
            sent = true;
            SendVehicle(tileType, currentHexTile);
        }
    }
}

void HexMapManager::SendVehicle(TileType tileType, HexTile* tile) {
    // Any type other than Hex_RailWay is treated as a boat; the caller's test keeps Hex_Base out.
    const bool isTrain = tileType == TileType::Hex_RailWay;
    const Engine::GameObject* prefab = isTrain ? trainPrefab.Get() : boatPrefab.Get();
    if (!prefab) {
        Engine::Log::Warning(std::string("HexMapManager: no ") + (isTrain ? "train" : "boat") + " template; none is sent");
        return;
    }
    // Vehicles stand at the top of the scene, outside the board's parents.
    Engine::GameObject* vehicle = Engine::Instantiate(prefab);
    // Only the component that fits the type is looked up, so a boat template set as trainPrefab
    // ends in the error branch instead of sailing off as a boat.
    Train* train = isTrain ? vehicle->GetComponent<Train>() : nullptr;
    Boat* boat = isTrain ? nullptr : vehicle->GetComponent<Boat>();
    if (train) train->Init(tile);
    else if (boat) boat->Init(tile);
    else {
        Engine::Log::Error(std::string("HexMapManager: the ") + (isTrain ? "train template has no Train" : "boat template has no Boat"));
        // The copy already exists in the scene, so it is removed rather than left standing without
        // Init.
        Engine::Object::Destroy(vehicle);
    }
}

void HexMapManager::OnUI_TilePlacePanelClickWithConnectionNum(int num) {
    if (!playerData) return;
    // The total changes before the save and the event. The event carries no number, so listeners
    // have to read the count themselves and must find the new one.
    playerData->starNum = GameLimits::AddClamped(playerData->starNum, num, GameLimits::kMaxStarNum);
    if (PlayerDataManager* players = PlayerDataManager::Instance()) players->SavePlayerData(playerData, false);
    if (EventManager* events = EventManager::Instance()) events->EventTrigger(ProjectConst::OnPlayerStarNumUpdate);
    // Until the guide is finished this asks for the panel on every placement that leaves the
    // player with stars, and relies on ShowScorePanel being harmless when repeated.
    if (playerData->starNum > 0 && !playerData->gameConnectionScoreGuideFinish) ShowScorePanel();
}

void HexMapManager::ShowScorePanel() {
    UI_LogicalManager* screens = UI_LogicalManager::Instance();
    // A missing screen manager costs only the display: after a placement the stars are already in
    // the record.
    if (!screens) {
        Engine::Log::Warning("HexMapManager: no UI_LogicalManager; the star count is not shown");
        return;
    }
    // The panel manager keeps one instance: a shown panel stays as it is.
    screens->ShowScreen(screens->UI_GameConnectionScorePanel, kScorePanelName, UI_LogicalManager::Layer::layer02);
}
