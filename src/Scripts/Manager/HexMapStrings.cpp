#include "src/Scripts/Manager/HexMapStrings.h"

#include "engine/math/Euler.h"
#include "engine/math/NumberText.h"
#include "engine/reflect/Json.h"

#include <array>
#include <cmath>

namespace HexMapStrings {
namespace {

std::string JoinGeneral7(const glm::vec3& v) {
    return Engine::FormatGeneral7(v.x) + "," + Engine::FormatGeneral7(v.y) + "," + Engine::FormatGeneral7(v.z);
}

std::optional<glm::vec3> ParseThree(std::string_view text) {
    glm::vec3 value{0.0f};
    for (int i = 0; i < 3; ++i) {
        const size_t comma = text.find(',');
        if ((i < 2) == (comma == std::string_view::npos)) return std::nullopt;
        auto number = Engine::ParseFloatInvariant(text.substr(0, comma));
        if (!number) return std::nullopt;
        value[i] = *number;
        text = i < 2 ? text.substr(comma + 1) : std::string_view();
    }
    return value;
}

// The vector's length and its unit vector as 32-bit floats; zero at a length of 0.00001 or less.
float Magnitude(const glm::vec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
glm::vec3 Normalized(const glm::vec3& v) {
    const float magnitude = Magnitude(v);
    return magnitude > 1e-5f ? glm::vec3(v.x / magnitude, v.y / magnitude, v.z / magnitude) : glm::vec3(0.0f);
}

void AppendMember(std::string& out, std::string_view name, float value) {
    out += '"';
    out += name;
    out += "\":";
    out += Engine::FormatJsonFloat(value);
}

// One vector object; enclosing holds the vectors of the objects around it, innermost last.
void AppendVector(std::string& out, const glm::vec3& v, std::vector<glm::vec3>& enclosing) {
    out += '{';
    AppendMember(out, "x", v.x);
    out += ',';
    AppendMember(out, "y", v.y);
    out += ',';
    AppendMember(out, "z", v.z);
    const glm::vec3 unit = Normalized(v);
    bool repeats = unit == v;
    for (const glm::vec3& outer : enclosing) repeats = repeats || unit == outer;
    if (!repeats) {
        out += ",\"normalized\":";
        enclosing.push_back(v);
        AppendVector(out, unit, enclosing);
        enclosing.pop_back();
    }
    out += ',';
    AppendMember(out, "magnitude", Magnitude(v));
    out += ',';
    AppendMember(out, "sqrMagnitude", v.x * v.x + v.y * v.y + v.z * v.z);
    out += '}';
}

} // namespace

std::string PlacementString(const Engine::Transform& node) {
    return JoinGeneral7(node.position()) + "_" + JoinGeneral7(Engine::EulerDegreesFromQuat(node.rotation()));
}

std::optional<glm::vec3> ParsePlacement(std::string_view text, bool wantRot) {
    const size_t underscore = text.find('_');
    if (underscore == std::string_view::npos || text.find('_', underscore + 1) != std::string_view::npos)
        return std::nullopt;
    auto position = ParseThree(text.substr(0, underscore));
    auto angles = ParseThree(text.substr(underscore + 1));
    if (!position || !angles) return std::nullopt;
    return wantRot ? angles : position;
}

std::string MapToJson(const TilePositions& positions) {
    Engine::Json out = Engine::Json::object();
    for (const auto& [id, placements] : positions) out[id.ToString()] = placements;
    return out.dump();
}

std::optional<TilePositions> MapFromJson(std::string_view json, std::string& error) {
    const Engine::Json parsed = Engine::Json::parse(json, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        error = "map JSON must be an object";
        return std::nullopt;
    }
    TilePositions positions;
    for (const auto& [key, value] : parsed.items()) {
        auto id = Engine::Guid::Parse(key);
        if (!id) {
            error = "\"" + key + "\" is not a tile id";
            return std::nullopt;
        }
        if (!value.is_array()) {
            error = "the placements of " + key + " must be an array";
            return std::nullopt;
        }
        std::vector<std::string>& list = positions[*id];
        for (const Engine::Json& placement : value) {
            if (!placement.is_string()) {
                error = "a placement of " + key + " is not a string";
                return std::nullopt;
            }
            list.push_back(placement.get<std::string>());
        }
    }
    return positions;
}

std::string IndicatorsToJson(const std::vector<glm::vec3>& positions) {
    std::string out = "[";
    std::vector<glm::vec3> enclosing;
    for (size_t i = 0; i < positions.size(); ++i) {
        if (i > 0) out += ',';
        AppendVector(out, positions[i], enclosing);
    }
    out += ']';
    return out;
}

std::optional<std::vector<glm::vec3>> IndicatorsFromJson(std::string_view json, std::string& error) {
    const Engine::Json parsed = Engine::Json::parse(json, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_array()) {
        error = "indicator list JSON must be an array";
        return std::nullopt;
    }
    std::vector<glm::vec3> positions;
    for (const Engine::Json& item : parsed) {
        glm::vec3 position{0.0f};
        static constexpr std::array<const char*, 3> kAxes{"x", "y", "z"};
        for (int axis = 0; axis < 3; ++axis) {
            auto member = item.is_object() ? item.find(kAxes[axis]) : item.end();
            if (!item.is_object() || member == item.end() || !member->is_number()) {
                error = "indicator " + std::to_string(positions.size()) + " has no number \"" + kAxes[axis] + "\"";
                return std::nullopt;
            }
            position[axis] = member->get<float>();
        }
        positions.push_back(position);
    }
    return positions;
}

} // namespace HexMapStrings
