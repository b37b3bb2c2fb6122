/*
 * Turns the board's tiles and free-slot indicators into the texts they are saved as, and reads
 * them back. Writing goes from a transform to a placement string and from collected placements or
 * positions to JSON. Reading runs the other way and judges each entry on its own, adding a line to
 * the caller's problems and going on with the rest, so one bad entry does not cost the board.
 * State is kept between calls in one place, the slot texts that IndicatorsToJson reuses from one
 * list to the next.
 */
#include "src/Scripts/Manager/HexMapStrings.h"

#include "engine/math/BitCast.h"
#include "engine/math/Euler.h"
#include "engine/math/NumberText.h"
#include "engine/reflect/Json.h"
#include "engine/reflect/JsonText.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cmath>
#include <set>
#include <unordered_map>

namespace HexMapStrings {
namespace {

std::string JoinGeneral7(const glm::vec3& v) {
    return Engine::FormatGeneral7(v.x) + "," + Engine::FormatGeneral7(v.y) + "," + Engine::FormatGeneral7(v.z);
}

// Cuts one number off the front per round. The first two must be followed by a comma and the third
// must not, so "1,2" fails at i = 1 and "1,2,3,4" at i = 2.
std::optional<glm::vec3> ParseThree(std::string_view text) {
    glm::vec3 value{0.0f};
    for (int i = 0; i < 3; ++i) {
        const size_t comma = text.find(',');
        if ((i < 2) == (comma == std::string_view::npos)) return std::nullopt;
        // On the last round comma is npos, so substr takes all the text that is left.
        auto number = Engine::ParseFloatInvariant(text.substr(0, comma));
        if (!number || !std::isfinite(*number)) return std::nullopt;
        value[i] = *number;
        text = i < 2 ? text.substr(comma + 1) : std::string_view();
    }
    return value;
}

// The vector's length and its unit vector as 32-bit floats; zero at a length of 0.00001 or less.
float Magnitude(const glm::vec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
// The threshold also keeps a zero length out of the division. A vector as short as (0.000001,0,0)
// gives the zero vector, whose own unit vector is zero again.
glm::vec3 Normalized(const glm::vec3& v) {
    const float magnitude = Magnitude(v);
    return magnitude > 1e-5f ? glm::vec3(v.x / magnitude, v.y / magnitude, v.z / magnitude) : glm::vec3(0.0f);
}

// The name is written without escaping, so pass only plain names that need none, as AppendVector
// does.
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
    // This test ends the recursion. (2,0,0) gets a nested (1,0,0); that one's unit vector equals
    // itself, so it holds no further "normalized". The loop over enclosing also stops a unit
    // vector that, through rounding, comes back to one further out.
    bool repeats = unit == v;
    for (const glm::vec3& outer : enclosing) repeats = repeats || unit == outer;
    if (!repeats) {
        out += ",\"normalized\":";
        // The inner call must see v among the vectors around it; taking it off afterwards hands
        // the caller its list back unchanged.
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

// Each slot's object text, kept from the list written last: most slots stay where they are
// between two saves, and formatting their numbers is most of the list's cost. The text depends
// on the position's exact bits alone. Main thread only, like the saves that call it.
class SlotTexts {
public:
    // Call once before each list. The texts of the last list become previous_ and older ones are
    // dropped, so a slot absent from one list is formatted anew when it returns, and the store
    // does not grow with every place ever used.
    void StartList() {
        previous_.swap(current_);
        current_.clear();
    }
    // The reference points into current_. It stays valid while further slots are added, since an
    // unordered_map does not move its elements on a rehash, but should be used before the next
    // StartList.
    const std::string& Of(const glm::vec3& position) {
        const Key key = KeyOf(position);
        if (const auto kept = current_.find(key); kept != current_.end()) return kept->second;
        // The text is moved, which leaves a spent string in previous_. That entry is not read
        // again, because the same position is now found in current_ first; the order of the two
        // lookups matters.
        if (const auto kept = previous_.find(key); kept != previous_.end())
            return current_.emplace(key, std::move(kept->second)).first->second;
        std::string text;
        std::vector<glm::vec3> enclosing;
        AppendVector(text, position, enclosing);
        return current_.emplace(key, std::move(text)).first->second;
    }

private:
    using Key = std::array<uint32_t, 3>;
    struct KeyHash {
        size_t operator()(const Key& key) const {
            // Fills the upper half with x and the lower with y. The multiplication spreads z over
            // the whole word, so that it does not merely overlap y. Keys that still hash alike are
            // told apart by the map's comparison of all three parts.
            return std::hash<uint64_t>()((uint64_t{key[0]} << 32 | key[1]) ^ (uint64_t{key[2]} * 0x9e3779b97f4a7c15ull));
        }
    };
    // 0 and -0 are equal as floats but differ in bits, so each gets its own text.
    static Key KeyOf(const glm::vec3& p) {
        return {Engine::BitCast<uint32_t>(p.x), Engine::BitCast<uint32_t>(p.y), Engine::BitCast<uint32_t>(p.z)};
    }
    std::unordered_map<Key, std::string, KeyHash> current_;
    std::unordered_map<Key, std::string, KeyHash> previous_;
};

// The limit itself is allowed. The isfinite test is needed for NaN, which is not greater than any
// limit and would otherwise pass.
bool AllWithin(const glm::vec3& v, float limit) {
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(v[i]) || std::abs(v[i]) > limit) return false;
    return true;
}

// A position compared on a fine grid, so that two texts of one place count as one.
std::array<long long, 3> PlaceKey(const glm::vec3& p) {
    // Rounds to thousandths: 1.5 and 1.5004 both give 1500, while 1.5006 gives 1501. Board
    // positions reach 1e8, so the products stay near 1e11 and fit a long long.
    return {std::llround(p.x * 1000.0), std::llround(p.y * 1000.0), std::llround(p.z * 1000.0)};
}

// The text in quotes, cut short when long: a report line, not a copy (the copy is set aside).
std::string Quoted(const std::string& text) {
    constexpr size_t kShown = 80;
    return "\"" + (text.size() > kShown ? text.substr(0, kShown) + "..." : text) + "\"";
}

} // namespace

bool IsBoardPosition(const glm::vec3& position) { return AllWithin(position, kMaxCoordinate); }
bool IsBoardAngles(const glm::vec3& eulerDegrees) { return AllWithin(eulerDegrees, kMaxAngleDegrees); }

// Does not check the board limits; a position outside them gives a text that ParsePlacement
// refuses. Seven digits can drop a float's last bits, so the position read back may differ
// slightly from the node's.
std::string PlacementString(const Engine::Transform& node) {
    return JoinGeneral7(node.position()) + "_" + JoinGeneral7(Engine::EulerDegreesFromQuat(node.rotation()));
}

std::optional<glm::vec3> ParsePlacement(std::string_view text, bool wantRot) {
    const size_t underscore = text.find('_');
    if (underscore == std::string_view::npos || text.find('_', underscore + 1) != std::string_view::npos)
        return std::nullopt;
    auto position = ParseThree(text.substr(0, underscore));
    auto angles = ParseThree(text.substr(underscore + 1));
    // Both halves must be good whichever one is wanted, so a placement with a sound position and
    // bad angles is refused as a whole.
    if (!position || !angles || !IsBoardPosition(*position) || !IsBoardAngles(*angles)) return std::nullopt;
    return wantRot ? angles : position;
}

// KeptTilePositions::Json is declared equal to this text, so a change of format here has to be
// made there too.
std::string MapToJson(const TilePositions& positions) {
    Engine::Json out = Engine::Json::object();
    for (const auto& [id, placements] : positions) out[id.ToString()] = placements;
    return out.dump();
}

TilePositions MapFromJson(std::string_view json, Problems& problems) {
    TilePositions positions;
    Engine::Json parsed;
    std::string error;
    if (!Engine::ParseJsonWithin(json, parsed, error) || !parsed.is_object()) {
        problems.push_back("the map is no JSON object");
        return positions;
    }
    // One set for all designs: two tiles of different designs cannot share a place either.
    std::set<std::array<long long, 3>> taken;
    size_t tiles = 0;
    for (const auto& [key, value] : parsed.items()) {
        auto id = Engine::Guid::Parse(key);
        if (!id) {
            problems.push_back(Quoted(key) + " is not a tile id");
            continue;
        }
        if (!value.is_array()) {
            problems.push_back("the placements of " + key + " are no list");
            continue;
        }
        for (const Engine::Json& placement : value) {
            // Anything but a string is dumped only to be shown in the report line.
            const std::string text = placement.is_string() ? placement.get<std::string>() : placement.dump();
            const auto position = placement.is_string() ? ParsePlacement(text, false) : std::nullopt;
            // The order of these tests matters. Only a valid position may enter taken, and insert
            // both checks the place and claims it, so the first tile there wins. Since tiles
            // counts kept placements only, refused ones do not use up the limit.
            if (!position) {
                problems.push_back("a placement of " + key + ", " + Quoted(text) + ", is no valid placement");
            } else if (!taken.insert(PlaceKey(*position)).second) {
                problems.push_back("a placement of " + key + ", " + Quoted(text) + ", stands where a tile stands already");
            } else if (tiles == kMaxPlacedTiles) {
                problems.push_back("a placement of " + key + ", " + Quoted(text) + ", is beyond the " +
                                   std::to_string(kMaxPlacedTiles) + " tiles a board holds");
            } else {
                // Keeps the text as it was read instead of formatting the numbers again, so
                // loading and saving does not alter it. Two keys that parse to the same id add to
                // one list.
                positions[*id].push_back(text);
                ++tiles;
            }
        }
        // An entry that kept nothing is left out, as the registry never holds an empty list.
        if (auto entry = positions.find(*id); entry != positions.end() && entry->second.empty()) positions.erase(entry);
    }
    return positions;
}

std::string IndicatorsToJson(const std::vector<glm::vec3>& positions) {
    static SlotTexts kept;
    kept.StartList();
    std::string out = "[";
    for (const glm::vec3& position : positions) {
        if (!IsBoardPosition(position)) continue;
        // More than the opening bracket means that a slot was written already. The loop's position
        // could not tell, as slots may be skipped.
        if (out.size() > 1) out += ',';
        out += kept.Of(position);
    }
    out += ']';
    return out;
}

std::vector<glm::vec3> IndicatorsFromJson(std::string_view json, Problems& problems) {
    std::vector<glm::vec3> positions;
    Engine::Json parsed;
    std::string error;
    if (!Engine::ParseJsonWithin(json, parsed, error) || !parsed.is_array()) {
        problems.push_back("the slot list is no JSON array");
        return positions;
    }
    static constexpr std::array<const char*, 3> kAxes{"x", "y", "z"};
    for (size_t index = 0; index < parsed.size(); ++index) {
        const Engine::Json& item = parsed[index];
        glm::vec3 position{0.0f};
        bool readable = item.is_object();
        // Stops at the first axis that is missing, no number or out of range; the half-filled
        // position is then dropped.
        for (int axis = 0; axis < 3 && readable; ++axis) {
            const auto member = item.find(kAxes[axis]);
            readable = member != item.end() && member->is_number();
            // Read wide, so that 1e39 is seen as out of range rather than turned into infinity.
            if (readable) {
                const double value = member->get<double>();
                readable = std::isfinite(value) && std::abs(value) <= kMaxCoordinate;
                position[axis] = static_cast<float>(value);
            }
        }
        if (!readable) {
            // The index counts entries of the stored array, so after a dropped entry it no longer
            // matches the place in the result.
            problems.push_back("slot " + std::to_string(index) + ", " + Quoted(item.dump()) + ", has no three board coordinates");
            continue;
        }
        // Unlike the map's tiles, slots are neither limited in number nor compared with each
        // other: equal positions are all kept.
        positions.push_back(position);
    }
    return positions;
}

} // namespace HexMapStrings
