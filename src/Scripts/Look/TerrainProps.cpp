/*
 * Stands the small scenery of one tile side on its wedge and adds it to the tile's mesh.
 * AddTerrainProps picks a builder function by the side's terrain; these take fixed spots, shift
 * them through WedgeContext and draw them with the LowPoly shapes. Variation comes from Jitter,
 * fed with the layout's seed and a key made of side and salt, so no state passes from one call to
 * the next. A salt used twice on one side gives the same shift twice, so each terrain keeps its
 * own range of salts.
 */
#include "src/Scripts/Look/TerrainProps.h"

#include "src/Scripts/Look/HexGeometry.h"
#include "src/Scripts/Look/LowPoly.h"
#include "src/Scripts/Look/Palette.h"

#include <array>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace Look {

namespace {

// A spot on a wedge: distance from the centre along the side's direction, offset across it.
struct Spot {
    float along;
    float across;
};

// The wedge's side direction turned by a few degrees.
glm::vec3 TurnedDirection(int side, float degrees) {
    // Side 1 faces 30 + 60 = 90 degrees, and a house turned by 90 more has its ridge along the
    // edge. The two constants have to agree with SideDirection.
    return DirectionAt(30.0f + 60.0f * static_cast<float>(side) + degrees);
}

struct WedgeContext {
    Engine::MeshBuilder& builder;
    const TileLayout& layout;
    int side;
    // The spot moved a little, differently per design and side.
    glm::vec3 Place(Spot spot, uint32_t salt, float wobble = 0.02f) const {
        // The along shift uses this key and the across shift key + 53, so the two do not move in
        // step. Side 2 with salt 10 gives 204 and 257.
        const uint32_t key = static_cast<uint32_t>(side) * 97u + salt;
        return WedgePoint(side, spot.along + wobble * Jitter(layout.seed, key),
                          spot.across + wobble * Jitter(layout.seed, key + 53u), kGroundY);
    }
    // The factor 131 instead of 97 gives sides above 0 another key than Place has for the same
    // salt, so an object's turn or size is not tied to its shift.
    float Vary(uint32_t salt) const { return Jitter(layout.seed, static_cast<uint32_t>(side) * 131u + salt); }
};

void AddHouse(const WedgeContext& wedge, const glm::vec3& base, const glm::vec3& facing, float scale,
              bool darkRoof) {
    const float width = 0.085f * scale, length = 0.1f * scale, wallHeight = 0.065f * scale;
    AddTurnedBox(wedge.builder, base, facing, {width, wallHeight, length}, Palette::kWall);
    const glm::vec3 eaves = base + glm::vec3(0.0f, wallHeight, 0.0f);
    // The roof is wider and longer than the walls to form eaves: at scale 1 it is 0.106 over
    // 0.085, about 0.01 on each side, and 0.112 over 0.1, or 0.006 at each end.
    AddGableRoof(wedge.builder, eaves, facing, width * 1.25f, length * 1.12f, 0.055f * scale,
                 darkRoof ? Palette::kRoofDark : Palette::kRoof, Palette::kWall);
}

void AddVillage(const WedgeContext& wedge) {
    constexpr std::array kSpots{Spot{0.36f, -0.11f}, Spot{0.24f, 0.05f}, Spot{0.37f, 0.07f}};
    for (uint32_t i = 0; i < kSpots.size(); ++i) {
        const glm::vec3 facing = TurnedDirection(wedge.side, 90.0f + 25.0f * wedge.Vary(i));
        AddHouse(wedge, wedge.Place(kSpots[i], i, 0.012f), facing, i == 1 ? 0.85f : 1.0f, i == 2);
    }
}

void AddTree(const WedgeContext& wedge, const glm::vec3& base, float scale, const glm::vec4& leaf,
             bool twoTier) {
    const std::vector<glm::vec3> trunk = RegularPolygon(base, 0.014f * scale, 3, 60.0f * wedge.Vary(7u));
    const float trunkHeight = 0.035f * scale;
    // The trunk's open top stays hidden because the crown starts at that height and is about four
    // times as wide.
    AddPrismSides(wedge.builder, trunk, base.y, base.y + trunkHeight, Palette::kTrunk);
    const glm::vec3 crown = base + glm::vec3(0.0f, trunkHeight, 0.0f);
    // The salt comes from the size, so trees of different sizes on one side turn differently; a
    // scale of 1 gives salt 100. scale must not be negative, as converting a negative float to
    // unsigned is undefined.
    const float turn = 30.0f * wedge.Vary(static_cast<uint32_t>(scale * 100.0f));
    if (twoTier) {
        AddSpike(wedge.builder, crown, 0.06f * scale, 0.1f * scale, 6, turn, leaf);
        // The upper cone starts at 0.065 while the lower one ends at 0.1, so they overlap and no
        // gap shows. The tip comes to 0.155, close to the 0.15 of a single-tier tree.
        AddSpike(wedge.builder, crown + glm::vec3(0.0f, 0.065f * scale, 0.0f), 0.045f * scale, 0.09f * scale,
                 5, turn + 30.0f, Palette::Shade(leaf, 1.08f));
    } else {
        AddSpike(wedge.builder, crown, 0.055f * scale, 0.15f * scale, 6, turn, leaf);
    }
}

void AddWoods(const WedgeContext& wedge) {
    constexpr std::array kSpots{Spot{0.27f, -0.07f}, Spot{0.39f, 0.05f}, Spot{0.41f, -0.15f},
                                Spot{0.21f, 0.07f}};
    // Read with the same index as kSpots, so it needs at least as many entries.
    constexpr std::array kLeaves{Palette::kLeaf, Palette::kLeafLight, Palette::kLeafDeep, Palette::kLeaf};
    for (uint32_t i = 0; i < kSpots.size(); ++i) {
        const float scale = 0.9f + 0.2f * wedge.Vary(10u + i);
        AddTree(wedge, wedge.Place(kSpots[i], 10u + i), scale, kLeaves[i], i % 2 == 0);
    }
}

// A low rock: a squat prism whose top leans a little.
void AddStone(const WedgeContext& wedge, const glm::vec3& base, float radius, uint32_t salt) {
    const std::vector<glm::vec3> footprint = RegularPolygon(base, radius, 5, 40.0f * wedge.Vary(salt));
    const float bodyHeight = radius * 0.35f;
    AddPrism(wedge.builder, footprint, base.y, base.y + bodyHeight, Palette::kStoneDark);
    // The cap repeats the body's radius, corner count and turn, so its rim meets the body's top
    // edge corner for corner. Change them in both calls.
    AddSpike(wedge.builder, base + glm::vec3(0.0f, bodyHeight, 0.0f), radius, radius * 0.45f, 5,
             40.0f * wedge.Vary(salt), Palette::kStone);
}

void AddBush(const WedgeContext& wedge, const glm::vec3& base, float radius) {
    AddSpike(wedge.builder, base, radius, radius * 1.1f, 5, 20.0f, Palette::kBush);
}

void AddMeadow(const WedgeContext& wedge) {
    AddStone(wedge, wedge.Place({0.31f, -0.1f}, 20u), 0.035f, 20u);
    AddStone(wedge, wedge.Place({0.42f, 0.02f}, 21u), 0.025f, 21u);
    AddBush(wedge, wedge.Place({0.24f, 0.06f}, 22u), 0.03f);
}

void AddFields(const WedgeContext& wedge) {
    constexpr std::array kRows{0.215f, 0.265f, 0.315f, 0.365f, 0.415f};
    constexpr std::array kCrops{Palette::kCropGold, Palette::kCropGreen, Palette::kCropAmber};
    constexpr float kRowHalfDepth = 0.017f;
    constexpr float kMargin = 0.035f;
    constexpr float kSymbolClearance = 0.1f; // rows near the edge stop short of the side's symbol
    for (size_t row = 0; row < kRows.size(); ++row) {
        const float inner = kRows[row] - kRowHalfDepth, outer = kRows[row] + kRowHalfDepth;
        const float tan30 = 0.57735f;
        // A wedge reaches along * tan 30 to either side of its middle line; the margin keeps crops
        // off the neighbouring wedge. The first row's inner edge, at 0.198, gets 0.114 - 0.035 =
        // 0.079.
        auto reach = [&](float along) { return along * tan30 - kMargin; };
        // Only the last row, at 0.415, is cut. Its outer edge would reach 0.214, across the symbol
        // standing at 0.165. The 1.0 means no cut, being larger than any reach here, and the other
        // end needs none since the symbol stands on the positive side.
        const float rightLimit = kRows[row] > 0.37f ? kSymbolClearance : 1.0f;
        const std::array footprint{WedgePoint(wedge.side, inner, -reach(inner), 0.0f),
                                   WedgePoint(wedge.side, outer, -reach(outer), 0.0f),
                                   WedgePoint(wedge.side, outer, std::min(reach(outer), rightLimit), 0.0f),
                                   WedgePoint(wedge.side, inner, std::min(reach(inner), rightLimit), 0.0f)};
        AddPrism(wedge.builder, footprint, kGroundY, kGroundY + 0.018f, kCrops[row % kCrops.size()]);
    }
}

void AddRipples(Engine::MeshBuilder& builder, const glm::vec3& center, const glm::vec3& along) {
    const glm::vec3 across(along.z, 0.0f, -along.x);
    // Cancels the centre's own height and puts the ripple 0.003 above the water, so the two
    // surfaces do not fight for the same depth.
    const glm::vec3 lift(0.0f, kWaterSurfaceY + 0.003f - center.y, 0.0f);
    const std::array ripple{center + lift - along * 0.04f, center + lift + across * 0.006f,
                            center + lift + along * 0.04f, center + lift - across * 0.006f};
    AddFace(builder, ripple, {0.0f, 1.0f, 0.0f}, Palette::kRipple);
}

void AddRiverBank(const WedgeContext& wedge) {
    const glm::vec3 along = SideDirection(wedge.side);
    AddRipples(wedge.builder, WedgePoint(wedge.side, 0.3f, 0.03f, 0.0f), along);
    AddRipples(wedge.builder, WedgePoint(wedge.side, 0.43f, -0.035f, 0.0f), along);
    AddBush(wedge, wedge.Place({0.3f, -0.145f}, 30u, 0.01f), 0.025f);
    AddStone(wedge, wedge.Place({0.42f, -0.17f}, 31u, 0.01f), 0.022f, 31u);
}

// Sleepers across and two rails along the track of a side, the rails from start to the edge.
// A track that joins the hub runs its rails to the centre.
void AddTrack(Engine::MeshBuilder& builder, int side, float start, float firstSleeper) {
    const glm::vec3 along = SideDirection(side);
    const glm::vec3 tangent = SideTangent(side);
    constexpr float kSleeperStep = 0.085f;
    constexpr float kSleeperHeight = 0.012f;
    // Passing tangent as forward lays the 0.16 length across the track and the 0.028 width along
    // it. The loop stops just short of the edge so that no sleeper is centred on the border.
    for (float at = firstSleeper; at < kEdgeDistance - 0.01f; at += kSleeperStep)
        AddSlab(builder, WedgePoint(side, at, 0.0f, kTrackBedY), tangent, {0.028f, kSleeperHeight, 0.16f},
                Palette::kSleeper);
    // The rail is centred half this length beyond start, so it runs exactly from start to the
    // edge; start has to be smaller than kEdgeDistance.
    const float length = kEdgeDistance - start;
    for (float across : {-0.045f, 0.045f})
        AddSlab(builder, WedgePoint(side, start + length * 0.5f, across, kTrackBedY), along,
                {0.013f, kRailTopY - kTrackBedY, length}, Palette::kRail);
}

void AddRailwayBank(const WedgeContext& wedge) {
    const bool joinsHub = wedge.layout.hub == Channel::Track;
    AddTrack(wedge.builder, wedge.side, joinsHub ? 0.0f : kHubEdgeDistance,
             joinsHub ? 0.07f : kHubEdgeDistance + 0.04f);
    AddBush(wedge, wedge.Place({0.31f, -0.15f}, 40u, 0.01f), 0.025f);
}

} // namespace

void AddTerrainProps(Engine::MeshBuilder& builder, const TileLayout& layout, int side) {
    const WedgeContext wedge{builder, layout, side};
    // side is used as an index without a check, so it must be a valid position in layout.sides.
    switch (layout.sides[static_cast<size_t>(side)]) {
    case SideType::House:
        AddVillage(wedge);
        break;
    case SideType::Tree:
        AddWoods(wedge);
        break;
    case SideType::Land:
        AddMeadow(wedge);
        break;
    case SideType::River:
        AddRiverBank(wedge);
        break;
    case SideType::Railway:
        AddRailwayBank(wedge);
        break;
    case SideType::Farm:
        AddFields(wedge);
        break;
    case SideType::None:
        break;
    }
}

void AddHubProps(Engine::MeshBuilder& builder, const TileLayout& layout) {
    // A track hub needs nothing here, because each railway side already runs its own rails to the
    // centre.
    if (layout.hub == Channel::Water) AddRipples(builder, {0.04f, 0.0f, -0.03f}, DirectionAt(70.0f));
}

} // namespace Look
