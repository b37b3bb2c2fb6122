/*
 * Turns a JSON catalogue into tile templates in two passes. Build first reads the waypoint
 * settings and checks the designs through ReadDesign, so a malformed entry is refused before any
 * template exists. It then loads the base tile prefab; for each design MakeTemplate clones it,
 * fills in the sides and adds the waypoints, and List files the result in the config. Failures
 * travel up as an empty result plus the shared error string, and Build destroys the templates
 * already made. RegisterLoader wraps Build for the asset database.
 */
#include "src/Scripts/TileCatalogue.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/physics/SphereCollider.h"
#include "engine/reflect/Instantiate.h"
#include "src/Scripts/Look/AttachLook.h"
#include "src/Scripts/BoardLayers.h"
#include "src/Scripts/HexTile.h"
#include "src/Scripts/Look/HexGeometry.h"
#include "src/Scripts/RiverWay.h"
#include "src/Scripts/TrainWay.h"
#include "src/Scripts/WayPointLayout.h"

#include <array>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

namespace TileCatalogue {
namespace {

constexpr int kSideCount = 6;

// How waypoints are laid out, and the size of their colliders.
struct WayPointShape {
    WayPointLayout::Shape path;
    float radius = 0.03f;
};

std::optional<SideType> SideTypeNamed(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, SideType>, 6> kNames{{{"House", SideType::House},
                                                                                  {"Tree", SideType::Tree},
                                                                                  {"Land", SideType::Land},
                                                                                  {"River", SideType::River},
                                                                                  {"Railway", SideType::Railway},
                                                                                  {"Farm", SideType::Farm}}};
    for (const auto& [text, type] : kNames)
        if (text == name) return type;
    return std::nullopt;
}

// The category is spelt "RailWay" while the side terrain is "Railway"; swapping the two spellings
// makes the design fail.
std::optional<TileType> TileTypeNamed(std::string_view name) {
    if (name == "Base") return TileType::Hex_Base;
    if (name == "River") return TileType::Hex_River;
    if (name == "RailWay") return TileType::Hex_RailWay;
    return std::nullopt;
}

// One design, checked: a river (railway) tile has two sides of water (track), or three for a
// fork, and no track (water); a base tile has neither.
struct Design {
    std::string name;
    Engine::Guid id;
    TileType category = TileType::Hex_Base;
    std::array<SideType, kSideCount> sides{};
};

// Checks one entry step by step and stops at the first fault, with error saying which. The name is
// read first because the later messages quote it.
std::optional<Design> ReadDesign(const Engine::Json& entry, std::string& error) {
    Design design;
    if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) {
        error = "a design needs a \"name\"";
        return std::nullopt;
    }
    design.name = entry["name"].get<std::string>();
    auto fail = [&](const std::string& why) -> std::optional<Design> {
        error = "design \"" + design.name + "\": " + why;
        return std::nullopt;
    };
    // A missing id, one that is not a string and one that does not parse all end as nullopt, so
    // one test below covers them.
    auto id = entry.contains("HexId") && entry["HexId"].is_string() ? Engine::Guid::Parse(entry["HexId"].get<std::string>())
                                                                     : std::nullopt;
    if (!id || id->IsEmpty()) return fail("\"HexId\" must be a GUID other than all zeros");
    design.id = *id;
    auto category = entry.contains("category") && entry["category"].is_string()
                        ? TileTypeNamed(entry["category"].get<std::string>())
                        : std::nullopt;
    if (!category) return fail("\"category\" must be Base, River or RailWay");
    design.category = *category;
    const Engine::Json* sides = entry.contains("sides") ? &entry["sides"] : nullptr;
    if (!sides || !sides->is_array() || sides->size() != kSideCount) return fail("\"sides\" must list six terrains");
    int rivers = 0, railways = 0;
    for (int i = 0; i < kSideCount; ++i) {
        auto side = (*sides)[i].is_string() ? SideTypeNamed((*sides)[i].get<std::string>()) : std::nullopt;
        if (!side) return fail("side " + std::to_string(i) + " is not House, Tree, Land, River, Railway or Farm");
        design.sides[i] = *side;
        rivers += *side == SideType::River;
        railways += *side == SideType::Railway;
    }
    // A River entry with the sides River, Land, Land, River, Land, Land counts 2 rivers and 0
    // railways and passes; listed as Base, the same sides fail the last check. AddWays builds on
    // this: a river or railway design reaches it with two or three carried sides.
    const bool isRiver = design.category == TileType::Hex_River, isRailway = design.category == TileType::Hex_RailWay;
    if (isRiver && (rivers < 2 || rivers > 3 || railways > 0))
        return fail("a river tile needs two or three River sides and no Railway side");
    if (isRailway && (railways < 2 || railways > 3 || rivers > 0))
        return fail("a railway tile needs two or three Railway sides and no River side");
    if (!isRiver && !isRailway && (rivers > 0 || railways > 0)) return fail("a base tile has no River or Railway side");
    return design;
}

// The position is relative to the branch, whose parent sits at the height of the water or track;
// the collider is centred on the point itself.
Engine::GameObject* AddWayPoint(Engine::Transform* branch, const glm::vec3& position, int index, int layer,
                                float radius) {
    Engine::GameObject* point = Engine::GameObject::Create("Point" + std::to_string(index), branch);
    point->SetLayer(layer);
    point->transform()->SetLocalPosition(position);
    point->AddComponent<Engine::SphereCollider>(glm::vec3(0.0f), radius);
    return point;
}

// The waypoint branches of a river or railway design, at the height of its water or track, and
// the RiverWay or TrainWay component that names them.
void AddWays(Engine::GameObject* root, const Design& design, const WayPointShape& shape) {
    const bool isRiver = design.category == TileType::Hex_River;
    const SideType carried = isRiver ? SideType::River : SideType::Railway;
    std::vector<int> carriedSides;
    for (int i = 0; i < kSideCount; ++i)
        if (design.sides[i] == carried) carriedSides.push_back(i);
    Engine::Transform* way = Engine::GameObject::Create(isRiver ? "RiverWay" : "TrainWay", root->transform())->transform();
    way->SetLocalPosition({0.0f, isRiver ? Look::kWaterSurfaceY : Look::kTrackBedY, 0.0f});
    const int layer = isRiver ? BoardLayers::kRiverWayPoint : BoardLayers::kTrainWayPoint;
    std::vector<RiverWayJunction> junctions;
    for (const WayPointLayout::Branch& path : WayPointLayout::Branches(carriedSides, shape.path)) {
        Engine::Transform* branch =
            Engine::GameObject::Create("Branch" + std::to_string(junctions.size()), way)->transform();
        // This reference holds only until the next emplace_back, which may move the elements, so
        // it is fetched anew for each branch.
        RiverWayJunction& junction = junctions.emplace_back();
        for (size_t i = 0; i < path.points.size(); ++i)
            junction.PathObjList.emplace_back(AddWayPoint(branch, path.points[i], static_cast<int>(i), layer, shape.radius));
        // The junction is one of the waypoints just created, picked by the index the layout gives,
        // which must therefore lie inside path.points.
        junction.JuctionPoint = junction.PathObjList[static_cast<size_t>(path.junctionIndex)];
    }
    // A river keeps all its branches; a railway tile keeps only the first point of the first
    // branch, though the waypoint objects of the others exist too. front() needs at least one
    // branch with at least one point.
    if (isRiver) root->AddComponent<RiverWay>()->RiverWayJunctions = std::move(junctions);
    else root->AddComponent<TrainWay>()->startPoint = junctions.front().PathObjList.front();
}

// A template for the design from the base tile; null with error set when the base lacks a part.
Engine::GameObject* MakeTemplate(const Engine::GameObject* baseTile, const Design& design, const WayPointShape& shape,
                                 std::string& error) {
    // The clone belongs to this function until it is returned: both failures below destroy it at
    // once, so the caller cleans up only the earlier templates.
    Engine::GameObject* root = Engine::CloneIntoTemplateStore(baseTile);
    root->SetName(design.name);
    auto* tile = root->GetComponent<HexTile>();
    if (!tile) {
        error = "the base tile has no HexTile";
        Engine::Object::DestroyImmediate(root);
        return nullptr;
    }
    tile->HexId = design.id;
    tile->tileType = design.category;
    // The clone may bring entries from the base tile; they go first so that entry i describes side
    // i.
    tile->tileDataBag.clear();
    for (int i = 0; i < kSideCount; ++i) {
        Engine::Transform* side = root->transform()->Find("Side" + std::to_string(i));
        if (!side) {
            error = "the base tile has no child Side" + std::to_string(i);
            Engine::Object::DestroyImmediate(root);
            return nullptr;
        }
        TileData data;
        data.sideType = design.sides[i];
        tile->tileDataBag.push_back({side->gameObject(), data});
    }
    if (design.category != TileType::Hex_Base) AddWays(root, design, shape);
    AttachTileLook(root, design.sides, design.category);
    return root;
}

// Files the template under exactly one category, but under each terrain that has a list, once
// however many sides show it. A Base design with House, Tree, Land, Land, Farm, House goes into
// HexBaseList and the house, tree and farm lists; Land has no list.
void List(HexClassificationConfigSo& config, Engine::GameObject* root, const Design& design) {
    switch (design.category) {
    case TileType::Hex_River: config.HexRiverList.emplace_back(root); break;
    case TileType::Hex_RailWay: config.HexRailWayList.emplace_back(root); break;
    default: config.HexBaseList.emplace_back(root); break;
    }
    auto has = [&](SideType type) { return std::find(design.sides.begin(), design.sides.end(), type) != design.sides.end(); };
    if (has(SideType::House)) config.HexSideHouseList.emplace_back(root);
    if (has(SideType::River)) config.HexSideRiverList.emplace_back(root);
    if (has(SideType::Railway)) config.HexSideRailWayList.emplace_back(root);
    if (has(SideType::Tree)) config.HexSideTreeList.emplace_back(root);
    if (has(SideType::Farm)) config.HexSideFarmList.emplace_back(root);
    // MakeTemplate returns a root only if it has a HexTile, so this reference is set. Build walks
    // this list to undo a failed run, so a template missing from it would be left behind.
    config.allHexPrefabList.emplace_back(root->GetComponent<HexTile>());
}

// A missing block or key keeps the default. Values are written straight into shape, so after a
// failure it may be half updated; Build gives up then.
bool ReadWayPointShape(const Engine::Json& catalogue, WayPointShape& shape, std::string& error) {
    if (!catalogue.contains("wayPoints")) return true;
    const Engine::Json& json = catalogue["wayPoints"];
    for (auto [name, value] : {std::pair{"spacingUnits", &shape.path.spacingUnits}, std::pair{"radius", &shape.radius},
                               std::pair{"edgeDistance", &shape.path.edgeDistance},
                               std::pair{"turnStart", &shape.path.turnStart}}) {
        if (!json.contains(name)) continue;
        // The type test comes first because get<float> throws on a value such as a string; zero is
        // refused as well as negative numbers.
        if (!json[name].is_number() || !std::isfinite(json[name].get<float>()) || json[name].get<float>() <= 0.0f) {
            error = std::string("\"wayPoints\".\"") + name + "\" must be a positive number";
            return false;
        }
        *value = json[name].get<float>();
    }
    // Compared after the loop, so a given value is also checked against a default. A turnStart of
    // 0.3 with an edgeDistance of 0.5 passes; 0.5 with 0.5 is refused.
    if (shape.path.turnStart >= shape.path.edgeDistance) {
        error = "\"wayPoints\".\"turnStart\" must be less than \"edgeDistance\"";
        return false;
    }
    return true;
}

} // namespace

