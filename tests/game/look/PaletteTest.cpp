#include "src/Scripts/Look/Palette.h"

#include <array>
#include <cmath>
#include <glm/glm.hpp>
#include <gtest/gtest.h>
#include <string>

namespace {

constexpr std::array kTerrains{SideType::House, SideType::Tree,    SideType::Land,
                               SideType::River, SideType::Railway, SideType::Farm};

// Colour-vision deficiency simulation on linear RGB (Machado, Oliveira and Fernandes 2009,
// severity 1). glm matrices are column-major, so each block below lists columns.
struct Vision {
    const char* name;
    glm::mat3 toSimulated;
};
const std::array kVisions{
    Vision{"normal", glm::mat3(1.0f)},
    Vision{"protanopia", glm::transpose(glm::mat3(0.152286f, 1.052583f, -0.204868f, 0.114503f, 0.786281f,
                                                  0.099216f, -0.003882f, -0.048116f, 1.051998f))},
    Vision{"deuteranopia", glm::transpose(glm::mat3(0.367322f, 0.860646f, -0.227968f, 0.280085f, 0.672501f,
                                                    0.047413f, -0.011820f, 0.042940f, 0.968881f))},
    Vision{"tritanopia", glm::transpose(glm::mat3(1.255528f, -0.076749f, -0.178779f, -0.078411f, 0.930809f,
                                                  0.147602f, 0.004733f, 0.691367f, 0.303900f))},
};

float ToLinear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

// CIE L*a*b* (D65) of a linear sRGB colour.
glm::vec3 ToLab(const glm::vec3& linear) {
    const glm::mat3 toXyz = glm::transpose(
        glm::mat3(0.4124f, 0.3576f, 0.1805f, 0.2126f, 0.7152f, 0.0722f, 0.0193f, 0.1192f, 0.9505f));
    const glm::vec3 xyz = toXyz * linear / glm::vec3(0.95047f, 1.0f, 1.08883f);
    auto f = [](float t) {
        return t > 216.0f / 24389.0f ? std::cbrt(t) : (24389.0f / 27.0f * t + 16.0f) / 116.0f;
    };
    const glm::vec3 g(f(xyz.x), f(xyz.y), f(xyz.z));
    return {116.0f * g.y - 16.0f, 500.0f * (g.x - g.y), 200.0f * (g.y - g.z)};
}

glm::vec3 SeenAs(const glm::vec4& srgb, const Vision& vision) {
    const glm::vec3 linear(ToLinear(srgb.r), ToLinear(srgb.g), ToLinear(srgb.b));
    return ToLab(glm::clamp(vision.toSimulated * linear, 0.0f, 1.0f));
}

const char* Name(SideType side) {
    constexpr std::array kNames{"House", "Tree", "Land", "River", "Railway", "Farm"};
    return kNames[static_cast<size_t>(side)];
}

// CIE76 difference that two terrains keep in every view.
constexpr float kMinimumDeltaE = 12.0f;

TEST(PaletteTest, TerrainsStayApartUnderEveryColourVision) {
    for (const Vision& vision : kVisions) {
        for (size_t i = 0; i < kTerrains.size(); ++i) {
            for (size_t j = i + 1; j < kTerrains.size(); ++j) {
                const glm::vec3 a = SeenAs(Look::Palette::Terrain(kTerrains[i]), vision);
                const glm::vec3 b = SeenAs(Look::Palette::Terrain(kTerrains[j]), vision);
                EXPECT_GT(glm::distance(a, b), kMinimumDeltaE)
                    << Name(kTerrains[i]) << " and " << Name(kTerrains[j]) << " under " << vision.name;
            }
        }
    }
}

// The simulation itself: a grey stays grey in every view (each matrix row sums to one), and a
// brick red and an olive green that a deuteranope confuses come out close in that view.
TEST(PaletteTest, SimulationKeepsGreysAndMergesRedWithGreen) {
    const glm::vec4 grey(0.5f, 0.5f, 0.5f, 1.0f);
    for (const Vision& vision : kVisions)
        EXPECT_LT(glm::distance(SeenAs(grey, vision), SeenAs(grey, kVisions[0])), 1.5f) << vision.name;
    const glm::vec4 red = Look::Palette::FromHex(0xC8503C);
    const glm::vec4 green = Look::Palette::FromHex(0x7A8A2A);
    EXPECT_GT(glm::distance(SeenAs(red, kVisions[0]), SeenAs(green, kVisions[0])), 30.0f);
    EXPECT_LT(glm::distance(SeenAs(red, kVisions[2]), SeenAs(green, kVisions[2])), kMinimumDeltaE);
}

TEST(PaletteTest, FromHexReadsChannelsInOrder) {
    const glm::vec4 color = Look::Palette::FromHex(0xFF8000);
    EXPECT_FLOAT_EQ(color.r, 1.0f);
    EXPECT_NEAR(color.g, 128.0f / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(color.b, 0.0f);
    EXPECT_FLOAT_EQ(color.a, 1.0f);
}

} // namespace
