/*
 * Builds small solids from flat polygons that go straight into the caller's MeshBuilder. The shape
 * functions work out corners without minding their winding and pass a rough outward direction
 * along; AddFace, where they all end, compares the two and settles the order. Walls carry the
 * prisms, and prisms carry the turned box. Nothing is kept between calls.
 */
#include "src/Scripts/Look/LowPoly.h"

#include "src/Scripts/Look/HexGeometry.h"

#include <array>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <vector>

namespace Look {

namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};

// An empty span gives 0 / 0, so NaN; in AddPrismSides that stays harmless because there are then
// no edges to loop over.
glm::vec3 Centroid(std::span<const glm::vec3> points) {
    glm::vec3 sum(0.0f);
    for (const glm::vec3& point : points)
        sum += point;
    return sum / static_cast<float>(points.size());
}

// Right-hand neighbour of a ground direction (a quarter turn about y).
glm::vec3 Across(const glm::vec3& forward) {
    // Keeps the length of a level vector: +z (0, 0, 1) becomes +x (1, 0, 0). The box and roof code
    // relies on that when it scales the result.
    return {forward.z, 0.0f, -forward.x};
}

} // namespace

void AddFace(Engine::MeshBuilder& builder, std::span<const glm::vec3> corners, const glm::vec3& outward,
             const glm::vec4& color) {
    if (corners.size() < 3) return;
    // Only the first three corners decide the facing, so they must not lie on one line: the normal
    // would be zero and the given order would stand, whatever outward says. For example (0,0,0),
    // (0,0,1), (1,0,0) gives (0,1,0), which is kept for an upward face and reversed for a downward
    // one.
    const glm::vec3 normal = glm::cross(corners[1] - corners[0], corners[2] - corners[0]);
    if (glm::dot(normal, outward) >= 0.0f) {
        builder.AddPolygon(corners, color);
        return;
    }
    const std::vector<glm::vec3> reversed(corners.rbegin(), corners.rend());
    builder.AddPolygon(reversed, color);
}

void AddWall(Engine::MeshBuilder& builder, const glm::vec3& p, const glm::vec3& q, float bottomY, float topY,
             const glm::vec3& outward, const glm::vec4& color) {
    // Also drops walls whose top lies below their bottom, so callers may pass heights that meet or
    // cross.
    if (topY - bottomY < 1e-4f) return;
    const std::array corners{glm::vec3(p.x, bottomY, p.z), glm::vec3(q.x, bottomY, q.z),
                             glm::vec3(q.x, topY, q.z), glm::vec3(p.x, topY, p.z)};
    AddFace(builder, corners, outward, color);
}

void AddPrismSides(Engine::MeshBuilder& builder, std::span<const glm::vec3> footprint, float bottomY,
                   float topY, const glm::vec4& color) {
    const glm::vec3 center = Centroid(footprint);
    for (size_t i = 0; i < footprint.size(); ++i) {
        const glm::vec3& a = footprint[i];
        const glm::vec3& b = footprint[(i + 1) % footprint.size()];
        // From the footprint's centre to the edge's midpoint. This points out of the solid for a
        // convex footprint, whichever way round its corners are listed.
        AddWall(builder, a, b, bottomY, topY, (a + b) * 0.5f - center, color);
    }
}

void AddPrism(Engine::MeshBuilder& builder, std::span<const glm::vec3> footprint, float bottomY, float topY,
              const glm::vec4& color) {
    std::vector<glm::vec3> top;
    for (const glm::vec3& corner : footprint)
        top.emplace_back(corner.x, topY, corner.z);
    AddFace(builder, top, kUp, color);
    AddPrismSides(builder, top, bottomY, topY, color);
}

