/*
 * Gathers flat-coloured polygons into one MeshData and turns it into a Mesh. Every shape breaks
 * down into faces that reach AddPolygon, which writes the vertices and triangles; solid shapes
 * pass through AddFacing first, so their own corner order does not matter. Calls add to what is
 * already there, so several shapes can share one mesh. Build hands over a copy and leaves the
 * builder's data in place.
 */
#include "engine/render/MeshBuilder.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec2.hpp>
#include <vector>

namespace Engine {

namespace {

constexpr int kMinimumSegments = 3;

// Corners run from +x towards +z at the height of the centre. Six corners starting at 30 degrees
// lie at 30, 90, 150, 210, 270 and 330, and the one at 90 is on +z.
std::vector<glm::vec3> Ring(const glm::vec3& center, float radius, int corners, float firstCornerDegrees) {
    std::vector<glm::vec3> ring;
    for (int i = 0; i < corners; ++i) {
        const float angle =
            glm::radians(firstCornerDegrees + 360.0f * static_cast<float>(i) / static_cast<float>(corners));
        ring.push_back(center + radius * glm::vec3(std::cos(angle), 0.0f, std::sin(angle)));
    }
    return ring;
}

// Fewer than three corners enclose no area, so the count is raised to the minimum with a warning.
int CheckedSegments(int segments) {
    if (segments >= kMinimumSegments) return segments;
    Log::Warning("MeshBuilder: " + std::to_string(segments) + " segments is too few; using 3");
    return kMinimumSegments;
}

} // namespace

// Expects a flat, convex polygon: one normal serves all corners, and the triangles fan out from
// the first. Vertices are not shared between polygons, which keeps the edges hard.
void MeshBuilder::AddPolygon(std::span<const glm::vec3> corners, const glm::vec4& color) {
    if (corners.size() < 3) {
        Log::Warning("MeshBuilder: a polygon needs three corners");
        return;
    }
    const glm::vec3 edgeCross = glm::cross(corners[1] - corners[0], corners[2] - corners[0]);
    const float length = glm::length(edgeCross);
    // When the first three corners lie on one line the cross product has no length, and up is used
    // to avoid dividing by zero.
    const glm::vec3 normal = length > 0.0f ? edgeCross / length : glm::vec3(0.0f, 1.0f, 0.0f);
    // Taken before the corners are added, so it is the index of the polygon's first vertex.
    const auto first = static_cast<uint32_t>(data_.positions.size());
    for (const glm::vec3& corner : corners) {
        data_.positions.push_back(corner);
        data_.normals.push_back(normal);
        data_.colors.push_back(color);
    }
    // A polygon of n corners gives n - 2 triangles. Four corners with first = 8 give 8, 9, 10 and
    // 8, 10, 11.
    for (uint32_t i = 1; i + 1 < corners.size(); ++i) {
        data_.indices.push_back(first);
        data_.indices.push_back(first + i);
        data_.indices.push_back(first + i + 1);
    }
}

void MeshBuilder::AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                              const glm::vec4& color) {
    const std::array corners{a, b, c};
    AddPolygon(corners, color);
}

void MeshBuilder::AddQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                          const glm::vec4& color) {
    const std::array corners{a, b, c, d};
    AddPolygon(corners, color);
}

// Picks the winding whose normal points along outward, which needs only a rough direction and no
// unit length. There must be at least three corners, as they are read before AddPolygon counts
// them.
void MeshBuilder::AddFacing(std::span<const glm::vec3> corners, const glm::vec3& outward,
                            const glm::vec4& color) {
    const glm::vec3 normal = glm::cross(corners[1] - corners[0], corners[2] - corners[0]);
    if (glm::dot(normal, outward) >= 0.0f) {
        AddPolygon(corners, color);
        return;
    }
    // Walking the corners backwards turns the normal round without changing the shape.
    std::vector<glm::vec3> reversed(corners.rbegin(), corners.rend());
    AddPolygon(reversed, color);
}

