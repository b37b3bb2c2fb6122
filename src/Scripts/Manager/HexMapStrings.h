#pragma once
#include "engine/core/Transform.h"
#include "engine/math/Guid.h"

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

std::string PlacementString(const Engine::Transform& node);
// The three numbers before the "_" (wantRot false) or after it (true); null when malformed.
std::optional<glm::vec3> ParsePlacement(std::string_view text, bool wantRot);

std::string MapToJson(const TilePositions& positions);
// Null with error set when the text is not map JSON.
std::optional<TilePositions> MapFromJson(std::string_view json, std::string& error);

std::string IndicatorsToJson(const std::vector<glm::vec3>& positions);
// Takes "x", "y" and "z" of each object and ignores the rest; null with error set when malformed.
std::optional<std::vector<glm::vec3>> IndicatorsFromJson(std::string_view json, std::string& error);

} // namespace HexMapStrings
