/*
 * Builds a short river and a short railway out of catalogue tiles, sends a vehicle along each and
 * saves pictures at set times. Both go through RenderLine, which walks a list of pieces to find
 * the tile centres, frames the camera on them, fills the neighbouring cells with land, and then
 * alternates between running the frame loop and saving. Engine state is global, so each run begins
 * with a reset and the two lines are rendered one after the other. Success is gathered into one
 * flag, so a failed picture is reported without stopping the later ones.
 */
#include "tools/make_screenshots/VehicleScenes.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/automation/EngineReset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Euler.h"
#include "engine/reflect/Instantiate.h"
#include "engine/run/FrameLoop.h"
#include "src/Scripts/Entity/Boat.h"
#include "src/Scripts/Entity/Train.h"
#include "src/Scripts/GameTypes.h"
#include "src/Scripts/Look/HexGeometry.h"
#include "src/Scripts/SO/HexClassificationConfigSo.h"
#include "tools/make_screenshots/Stage.h"

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;

// One tile of a line: its design, and the turn (in 60-degree steps) that lines it up.
struct Piece {
    const char* design;
    int turns;
    int exitSide; // the side the line leaves by, after the turn
};

// Returns a new instance of the first catalogue entry with this name, skipping null entries, or
// null after logging when there is none. The turn is about the vertical axis: turns = 4 gives 240
// degrees.
Engine::GameObject* PlaceDesign(const HexClassificationConfigSo& catalogue, std::string_view name,
                                const glm::vec3& position, int turns) {
    for (const auto& tile : catalogue.allHexPrefabList)
        if (tile && tile->gameObject()->name() == name)
            return Engine::Instantiate(
                tile->gameObject(), position,
                Engine::QuatFromEulerDegrees({0.0f, 60.0f * static_cast<float>(turns), 0.0f}));
    Engine::Log::Error("make_screenshots: no design " + std::string(name));
    return nullptr;
}

// Lays the line and meadows around it, sends the vehicle from the first tile as the map
// registry does, and shoots it at the given times.
template <class Vehicle>
bool RenderLine(glm::ivec2 size, const std::vector<Piece>& line, const char* vehicleTemplate,
                const std::vector<float>& shotSeconds, const std::filesystem::path& outDir,
                const std::string& stem) {
    Engine::ResetEngineState();
    bool written = true;
    {
        Screenshots::Stage stage(size);
        RegisterGameTypes();
        auto* catalogue = Engine::AssetDatabase::Load<HexClassificationConfigSo>("tiles");
        if (!catalogue) return false;
        std::vector<glm::vec3> centres;
        std::vector<Engine::GameObject*> tiles;
        glm::vec3 at(0.0f);
        for (const Piece& piece : line) {
            // A missing design leaves a null here, yet its centre is still recorded and the walk
            // goes on, so the later tiles keep their places.
            tiles.push_back(PlaceDesign(*catalogue, piece.design, at, piece.turns));
            centres.push_back(at);
            at += Look::SideDirection(piece.exitSide);
        }
        // Framed on the line alone; the land around it runs off the picture's edges.
        Screenshots::FrameBoard(stage.camera(), centres, size);
        std::set<std::pair<long, long>> taken;
        // Centres are sums of float offsets, so the same cell reached by two routes can differ
        // slightly. Rounding to quarter units gives both one key: x = 1.499 and x = 1.501 each
        // become 6.
        auto key = [](const glm::vec3& p) {
            return std::pair{std::lround(p.x * 4.0f), std::lround(p.z * 4.0f)};
        };
        for (const glm::vec3& centre : centres)
            taken.insert(key(centre));
        int filler = 0;
        for (const glm::vec3& centre : centres)
            for (int side = 0; side < 6; ++side) {
                const glm::vec3 around = centre + Look::SideDirection(side);
                // The insert succeeds once per cell, which keeps land off the line and off cells
                // shared by two neighbours. The counter moves on just for cells really filled, so
                // Meadow and Grove alternate.
                if (taken.insert(key(around)).second)
                    PlaceDesign(*catalogue, filler++ % 2 == 0 ? "Meadow" : "Grove", around, 0);
            }

        Engine::GameObject* made = Engine::Instantiate(Engine::AssetDatabase::LoadPrefab(vehicleTemplate));
        Vehicle* vehicle = made ? made->GetComponent<Vehicle>() : nullptr;
        if (!vehicle || !tiles.front()) return false;
        vehicle->Init(tiles.front()->GetComponent<HexTile>());

        float elapsed = 0.0f;
        for (size_t shot = 0; shot < shotSeconds.size(); ++shot) {
            // The elapsed time carries over between shots, so the times must ascend and each
            // counts from the start of the run. Going from 0.1 to 6.0 takes about 354 frames of a
            // sixtieth of a second.
            for (; elapsed < shotSeconds[shot]; elapsed += kFrameSeconds)
                Engine::FrameLoop::RunFrame(kFrameSeconds);
            // Save stands on the left of && so that it still runs after an earlier shot has
            // failed.
            written = stage.Save(outDir / (stem + "-" + std::to_string(shot) + ".png")) && written;
        }
    }
    Engine::ResetEngineState();
    return written;
}

} // namespace

bool RenderVehicleScenes(glm::ivec2 size, const std::filesystem::path& outDir) {
    std::error_code error;
    std::filesystem::create_directories(outDir, error);
    // Straight, bend, sharp turn, straight, straight: the same river the vehicle tests sail.
    const std::vector<Piece> river{{"RiverStraight", 0, 0},
                                   {"RiverBend", 1, 1},
                                   {"RiverSharp", 4, 5},
                                   {"RiverStraight", 2, 5},
                                   {"RiverStraight", 2, 5}};
    // Turns and exit sides match the river's, so both lines cover the same cells. The last piece's
    // exit side places no further tile.
    const std::vector<Piece> railway{{"RailStraight", 0, 0},
                                     {"RailBend", 1, 1},
                                     {"RailSharp", 4, 5},
                                     {"RailStraight", 2, 5},
                                     {"RailStraight", 2, 5}};
    const std::vector<float> shots{0.1f, 6.0f, 12.0f, 18.0f};
    bool written = RenderLine<Boat>(size, river, "prefabs/board/Boat", shots, outDir, "river");
    written = RenderLine<Train>(size, railway, "prefabs/board/Train", shots, outDir, "railway") && written;
    return written;
}
