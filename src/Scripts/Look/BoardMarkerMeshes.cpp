/*
 * Builds the low-poly meshes for a free slot, the star marker and the tray's shelf, each from flat
 * coloured faces and prisms added to a MeshBuilder. The build functions hold the shapes and stay
 * private to the file; the public functions at the end each keep one finished mesh and hand out
 * the same pointer, so all users of a shape share it.
 */
#include "src/Scripts/Look/HexGeometry.h"
#include "src/Scripts/Look/LookMeshes.h"
#include "src/Scripts/Look/LowPoly.h"
#include "src/Scripts/Look/Palette.h"

#include <array>
#include <cmath>
#include <glm/trigonometric.hpp>

namespace Look {

namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};

// A flat plate inside a raised ring: the plate lies at 0.01 and the ring rises to 0.03. Both use
// kInner, so the plate ends where the ring begins.
std::shared_ptr<Engine::Mesh> BuildSlot() {
    constexpr float kOuter = kCornerRadius * 0.94f, kInner = kCornerRadius * 0.8f;
    constexpr float kPlateY = 0.01f, kRimY = 0.03f;
    Engine::MeshBuilder builder;
    const std::vector<glm::vec3> plate = RegularPolygon({0.0f, kPlateY, 0.0f}, kInner, 6, 0.0f);
    AddFace(builder, plate, kUp, Palette::kSlotPlate);
    const std::vector<glm::vec3> outer = RegularPolygon({}, kOuter, 6, 0.0f);
    const std::vector<glm::vec3> inner = RegularPolygon({}, kInner, 6, 0.0f);
    for (size_t i = 0; i < 6; ++i) {
        // Wraps from corner 5 to corner 0, so that the sixth prism closes the ring.
        const size_t next = (i + 1) % 6;
        const std::array rim{inner[i], outer[i], outer[next], inner[next]};
        AddPrism(builder, rim, 0.0f, kRimY, Palette::kSlotRing);
    }
    return builder.Build("Slot");
}

std::shared_ptr<Engine::Mesh> BuildMarker() {
    constexpr int kPoints = 5;
    constexpr float kOuter = 0.11f, kInner = 0.05f, kDepth = 0.035f;
    constexpr float kStemHeight = 0.16f;
    const glm::vec3 center(0.0f, kStemHeight + kOuter, 0.0f);
    Engine::MeshBuilder builder;
    const std::vector<glm::vec3> stem = RegularPolygon({}, 0.012f, 5, 0.0f);
    AddPrism(builder, stem, 0.0f, kStemHeight + 0.02f, Palette::kMarkerStem);
    // The star stands upright facing -z; each outline edge makes a facet with the front and
    // the back apex.
    std::array<glm::vec3, size_t{2} * kPoints> outline;
    for (int i = 0; i < 2 * kPoints; ++i) {
        // Angles run from straight up towards +x, with tips and notches in turn: point 0 is the
        // top tip at radius 0.11, point 1 the notch at 36 degrees and radius 0.05.
        const float angle = glm::radians(36.0f * static_cast<float>(i));
        const float radius = i % 2 == 0 ? kOuter : kInner;
        outline[static_cast<size_t>(i)] = center + glm::vec3(std::sin(angle), std::cos(angle), 0.0f) * radius;
    }
    for (float face : {-1.0f, 1.0f}) {
        const glm::vec3 apex = center + glm::vec3(0.0f, 0.0f, face * kDepth);
        for (size_t i = 0; i < outline.size(); ++i) {
            const glm::vec3& a = outline[i];
            const glm::vec3& b = outline[(i + 1) % outline.size()];
            const std::array facet{a, b, apex};
            // Points from the star's centre through the facet's edge and towards its apex. Front
            // and back facets list their corners in the same order, so this vector is what tells
            // their outer sides apart.
            const glm::vec3 out = (a + b) * 0.5f - center + glm::vec3(0.0f, 0.0f, face * kDepth);
            AddFace(builder, facet, out,
                    i % 2 == 0 ? Palette::kMarkerGlow : Palette::Shade(Palette::kMarkerGlow, 0.9f));
        }
    }
    return builder.Build("ConnectionMarker");
}

// A rounded rectangle in the x-y plane at depth z.
std::vector<glm::vec3> RoundedCard(float width, float height, float radius, float z) {
    constexpr int kCornerSteps = 6;
    std::vector<glm::vec3> outline;
    // The arc centres are inset by the radius, so width and height are the full outer size: width
    // 4 with radius 0.45 gives 1.55. The radius must not exceed half the shorter side.
    const glm::vec2 half(0.5f * width - radius, 0.5f * height - radius);
    const glm::vec2 centres[4] = {{half.x, half.y}, {-half.x, half.y}, {-half.x, -half.y}, {half.x, -half.y}};
    for (int corner = 0; corner < 4; ++corner)
        for (int step = 0; step <= kCornerSteps; ++step) {
            // Corner 1, step 3 is 135 degrees. Each arc ends at the angle where the next begins,
            // but around another centre, which leaves the straight sides between them.
            const float angle = glm::radians(90.0f * (static_cast<float>(corner) + static_cast<float>(step) / kCornerSteps));
            outline.emplace_back(centres[corner].x + radius * std::cos(angle), centres[corner].y + radius * std::sin(angle), z);
        }
    return outline;
}

std::shared_ptr<Engine::Mesh> BuildTrayShelf() {
    constexpr glm::vec3 kTowardsCamera{0.0f, 0.0f, -1.0f};
    constexpr float kRadius = 0.45f, kEdge = 0.09f;
    Engine::MeshBuilder builder;
    // The edge first and a little behind, reaching lower than the card: a shadow under a shelf.
    std::vector<glm::vec3> edge = RoundedCard(kTrayShelfWidth + kEdge, kTrayShelfHeight + kEdge, kRadius + 0.5f * kEdge, 0.02f);
    // The edge is 0.045 larger on each side, so after this shift it shows 0.105 below the card and
    // nothing above it.
    for (glm::vec3& corner : edge) corner.y -= 0.06f;
    AddFace(builder, edge, kTowardsCamera, Palette::kTrayShelfEdge);
    AddFace(builder, RoundedCard(kTrayShelfWidth, kTrayShelfHeight, kRadius, 0.0f), kTowardsCamera, Palette::kTrayShelf);
    return builder.Build("TrayShelf");
}

} // namespace

std::shared_ptr<Engine::Mesh> TrayShelfMesh() {
    // A local static is initialised once, on the first call, even if several threads arrive
    // together.
    static const std::shared_ptr<Engine::Mesh> mesh = BuildTrayShelf();
    return mesh;
}

std::shared_ptr<Engine::Mesh> SlotMesh() {
    static const std::shared_ptr<Engine::Mesh> mesh = BuildSlot();
    return mesh;
}

std::shared_ptr<Engine::Mesh> MarkerMesh() {
    static const std::shared_ptr<Engine::Mesh> mesh = BuildMarker();
    return mesh;
}

} // namespace Look
