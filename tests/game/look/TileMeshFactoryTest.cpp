#include "src/Scripts/Look/TileMeshFactory.h"

#include "engine/core/Log.h"
#include "src/Scripts/Look/HexGeometry.h"
#include "src/Scripts/Look/Palette.h"
#include "src/Scripts/Look/SideSymbols.h"
#include "tests/game/look/MeshProbe.h"

#include <glm/glm.hpp>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

using LookTest::SameColor;
using LookTest::TopColorAt;
using S = SideType;

namespace {

struct DesignCase {
    const char* name;
    Look::SideTerrains sides;
    TileType type;
};

// Every terrain on its own, and the channel shapes of the catalogue: straight, bent, forked,
// adjacent, a river side on a base tile and a railway crossing a river tile.
const std::vector<DesignCase> kDesigns{
    {"AllHouse", {S::House, S::House, S::House, S::House, S::House, S::House}, TileType::Hex_Base},
    {"AllTree", {S::Tree, S::Tree, S::Tree, S::Tree, S::Tree, S::Tree}, TileType::Hex_Base},
    {"AllLand", {S::Land, S::Land, S::Land, S::Land, S::Land, S::Land}, TileType::Hex_Base},
    {"AllFarm", {S::Farm, S::Farm, S::Farm, S::Farm, S::Farm, S::Farm}, TileType::Hex_Base},
    {"Mixed", {S::House, S::Tree, S::Land, S::Land, S::Farm, S::House}, TileType::Hex_Base},
    {"RiverStraight", {S::River, S::Land, S::Land, S::River, S::Tree, S::Tree}, TileType::Hex_River},
    {"RiverBend", {S::River, S::Tree, S::River, S::Land, S::Land, S::Land}, TileType::Hex_River},
    {"RiverFork", {S::River, S::Farm, S::River, S::Tree, S::River, S::Farm}, TileType::Hex_River},
    {"RiverAdjacent", {S::River, S::River, S::Land, S::Tree, S::Land, S::Land}, TileType::Hex_River},
    {"AllRiver", {S::River, S::River, S::River, S::River, S::River, S::River}, TileType::Hex_River},
    {"RailStraight", {S::Railway, S::Land, S::Land, S::Railway, S::Land, S::Land}, TileType::Hex_RailWay},
    {"RailFork", {S::Railway, S::House, S::Railway, S::House, S::Railway, S::Land}, TileType::Hex_RailWay},
    {"AllRail",
     {S::Railway, S::Railway, S::Railway, S::Railway, S::Railway, S::Railway},
     TileType::Hex_RailWay},
    {"RiverSideOnBase", {S::River, S::Tree, S::Tree, S::Land, S::Farm, S::Land}, TileType::Hex_Base},
    {"RailOnRiverTile", {S::River, S::Railway, S::Land, S::River, S::Railway, S::Land}, TileType::Hex_River},
};

// A point of a side's wedge in the drawn (slightly shrunk) tile.
glm::vec2 Probe(int side, float along, float across) {
    const glm::vec3 point = Look::WedgePoint(side, along, across, 0.0f) * Look::kTileDrawScale;
    return {point.x, point.z};
}

std::optional<glm::vec4> TopAt(const Engine::MeshData& data, glm::vec2 point) {
    return TopColorAt(data, point.x, point.y);
}

const glm::vec4 kWater = Look::Palette::Terrain(S::River);

class TileMeshShapeTest : public ::testing::TestWithParam<DesignCase> {};

// Each face's stored normal agrees with its winding (the renderer culls back faces, so a
// wrong winding makes a face vanish) and no vertex is shared across faces of other normals.
TEST_P(TileMeshShapeTest, FacesWindTowardsTheirNormalsAndStayWithinTheCell) {
    const DesignCase& design = GetParam();
    const auto mesh = TileMeshFactory::BuildMesh(design.sides, design.type);
    const Engine::MeshData& data = mesh->data();
    ASSERT_GT(mesh->triangleCount(), 100u);
    EXPECT_LE(mesh->triangleCount(), 520u) << "keep tiles low-poly";
    for (size_t t = 0; t < data.indices.size(); t += 3) {
        const glm::vec3& a = data.positions[data.indices[t]];
        const glm::vec3& b = data.positions[data.indices[t + 1]];
        const glm::vec3& c = data.positions[data.indices[t + 2]];
        const glm::vec3 faceNormal = glm::cross(b - a, c - a);
        if (glm::length(faceNormal) < 1e-9f) continue;
        for (size_t k = 0; k < 3; ++k)
            ASSERT_GT(glm::dot(glm::normalize(faceNormal), data.normals[data.indices[t + k]]), 0.99f)
                << "triangle " << t / 3 << " of " << mesh->name();
    }
    for (const glm::vec3& position : data.positions) {
        EXPECT_LE(glm::length(glm::vec2(position.x, position.z)),
                  Look::kCornerRadius * Look::kTileDrawScale + 1e-4f);
        EXPECT_GE(position.y, Look::kSkirtBottomY - 1e-4f);
        EXPECT_LE(position.y, 0.35f);
    }
}

// Every part of the top is covered: looking down anywhere inside the drawn hexagon finds a face.
TEST_P(TileMeshShapeTest, TopHasNoHoles) {
    const DesignCase& design = GetParam();
    const auto mesh = TileMeshFactory::BuildMesh(design.sides, design.type);
    for (int side = 0; side < Look::kSideCount; ++side)
        for (float along = 0.02f; along < 0.48f; along += 0.05f)
            for (float across = -0.25f; across <= 0.25f; across += 0.05f) {
                if (std::abs(across) > along * 0.577f - 0.005f) continue;
                EXPECT_TRUE(TopAt(mesh->data(), Probe(side, along, across)).has_value())
                    << design.name << " side " << side << " at " << along << "," << across;
            }
}

INSTANTIATE_TEST_SUITE_P(Designs, TileMeshShapeTest, ::testing::ValuesIn(kDesigns),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TileMeshFactoryTest, OneSharedMeshPerDistinctDesign) {
    TileMeshFactory factory;
    const Look::SideTerrains village{S::House, S::Tree, S::Land, S::Land, S::Farm, S::House};
    const Look::SideTerrains turned{S::House, S::House, S::Tree, S::Land, S::Land, S::Farm};
    const auto first = factory.MeshFor(village, TileType::Hex_Base);
    EXPECT_EQ(factory.MeshFor(village, TileType::Hex_Base), first);
    EXPECT_NE(factory.MeshFor(turned, TileType::Hex_Base), first);
    EXPECT_NE(factory.MeshFor(village, TileType::Hex_River), first);
    EXPECT_EQ(factory.cachedDesignCount(), 3u);
    EXPECT_EQ(factory.MeshFor(turned, TileType::Hex_Base), factory.MeshFor(turned, TileType::Hex_Base));
    EXPECT_EQ(factory.cachedDesignCount(), 3u);
}

// On a river tile water runs from every river side's edge through the centre; the other
// wedges are dry.
TEST(TileMeshFactoryTest, RiverTileCarriesWaterFromEachRiverSideThroughTheCentre) {
    const Look::SideTerrains sides{S::River, S::Tree, S::River, S::Land, S::River, S::Farm};
    const auto mesh = TileMeshFactory::BuildMesh(sides, TileType::Hex_River);
    EXPECT_TRUE(SameColor(TopColorAt(mesh->data(), 0.0f, 0.0f), kWater));
    for (int side = 0; side < Look::kSideCount; ++side) {
        if (sides[static_cast<size_t>(side)] != S::River) {
            EXPECT_FALSE(SameColor(TopAt(mesh->data(), Probe(side, 0.35f, -0.12f)), kWater))
                << "side " << side;
            continue;
        }
        for (float along = 0.0f; along <= 0.49f; along += 0.035f) {
            EXPECT_TRUE(SameColor(TopAt(mesh->data(), Probe(side, along, 0.0f)), kWater))
                << "side " << side << " at " << along;
        }
        EXPECT_FALSE(SameColor(TopAt(mesh->data(), Probe(side, 0.4f, -0.16f)), kWater)) << "bank of " << side;
    }
}

// A straight river leaves the wedges beside it dry along their middle.
TEST(TileMeshFactoryTest, WaterKeepsToTheRiverSides) {
    const Look::SideTerrains sides{S::River, S::Land, S::Land, S::River, S::Tree, S::Tree};
    const auto mesh = TileMeshFactory::BuildMesh(sides, TileType::Hex_River);
    for (int side : {1, 2, 4, 5})
        for (float along = 0.25f; along <= 0.49f; along += 0.06f)
            EXPECT_FALSE(SameColor(TopAt(mesh->data(), Probe(side, along, 0.0f)), kWater))
                << "side " << side << " at " << along;
}

// A river side on a base tile is an inlet: water at the edge, dry land at the centre.
TEST(TileMeshFactoryTest, RiverSideOfABaseTileEndsBeforeTheCentre) {
    const Look::SideTerrains sides{S::River, S::Tree, S::Tree, S::Land, S::Farm, S::Land};
    const auto mesh = TileMeshFactory::BuildMesh(sides, TileType::Hex_Base);
    EXPECT_TRUE(SameColor(TopAt(mesh->data(), Probe(0, 0.4f, 0.0f)), kWater));
    EXPECT_FALSE(SameColor(TopColorAt(mesh->data(), 0.0f, 0.0f), kWater));
}

// Along a railway tile's track one sees only ballast, sleepers and rails, from each railway
// side to the centre.
TEST(TileMeshFactoryTest, RailwayTileCarriesTrackFromEachRailwaySideThroughTheCentre) {
    const Look::SideTerrains sides{S::Railway, S::House, S::Railway, S::House, S::Land, S::Land};
    const auto mesh = TileMeshFactory::BuildMesh(sides, TileType::Hex_RailWay);
    const std::vector<glm::vec4> track{Look::Palette::Terrain(S::Railway), Look::Palette::kSleeper,
                                       Look::Palette::kRail};
    auto isTrack = [&](const std::optional<glm::vec4>& color) {
        return std::ranges::any_of(track, [&](const glm::vec4& part) { return SameColor(color, part); });
    };
    int railHits = 0;
    for (int side : {0, 2})
        for (float along = 0.0f; along <= 0.49f; along += 0.02f)
            for (float across : {-0.07f, -0.045f, 0.0f, 0.045f, 0.07f}) {
                const auto color = TopAt(mesh->data(), Probe(side, along, across));
                EXPECT_TRUE(isTrack(color)) << "side " << side << " at " << along << "," << across;
                railHits += SameColor(color, Look::Palette::kRail) ? 1 : 0;
            }
    EXPECT_GT(railHits, 20);
    EXPECT_FALSE(isTrack(TopAt(mesh->data(), Probe(4, 0.3f, 0.0f))));
}

// The raised symbol by each side's edge has its own shape per terrain: the pattern of symbol
// colour seen from above over a small grid differs between every two terrains.
TEST(TileMeshFactoryTest, EachTerrainMarksItsSidesWithItsOwnShape) {
    constexpr std::array kTerrains{S::House, S::Tree, S::Land, S::River, S::Railway, S::Farm};
    std::set<std::vector<bool>> patterns;
    for (SideType terrain : kTerrains) {
        const Look::SideTerrains sides{terrain, terrain, terrain, terrain, terrain, terrain};
        const TileType type = terrain == S::River     ? TileType::Hex_River
                              : terrain == S::Railway ? TileType::Hex_RailWay
                                                      : TileType::Hex_Base;
        const auto mesh = TileMeshFactory::BuildMesh(sides, type);
        for (int side = 0; side < Look::kSideCount; ++side) {
            std::vector<bool> pattern;
            for (int u = -4; u <= 4; ++u)
                for (int v = -4; v <= 4; ++v) {
                    const glm::vec2 point = Probe(side, Look::kSymbolAlong + 0.008f * static_cast<float>(u),
                                                  Look::kSymbolAcross + 0.008f * static_cast<float>(v));
                    pattern.push_back(SameColor(TopAt(mesh->data(), point), Look::Palette::kSymbol));
                }
            EXPECT_GT(std::ranges::count(pattern, true), 6)
                << "symbol of terrain " << static_cast<int>(terrain);
            if (side == 0) patterns.insert(pattern);
        }
    }
    EXPECT_EQ(patterns.size(), kTerrains.size());
}

// A side that is not a terrain is drawn as Land and reported.
TEST(TileMeshFactoryTest, SideWithoutTerrainIsDrawnAsLand) {
    Engine::ScopedLogCapture log;
    const auto unknown = TileMeshFactory::BuildMesh({S::None, S::Tree, S::Land, S::Land, S::Farm, S::House},
                                                    TileType::Hex_Base);
    const auto land = TileMeshFactory::BuildMesh({S::Land, S::Tree, S::Land, S::Land, S::Farm, S::House},
                                                 TileType::Hex_Base);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "without a terrain"));
    EXPECT_EQ(unknown->data().positions, land->data().positions);
}

} // namespace