namespace {

// Corners of a box's footprint: back left, front left, front right, back right.
std::array<glm::vec3, 4> BoxFootprint(const glm::vec3& baseCenter, const glm::vec3& forward,
                                      const glm::vec3& size) {
    const glm::vec3 along = glm::normalize(glm::vec3(forward.x, 0.0f, forward.z)) * (size.z * 0.5f);
    // along is already half the length, so the ratio turns it into half the width: for size.x 0.2
    // and size.z 0.4, along measures 0.2 and across 0.2 * 0.5 = 0.1. The length must not be zero,
    // and forward needs a level part to normalize.
    const glm::vec3 across = Across(along) * (size.x / size.z);
    return {baseCenter - along - across, baseCenter + along - across, baseCenter + along + across,
            baseCenter - along + across};
}

} // namespace

void AddTurnedBox(Engine::MeshBuilder& builder, const glm::vec3& baseCenter, const glm::vec3& forward,
                  const glm::vec3& size, const glm::vec4& color) {
    const std::array footprint = BoxFootprint(baseCenter, forward, size);
    AddPrism(builder, footprint, baseCenter.y, baseCenter.y + size.y, color);
}

void AddSlab(Engine::MeshBuilder& builder, const glm::vec3& baseCenter, const glm::vec3& forward,
             const glm::vec3& size, const glm::vec4& color) {
    const std::array footprint = BoxFootprint(baseCenter, forward, size);
    const float topY = baseCenter.y + size.y;
    std::array<glm::vec3, 4> top;
    for (size_t i = 0; i < 4; ++i)
        top[i] = {footprint[i].x, topY, footprint[i].z};
    AddFace(builder, top, kUp, color);
    // Corner 3 to corner 0 runs across the box towards its left, which suits the wall over corners
    // 0 and 1; the opposite wall takes the negative. The edges 1-2 and 3-0 are the ends left open.
    const glm::vec3 outward = footprint[0] - footprint[3];
    AddWall(builder, footprint[0], footprint[1], baseCenter.y, topY, outward, color);
    AddWall(builder, footprint[2], footprint[3], baseCenter.y, topY, -outward, color);
}

void AddGableRoof(Engine::MeshBuilder& builder, const glm::vec3& baseCenter, const glm::vec3& forward,
                  float width, float length, float height, const glm::vec4& color,
                  const glm::vec4& gableColor) {
    const glm::vec3 along = glm::normalize(glm::vec3(forward.x, 0.0f, forward.z)) * (length * 0.5f);
    const glm::vec3 across = Across(along) * (width / length);
    const glm::vec3 rise(0.0f, height, 0.0f);
    const glm::vec3 backLeft = baseCenter - along - across, frontLeft = baseCenter + along - across;
    const glm::vec3 frontRight = baseCenter + along + across, backRight = baseCenter - along + across;
    const glm::vec3 ridgeBack = baseCenter - along + rise, ridgeFront = baseCenter + along + rise;
    const std::array left{backLeft, frontLeft, ridgeFront, ridgeBack};
    const std::array right{backRight, frontRight, ridgeFront, ridgeBack};
    // Not the slope's exact normal, only a direction on its outer side, which is all AddFace
    // needs. With width 0.4 and height 0.3 the true normal goes 0.2 up for 0.3 out, and this
    // vector 0.3 up for 0.2 out; their dot product is 0.12, so positive.
    AddFace(builder, left, rise - across, color);
    AddFace(builder, right, rise + across, color);
    const std::array front{frontLeft, frontRight, ridgeFront};
    const std::array back{backLeft, backRight, ridgeBack};
    AddFace(builder, front, along, gableColor);
    AddFace(builder, back, -along, gableColor);
}

