// Renders one of every tile design in a grid, seen from the game's camera angle, and writes
// docs/screenshots/tiles.png (540x960) and docs/screenshots/tiles-1080x1920.png; then a patch
// of board from the game's own camera place, with a boat, a train, slots, markers and clouds,
// as scenery.png and scenery-1080x1920.png, and closer up as closeup.png; and boats and trains
// under way on real tile templates in vehicles/ (see VehicleScenes.h).
//
//   make_screenshots [--catalogue FILE] [--out-dir DIR]
//
// The designs come from the tile catalogue (assets/tiles/Catalogue.json by default); without
// one, a sample of designs covering every terrain and channel shape is drawn.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/reflect/Json.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Renderer.h"
#include "tools/make_screenshots/Stage.h"
#include "tools/make_screenshots/VehicleScenes.h"
#include "src/Scripts/Look/AttachLook.h"
#include "src/Scripts/Look/HexGeometry.h"
#include "src/Scripts/Look/LookLighting.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using Screenshots::FrameBoard;
using Screenshots::PlaceLookingAt;
using Screenshots::Stage;

struct Design {
    std::array<SideType, 6> sides;
    TileType type;
    auto operator<=>(const Design&) const = default;
};

std::optional<SideType> ParseSide(const std::string& name) {
    constexpr std::array<std::pair<const char*, SideType>, 6> kNames{{{"House", SideType::House},
                                                                      {"Tree", SideType::Tree},
                                                                      {"Land", SideType::Land},
                                                                      {"River", SideType::River},
                                                                      {"Railway", SideType::Railway},
                                                                      {"Farm", SideType::Farm}}};
    for (const auto& [text, side] : kNames)
        if (name == text) return side;
    return std::nullopt;
}

TileType ParseCategory(const std::string& name) {
    if (name == "River") return TileType::Hex_River;
    if (name == "RailWay" || name == "Railway") return TileType::Hex_RailWay;
    return TileType::Hex_Base;
}

// Distinct designs of a catalogue, in catalogue order; empty when it cannot be read.
std::vector<Design> LoadCatalogue(const std::filesystem::path& path) {
    std::ifstream file(path);
    if (!file) return {};
    const Engine::Json json = Engine::Json::parse(file, nullptr, false);
    if (json.is_discarded() || !json.contains("tiles") || !json["tiles"].is_array()) {
        Engine::Log::Error("make_screenshots: " + path.string() + " is not a tile catalogue");
        return {};
    }
    std::vector<Design> designs;
    std::set<Design> seen;
    for (const Engine::Json& tile : json["tiles"]) {
        const Engine::Json sides = tile.value("sides", Engine::Json::array());
        Design design{{}, ParseCategory(tile.value("category", std::string("Base")))};
        bool valid = sides.is_array() && sides.size() == 6;
        for (size_t i = 0; valid && i < 6; ++i) {
            const auto side = sides[i].is_string() ? ParseSide(sides[i].get<std::string>()) : std::nullopt;
            valid = side.has_value();
            if (valid) design.sides[i] = *side;
        }
        if (!valid) {
            Engine::Log::Warning("make_screenshots: skipping a catalogue entry without six known sides: " +
                                 tile.dump());
            continue;
        }
        if (seen.insert(design).second) designs.push_back(design);
    }
    return designs;
}

std::vector<Design> SampleDesigns() {
    using S = SideType;
    using T = TileType;
    return {
        {{S::House, S::House, S::House, S::House, S::House, S::House}, T::Hex_Base},
        {{S::Tree, S::Tree, S::Tree, S::Tree, S::Tree, S::Tree}, T::Hex_Base},
        {{S::Land, S::Land, S::Land, S::Land, S::Land, S::Land}, T::Hex_Base},
        {{S::Farm, S::Farm, S::Farm, S::Farm, S::Farm, S::Farm}, T::Hex_Base},
        {{S::House, S::Tree, S::Land, S::Land, S::Farm, S::House}, T::Hex_Base},
        {{S::Tree, S::Tree, S::Farm, S::Farm, S::Land, S::House}, T::Hex_Base},
        {{S::River, S::Land, S::Land, S::River, S::Tree, S::Tree}, T::Hex_River},
        {{S::River, S::House, S::River, S::Farm, S::Land, S::Land}, T::Hex_River},
        {{S::River, S::Tree, S::River, S::Land, S::River, S::Farm}, T::Hex_River},
        {{S::Railway, S::Farm, S::Land, S::Railway, S::House, S::Land}, T::Hex_RailWay},
        {{S::Railway, S::Railway, S::Tree, S::Tree, S::Land, S::Farm}, T::Hex_RailWay},
        {{S::Railway, S::House, S::House, S::Railway, S::Tree, S::Railway}, T::Hex_RailWay},
    };
}

