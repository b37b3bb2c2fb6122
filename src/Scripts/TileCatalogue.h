#pragma once
#include "engine/reflect/Json.h"
#include "src/Scripts/SO/HexClassificationConfigSo.h"

#include <memory>
#include <string>
#include <string_view>

// The tile catalogue: every tile design with its HexId, category and six side terrains. A folder
// holding a "Catalogue.json" loads as a HexClassificationConfigSo asset named by the folder
// ({"asset": "tiles"}): one template per design, made from the catalogue's base tile prefab in
// the template store, listed by category and by side terrain.
//
//   {"tileTemplate": "prefabs/board/Tile",
//    "wayPoints": {"spacingUnits": 0.1, "radius": 0.03, "edgeDistance": 0.5, "turnStart": 0.3},
//    "tiles": [{"name": "Village", "HexId": "...", "category": "Base",
//               "sides": ["House", "Tree", "Land", "Land", "Farm", "House"]}, ...]}
//
// Side i of a design is the base prefab's child "Side<i>", in direction 60 i + 30 degrees. River
// and railway designs get a "RiverWay" or "TrainWay" child holding waypoint branches laid out by
// WayPointLayout, at the height of the water or track, and a RiverWay or TrainWay component.
namespace TileCatalogue {

inline constexpr std::string_view kLoaderSuffix = "/Catalogue.json";

// The templates and their lists; null with error set (and nothing left behind) when the
// catalogue is malformed or a design does not make sense as a landscape piece.
std::unique_ptr<HexClassificationConfigSo> Build(const Engine::Json& catalogue, std::string& error);

// Lets the asset database load catalogues; call once at start, after the types are registered.
void RegisterLoader();

} // namespace TileCatalogue
