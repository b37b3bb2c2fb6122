/*
 * Answers from mesh data alone which colour is seen from above at a point, so that look tests need
 * no rendering.
 */
#pragma once
#include "engine/render/Mesh.h"

#include <glm/glm.hpp>
#include <optional>

namespace LookTest {

// What one sees looking straight down at (x, z): the colour of the highest upward-facing
// triangle over that point, if any.
inline std::optional<glm::vec4> TopColorAt(const Engine::MeshData& data, float x, float z) {
    std::optional<glm::vec4> color;
    float highest = -1e9f;
    const glm::vec2 p(x, z);
    for (size_t t = 0; t + 2 < data.indices.size(); t += 3) {
        const uint32_t ia = data.indices[t], ib = data.indices[t + 1], ic = data.indices[t + 2];
        const glm::vec3 &a = data.positions[ia], &b = data.positions[ib], &c = data.positions[ic];
        if (data.normals[ia].y <= 0.05f) continue;
        const glm::vec2 a2(a.x, a.z), b2(b.x, b.z), c2(c.x, c.z);
        auto edge = [](glm::vec2 u, glm::vec2 v, glm::vec2 w) {
            return (v.x - u.x) * (w.y - u.y) - (v.y - u.y) * (w.x - u.x);
        };
        // Twice the signed area in the x-z plane. Dividing the edge values by it makes the weights
        // positive inside for either winding, and they sum to one: at the centroid each is 1/3.
        const float area = edge(a2, b2, c2);
        if (std::abs(area) < 1e-9f) continue;
        const float wa = edge(b2, c2, p) / area, wb = edge(c2, a2, p) / area, wc = edge(a2, b2, p) / area;
        if (wa < 0.0f || wb < 0.0f || wc < 0.0f) continue;
        const float y = wa * a.y + wb * b.y + wc * c.y;
        // The strict comparison keeps the earlier triangle when two lie at the same height, as on
        // a shared edge.
        if (y > highest) {
            highest = y;
            color = data.colors[ia];
        }
    }
    return color;
}

// An empty colour never matches, so a hole in the mesh counts as different.
inline bool SameColor(const std::optional<glm::vec4>& a, const glm::vec4& b) {
    return a && glm::distance(*a, b) < 1e-4f;
}

} // namespace LookTest