void MeshBuilder::AddBox(const glm::vec3& center, const glm::vec3& size, const glm::vec4& color) {
    const glm::vec3 half = size * 0.5f;
    // Each face: its axis and the two axes spanning it.
    for (int axis = 0; axis < 3; ++axis) {
        // Taking the axes in turn gives y and z for x, z and x for y, and x and y for z.
        const int u = (axis + 1) % 3;
        const int v = (axis + 2) % 3;
        for (float side : {-1.0f, 1.0f}) {
            glm::vec3 outward(0.0f);
            outward[axis] = side;
            // Corners around the face; AddFacing picks the winding.
            constexpr std::array<glm::vec2, 4> signs{glm::vec2(-1.0f, -1.0f), glm::vec2(1.0f, -1.0f),
                                                     glm::vec2(1.0f, 1.0f), glm::vec2(-1.0f, 1.0f)};
            std::array<glm::vec3, 4> corners;
            for (size_t i = 0; i < 4; ++i) {
                // The product sets the distance along the face's axis and the next two lines fill
                // the others. For size (2, 4, 6), axis 1 and side 1, the first corner's offset is
                // (-1, 2, -3).
                glm::vec3 offset = outward * half;
                offset[u] = signs[i].x * half[u];
                offset[v] = signs[i].y * half[v];
                corners[i] = center + offset;
            }
            AddFacing(corners, outward, color);
        }
    }
}

// The ring is the bottom face; the top is the same ring raised by height. It should be flat and
// convex, since both ends are drawn as fans.
void MeshBuilder::AddRingPrism(std::span<const glm::vec3> ring, float height, const glm::vec4& color) {
    const glm::vec3 up(0.0f, height, 0.0f);
    std::vector<glm::vec3> top;
    for (const glm::vec3& corner : ring)
        top.push_back(corner + up);
    AddFacing(top, {0.0f, 1.0f, 0.0f}, color);
    AddFacing(ring, {0.0f, -1.0f, 0.0f}, color);
    // The average of the corners serves as the middle, from which each side's outward direction is
    // measured.
    glm::vec3 center(0.0f);
    for (const glm::vec3& corner : ring)
        center += corner / static_cast<float>(ring.size());
    for (size_t i = 0; i < ring.size(); ++i) {
        const glm::vec3& a = ring[i];
        // The remainder closes the ring: with six corners the last side joins corner 5 to corner
        // 0.
        const glm::vec3& b = ring[(i + 1) % ring.size()];
        const std::array side{a, b, b + up, a + up};
        // From the middle to the midpoint of the bottom edge, which points out of the side.
        AddFacing(side, (a + b) * 0.5f - center, color);
    }
}

void MeshBuilder::AddHexPrism(const glm::vec3& baseCenter, float radius, float height, const glm::vec4& color,
                              float firstCornerDegrees) {
    AddRingPrism(Ring(baseCenter, radius, 6, firstCornerDegrees), height, color);
}

void MeshBuilder::AddCylinder(const glm::vec3& baseCenter, float radius, float height, int segments,
                              const glm::vec4& color) {
    AddRingPrism(Ring(baseCenter, radius, CheckedSegments(segments), 0.0f), height, color);
}

void MeshBuilder::AddCone(const glm::vec3& baseCenter, float radius, float height, int segments,
                          const glm::vec4& color) {
    const std::vector<glm::vec3> ring = Ring(baseCenter, radius, CheckedSegments(segments), 0.0f);
    const glm::vec3 apex = baseCenter + glm::vec3(0.0f, height, 0.0f);
    AddFacing(ring, {0.0f, -1.0f, 0.0f}, color);
    for (size_t i = 0; i < ring.size(); ++i) {
        const glm::vec3& a = ring[i];
        const glm::vec3& b = ring[(i + 1) % ring.size()];
        const std::array side{a, b, apex};
        // This direction is level while the side slopes, but AddFacing needs only the sign of the
        // dot product.
        AddFacing(side, (a + b) * 0.5f - baseCenter, color);
    }
}

// The Mesh constructor checks the copied data. The builder can be extended and built again, giving
// a separate mesh with its own id.
std::shared_ptr<Mesh> MeshBuilder::Build(std::string name) const {
    return std::make_shared<Mesh>(data_, std::move(name));
}

} // namespace Engine