// Row r, column c of a hex grid whose rows run along x; odd rows shift half a tile.
glm::vec3 GridPosition(int index, int columns) {
    const int row = index / columns, column = index % columns;
    const float x = static_cast<float>(column) + (row % 2 == 1 ? 0.5f : 0.0f);
    return {x, 0.0f, -static_cast<float>(row) * 0.8660254f};
}

Engine::GameObject* AddTile(const Design& design, const glm::vec3& position) {
    Engine::GameObject* tile = Engine::GameObject::Create("Tile");
    tile->transform()->SetPosition(position);
    AttachTileLook(tile, design.sides, design.type);
    return tile;
}

// The grid's column count that shows the tiles largest.
int BestColumnCount(const std::vector<Design>& designs, Engine::Camera& camera, glm::ivec2 size) {
    int best = 1;
    float bestDistance = 1e9f;
    for (int columns = 2; columns <= 9; ++columns) {
        std::vector<glm::vec3> centers;
        for (size_t i = 0; i < designs.size(); ++i)
            centers.push_back(GridPosition(static_cast<int>(i), columns));
        FrameBoard(camera, centers, size);
        const glm::vec3 middle = (centers.front() + centers.back()) * 0.5f;
        const float distance = glm::length(camera.transform()->position() - middle);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = columns;
        }
    }
    return best;
}

bool RenderCatalogue(const std::vector<Design>& designs, glm::ivec2 size, const std::filesystem::path& out) {
    Stage stage(size);
    const int columns = BestColumnCount(designs, stage.camera(), size);
    std::vector<glm::vec3> centers;
    for (size_t i = 0; i < designs.size(); ++i) {
        centers.push_back(GridPosition(static_cast<int>(i), columns));
        AddTile(designs[i], centers.back());
    }
    FrameBoard(stage.camera(), centers, size);
    return stage.Save(out);
}

// Centre of the neighbour of position in the direction of side.
glm::vec3 Step(const glm::vec3& position, int side, int count = 1) {
    return position + Look::SideDirection(side) * static_cast<float>(count);
}

Engine::GameObject* AddDressed(const char* name, const glm::vec3& position, float yawDegrees) {
    Engine::GameObject* object = Engine::GameObject::Create(name);
    object->transform()->SetPosition(position);
    object->transform()->SetRotation(glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0.0f, 1.0f, 0.0f)));
    return object;
}