std::unique_ptr<HexClassificationConfigSo> Build(const Engine::Json& catalogue, std::string& error) {
    if (!catalogue.is_object() || !catalogue.contains("tiles") || !catalogue["tiles"].is_array()) {
        error = "a catalogue is an object with a \"tiles\" array";
        return nullptr;
    }
    if (!catalogue.contains("tileTemplate") || !catalogue["tileTemplate"].is_string()) {
        error = "a catalogue names its base tile prefab in \"tileTemplate\"";
        return nullptr;
    }
    WayPointShape shape;
    if (!ReadWayPointShape(catalogue, shape, error)) return nullptr;

    std::vector<Design> designs;
    std::set<Engine::Guid> ids;
    for (const Engine::Json& entry : catalogue["tiles"]) {
        auto design = ReadDesign(entry, error);
        if (!design) return nullptr;
        // insert reports false for an id already present. BoardStore finds a stored tile's
        // template by HexId and takes the first match, so a second design with the same id could
        // not be restored.
        if (!ids.insert(design->id).second) {
            error = "design \"" + design->name + "\" repeats the HexId " + design->id.ToString();
            return nullptr;
        }
        designs.push_back(std::move(*design));
    }
    const std::string basePath = catalogue["tileTemplate"].get<std::string>();
    const Engine::GameObject* baseTile = Engine::AssetDatabase::LoadPrefab(basePath);
    if (!baseTile) {
        error = "no base tile prefab \"" + basePath + "\"";
        return nullptr;
    }

    auto config = std::make_unique<HexClassificationConfigSo>();
    for (const Design& design : designs) {
        Engine::GameObject* root = MakeTemplate(baseTile, design, shape, error);
        if (!root) {
            // MakeTemplate has already destroyed the failed clone; this removes those of the
            // earlier designs. If the third design fails, the first two are destroyed here.
            for (const auto& made : config->allHexPrefabList)
                if (made) Engine::Object::DestroyImmediate(made->gameObject());
            return nullptr;
        }
        List(*config, root, design);
    }
    return config;
}

void RegisterLoader() {
    Engine::AssetDatabase::RegisterLoader(
        std::string(kLoaderSuffix),
        [](const std::filesystem::path& file, std::string& error) -> std::unique_ptr<Engine::Asset> {
            std::ifstream in(file, std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            // The false switches off exceptions: a syntax error gives a discarded value instead of
            // throwing out of the loader.
            const Engine::Json catalogue = Engine::Json::parse(text.str(), nullptr, false);
            if (!in || catalogue.is_discarded()) {
                error = file.string() + " is not readable JSON";
                return nullptr;
            }
            auto config = Build(catalogue, error);
            if (!config) error = file.string() + ": " + error;
            return config;
        });
}

} // namespace TileCatalogue
