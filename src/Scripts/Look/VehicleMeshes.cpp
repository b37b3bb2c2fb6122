#include "src/Scripts/Look/LookMeshes.h"
#include "src/Scripts/Look/LowPoly.h"
#include "src/Scripts/Look/Palette.h"

#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <string>
#include <vector>

namespace Look {

namespace {

constexpr glm::vec3 kForward{0.0f, 0.0f, 1.0f};
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
// The shapes below are drawn at this size: large enough to read from the game's camera while
// staying inside a channel.
constexpr float kVehicleScale = 1.25f;

std::shared_ptr<Engine::Mesh> BuildScaled(const Engine::MeshBuilder& builder, std::string name) {
    Engine::MeshData data = builder.data();
    for (glm::vec3& position : data.positions)
        position *= kVehicleScale;
    return std::make_shared<Engine::Mesh>(std::move(data), std::move(name));
}

// A hull whose deck outline (a pointed bow at +z) narrows towards the keel.
void AddHull(Engine::MeshBuilder& builder, float halfWidth, float halfLength, float keelY, float deckY) {
    auto outline = [&](float scale, float y) {
        return std::array{glm::vec3(-halfWidth * scale, y, -halfLength * scale),
                          glm::vec3(-halfWidth * scale, y, halfLength * 0.45f),
                          glm::vec3(0.0f, y, halfLength * (0.7f + 0.3f * scale)),
                          glm::vec3(halfWidth * scale, y, halfLength * 0.45f),
                          glm::vec3(halfWidth * scale, y, -halfLength * scale)};
    };
    const auto deck = outline(1.0f, deckY);
    const auto keel = outline(0.6f, keelY);
    AddFace(builder, deck, kUp, Palette::kDeck);
    for (size_t i = 0; i < deck.size(); ++i) {
        const size_t next = (i + 1) % deck.size();
        const std::array side{keel[i], keel[next], deck[next], deck[i]};
        const glm::vec3 out = (deck[i] + deck[next]) * 0.5f - glm::vec3(0.0f, deckY, 0.0f);
        AddFace(builder, side, out, Palette::kHull);
    }
}

std::shared_ptr<Engine::Mesh> BuildBoat() {
    Engine::MeshBuilder builder;
    AddHull(builder, 0.045f, 0.12f, -0.02f, 0.03f);
    AddTurnedBox(builder, {0.0f, 0.03f, -0.055f}, kForward, {0.06f, 0.04f, 0.06f}, Palette::kWall);
    AddGableRoof(builder, {0.0f, 0.07f, -0.055f}, kForward, 0.072f, 0.07f, 0.025f, Palette::kRoof,
                 Palette::kWall);
    const std::vector<glm::vec3> mast = RegularPolygon({0.0f, 0.0f, 0.02f}, 0.006f, 4, 45.0f);
    AddPrism(builder, mast, 0.03f, 0.2f, Palette::kTrunk);
    // A triangular sail behind the mast, seen from both sides.
    const std::array sail{glm::vec3(0.0f, 0.06f, 0.015f), glm::vec3(0.0f, 0.19f, 0.015f),
                          glm::vec3(0.0f, 0.06f, 0.09f)};
    AddFace(builder, sail, {1.0f, 0.0f, 0.0f}, Palette::kSail);
    AddFace(builder, sail, {-1.0f, 0.0f, 0.0f}, Palette::kSail);
    return BuildScaled(builder, "Boat");
}

// A regular polygon standing upright around center, facing along normal (a wheel, a boiler end).
std::vector<glm::vec3> UprightPolygon(const glm::vec3& center, const glm::vec3& normal, float radius,
                                      int corners) {
    const glm::vec3 side = glm::normalize(glm::cross(kUp, normal));
    std::vector<glm::vec3> polygon;
    for (int i = 0; i < corners; ++i) {
        const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(corners);
        polygon.push_back(center + (kUp * std::cos(angle) + side * std::sin(angle)) * radius);
    }
    return polygon;
}

// A boiler lying along z from backZ to frontZ, with its front end closed.
void AddBoiler(Engine::MeshBuilder& builder, float centerY, float radius, float backZ, float frontZ) {
    const std::vector<glm::vec3> front = UprightPolygon({0.0f, centerY, frontZ}, kForward, radius, 6);
    const std::vector<glm::vec3> back = UprightPolygon({0.0f, centerY, backZ}, kForward, radius, 6);
    AddFace(builder, front, kForward, Palette::kTrainDark);
    for (size_t i = 0; i < front.size(); ++i) {
        const size_t next = (i + 1) % front.size();
        const std::array side{back[i], back[next], front[next], front[i]};
        const glm::vec3 out = (front[i] + front[next]) * 0.5f - glm::vec3(0.0f, centerY, frontZ);
        AddFace(builder, side, out, Palette::kTrainBody);
    }
}

std::shared_ptr<Engine::Mesh> BuildTrain() {
    Engine::MeshBuilder builder;
    // Running gear: a footplate and a wheel disc on each side at each axle.
    AddTurnedBox(builder, {0.0f, 0.014f, 0.0f}, kForward, {0.08f, 0.02f, 0.25f}, Palette::kTrainDark);
    for (float z : {-0.07f, 0.07f})
        for (float x : {-1.0f, 1.0f}) {
            const glm::vec3 outward(x, 0.0f, 0.0f);
            const std::vector<glm::vec3> wheel = UprightPolygon({0.041f * x, 0.024f, z}, outward, 0.024f, 6);
            AddFace(builder, wheel, outward, Palette::kTrainDark);
        }
    // Boiler in front, cab with its roof and windows behind, a trim band and the chimney.
    AddBoiler(builder, 0.068f, 0.036f, -0.03f, 0.125f);
    AddTurnedBox(builder, {0.0f, 0.034f, -0.075f}, kForward, {0.088f, 0.08f, 0.09f}, Palette::kTrainBody);
    AddTurnedBox(builder, {0.0f, 0.114f, -0.075f}, kForward, {0.1f, 0.012f, 0.104f}, Palette::kTrainDark);
    AddTurnedBox(builder, {0.0f, 0.078f, -0.075f}, kForward, {0.092f, 0.024f, 0.06f}, Palette::kWindow);
    AddTurnedBox(builder, {0.0f, 0.034f, 0.06f}, kForward, {0.079f, 0.012f, 0.012f}, Palette::kTrainTrim);
    const std::vector<glm::vec3> chimney = RegularPolygon({0.0f, 0.0f, 0.095f}, 0.014f, 4, 45.0f);
    AddPrism(builder, chimney, 0.09f, 0.14f, Palette::kTrainDark);
    return BuildScaled(builder, "Train");
}

} // namespace

std::shared_ptr<Engine::Mesh> BoatMesh() {
    static const std::shared_ptr<Engine::Mesh> mesh = BuildBoat();
    return mesh;
}

std::shared_ptr<Engine::Mesh> TrainMesh() {
    static const std::shared_ptr<Engine::Mesh> mesh = BuildTrain();
    return mesh;
}

} // namespace Look
