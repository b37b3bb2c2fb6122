#pragma once
#include "engine/core/Transform.h"
#include "engine/math/Guid.h"
#include "src/Scripts/GameLimits.h"

#include <glm/vec3.hpp>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The three texts the board is saved as.
//
// Placement string, one placed tile: "x,y,z_rx,ry,rz", its world position and the Euler angles
// (degrees, each in [0, 360), applied Z, X, Y) of its world rotation, every number a float in
// general format with at most 7 significant digits ("1.5,0,-0.8660254_0,300,0").
//
// Map JSON: {"<design id>":["<placement>",...],...} without whitespace.
//
// Indicator list JSON: [{"x":..,"y":..,"z":..,"normalized":{..},"magnitude":..,"sqrMagnitude":..},...]
// without whitespace, numbers in the shortest of 7 or 9 digits that reads back, "normalized"
// left out where it would repeat the vector holding it or one around that.
namespace HexMapStrings {

// Design id -> placement strings of its placed tiles, in placement order.
using TilePositions = std::map<Engine::Guid, std::vector<std::string>>;
// What could not be read, one line per entry.
using Problems = std::vector<std::string>;

// What a board can hold: every number finite, positions within kMaxCoordinate of the origin
// on each axis, angles within one turn either way, at most kMaxPlacedTiles tiles.
inline constexpr float kMaxCoordinate = 1e8f;
inline constexpr float kMaxAngleDegrees = 360.0f;
inline constexpr size_t kMaxPlacedTiles = GameLimits::kMaxBoardTiles;

bool IsBoardPosition(const glm::vec3& position);
bool IsBoardAngles(const glm::vec3& eulerDegrees);

std::string PlacementString(const Engine::Transform& node);
// The three numbers before the "_" (wantRot false) or after it (true); null when malformed or
// outside what a board can hold.
std::optional<glm::vec3> ParsePlacement(std::string_view text, bool wantRot);

std::string MapToJson(const TilePositions& positions);
// Reads entry by entry and keeps every placement that reads. Each key that is no tile id, value
// that is no list, placement that is no string or no valid placement, position taken before
// (the first keeps it) and tile beyond kMaxPlacedTiles adds a line to problems and is left out.
// Text that is no JSON object reads as an empty map, with one line.
TilePositions MapFromJson(std::string_view json, Problems& problems);

// Positions that are not board positions are left out (they have no JSON number). Each slot's
// text is kept from the list written before, as most slots stay put: main thread only.
std::string IndicatorsToJson(const std::vector<glm::vec3>& positions);
// Takes "x", "y" and "z" of each object and ignores the rest; entries without three board
// coordinates add a line to problems and are left out.
std::vector<glm::vec3> IndicatorsFromJson(std::string_view json, Problems& problems);

} // namespace HexMapStrings