void AddSpike(Engine::MeshBuilder& builder, const glm::vec3& baseCenter, float radius, float height,
              int segments, float turnDegrees, const glm::vec4& color) {
    const std::vector<glm::vec3> ring = RegularPolygon(baseCenter, radius, segments, turnDegrees);
    const glm::vec3 apex = baseCenter + glm::vec3(0.0f, height, 0.0f);
    for (size_t i = 0; i < ring.size(); ++i) {
        const glm::vec3& a = ring[i];
        const glm::vec3& b = ring[(i + 1) % ring.size()];
        const std::array side{a, b, apex};
        // The added rise tilts the direction to match a cone's slope: for radius 0.1 and height
        // 0.2 it is 0.05, and (0.1 out, 0.05 up) is perpendicular to the slant (0.1 in, 0.2 up).
        // The height must not be zero.
        AddFace(builder, side, (a + b) * 0.5f - baseCenter + glm::vec3(0.0f, radius * radius / height, 0.0f),
                color);
    }
}

void AddPuff(Engine::MeshBuilder& builder, const glm::vec3& center, const glm::vec3& radii, int segments,
             const glm::vec4& color, const glm::vec4& shadeColor) {
    // Latitudes of the band edges: south pole, two rings, north pole.
    constexpr std::array kLatitudeDegrees{-90.0f, -25.0f, 35.0f, 90.0f};
    // A step equal to segments comes round to 360 degrees, which closes the ring without a modulo.
    // With 6 segments, ring 1 starts at 30 degrees and ring 2 at 0.
    auto point = [&](int ring, int step) {
        const float latitude = glm::radians(kLatitudeDegrees[ring]);
        // Alternate rings are turned half a step so the facets interlock.
        const float longitude =
            glm::radians((static_cast<float>(step) + 0.5f * static_cast<float>(ring % 2)) * 360.0f /
                         static_cast<float>(segments));
        const glm::vec3 unit(std::cos(latitude) * std::sin(longitude), std::sin(latitude),
                             std::cos(latitude) * std::cos(longitude));
        return center + unit * radii;
    };
    auto faceColor = [&](const glm::vec3& outward) {
        // Maps the direction's y from -1..1 to 0..1 before blending. A sideways face gets 0.5,
        // which smoothstep turns into about 0.62, so it leans towards color rather than sitting
        // halfway.
        const float up = glm::normalize(outward).y * 0.5f + 0.5f;
        return glm::mix(shadeColor, color, glm::smoothstep(0.15f, 0.75f, up));
    };
    for (int ring = 0; ring < 3; ++ring) {
        for (int step = 0; step < segments; ++step) {
            const glm::vec3 a = point(ring, step), b = point(ring, step + 1);
            const glm::vec3 c = point(ring + 1, step + 1), d = point(ring + 1, step);
            // At the south pole a and b coincide, and in the last band c and d do, so one triangle
            // fills each cell there. A middle cell has four distinct corners that do not lie in
            // one plane, because of the half-step turn, and is split along b-d.
            if (ring == 0) {
                const std::array triangle{a, c, d};
                AddFace(builder, triangle, Centroid(triangle) - center,
                        faceColor(Centroid(triangle) - center));
            } else if (ring == 2) {
                const std::array triangle{a, b, d};
                AddFace(builder, triangle, Centroid(triangle) - center,
                        faceColor(Centroid(triangle) - center));
            } else {
                const std::array first{a, b, d};
                const std::array second{b, c, d};
                AddFace(builder, first, Centroid(first) - center, faceColor(Centroid(first) - center));
                AddFace(builder, second, Centroid(second) - center, faceColor(Centroid(second) - center));
            }
        }
    }
}

std::vector<glm::vec3> RegularPolygon(const glm::vec3& center, float radius, int corners,
                                      float firstDegrees) {
    std::vector<glm::vec3> ring;
    // A negative count cast to size_t would ask for an enormous reservation; this way it yields an
    // empty ring, as zero does.
    ring.reserve(corners > 0 ? static_cast<size_t>(corners) : 0);
    for (int i = 0; i < corners; ++i)
        ring.push_back(center + radius * DirectionAt(firstDegrees + 360.0f * static_cast<float>(i) /
                                                                        static_cast<float>(corners)));
    return ring;
}

} // namespace Look