// A patch of board as the player sees it: a river along side 0's direction, a railway that
// bends round beside it, farmland and villages from the catalogue's base designs around them.
// cameraScale below 1 moves the camera closer along the same line of sight.
bool RenderScenery(const std::vector<Design>& designs, glm::ivec2 size, float cameraScale,
                   const std::filesystem::path& out) {
    using S = SideType;
    Stage stage(size);
    PlaceLookingAt(stage.camera().gameObject(), Look::kCameraOffset * cameraScale, glm::vec3(0.0f));
    std::vector<Design> bases;
    for (const Design& design : designs)
        if (design.type == TileType::Hex_Base) bases.push_back(design);
    if (bases.empty())
        bases.push_back({{S::Land, S::Land, S::Land, S::Land, S::Land, S::Land}, TileType::Hex_Base});

    std::set<std::pair<int, int>> taken;
    auto key = [](const glm::vec3& p) {
        return std::pair{int(std::lround(p.x * 2.0f)), int(std::lround(p.z * 4.0f))};
    };
    auto place = [&](const Design& design, const glm::vec3& position) {
        if (taken.insert(key(position)).second) AddTile(design, position);
    };
    const glm::vec3 origin(0.0f);
    for (int k = -3; k <= 3; ++k)
        place({{S::River, S::Tree, S::Land, S::River, S::Farm, S::House}, TileType::Hex_River},
              Step(origin, 0, k));
    const glm::vec3 bend = Step(origin, 1);
    place({{S::Land, S::Railway, S::Farm, S::Railway, S::Land, S::Tree}, TileType::Hex_RailWay}, bend);
    place({{S::House, S::Railway, S::Land, S::Land, S::Railway, S::Farm}, TileType::Hex_RailWay},
          Step(bend, 1));
    for (int k = 1; k <= 3; ++k)
        place({{S::Railway, S::Land, S::House, S::Railway, S::Land, S::Farm}, TileType::Hex_RailWay},
              Step(bend, 3, k));
    // Everything within three steps of the centre that is still free gets a base design.
    size_t next = 0;
    for (int a = -3; a <= 3; ++a)
        for (int b = -3; b <= 3; ++b) {
            if (std::abs(a + b) > 3) continue;
            const glm::vec3 position = Step(origin, 1, a) + Step(origin, 0, b);
            if (position.z > 3.2f || position.z < -3.2f) continue;
            place(bases[next++ % bases.size()], position);
        }
    // Free cells just beyond the edge take slots.
    for (const glm::vec3& slot :
         {Step(Step(origin, 2, 4), 1), Step(origin, 2, 4), Step(Step(origin, 3, 4), 1)})
        AttachSlotLook(AddDressed("Slot", slot, 0.0f));
    // Two matched sides of the centre tile show markers at their edges.
    for (int side : {2, 5})
        AttachMarkerLook(AddDressed(
            "Marker", Look::SideDirection(side) * 0.42f + glm::vec3(0.0f, Look::kGroundY, 0.0f), 0.0f));
    AttachBoatLook(
        AddDressed("Boat", Step(origin, 0, -1) + glm::vec3(0.0f, Look::kWaterSurfaceY, 0.0f), 30.0f));
    AttachTrainLook(AddDressed("Train", Step(bend, 3, 2) + glm::vec3(0.0f, Look::kRailTopY, 0.0f), 30.0f));
    AttachCloudLook(AddDressed("Cloud", {-1.4f, 5.0f, 2.2f}, 10.0f), 0);
    AttachCloudLook(AddDressed("Cloud", {1.9f, 5.0f, -0.8f}, -20.0f), 2);
    return stage.Save(out);
}

} // namespace

int main(int argc, char** argv) {
    const std::filesystem::path source(HEXVALE_SOURCE_DIR);
    std::filesystem::path catalogue = source / "assets/tiles/Catalogue.json";
    std::filesystem::path outDir = source / "docs/screenshots";
    for (int i = 1; i < argc; i += 2) {
        const std::string option = argv[i];
        if (i + 1 < argc && option == "--catalogue")
            catalogue = argv[i + 1];
        else if (i + 1 < argc && option == "--out-dir")
            outDir = argv[i + 1];
        else {
            std::fprintf(stderr, "make_screenshots: unknown option or missing value: %s\n", option.c_str());
            return 2;
        }
    }
    std::vector<Design> designs = LoadCatalogue(catalogue);
    if (designs.empty()) {
        Engine::Log::Warning("make_screenshots: no designs in " + catalogue.string() +
                             "; drawing the sample set");
        designs = SampleDesigns();
    }
    std::error_code error;
    std::filesystem::create_directories(outDir, error);
    bool written = true;
    for (const glm::ivec2 size : {glm::ivec2(540, 960), glm::ivec2(1080, 1920)}) {
        const std::string suffix =
            size.x == 540 ? "" : "-" + std::to_string(size.x) + "x" + std::to_string(size.y);
        written = RenderCatalogue(designs, size, outDir / ("tiles" + suffix + ".png")) && written;
        written = RenderScenery(designs, size, 1.0f, outDir / ("scenery" + suffix + ".png")) && written;
    }
    written = RenderScenery(designs, {540, 960}, 0.3f, outDir / "closeup.png") && written;
    written = RenderVehicleScenes({540, 960}, outDir / "vehicles") && written;
    return written ? 0 : 1;
}
