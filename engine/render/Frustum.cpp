/*
 * Takes the six clipping planes out of a view-projection matrix and tests world-space boxes
 * against them, facing inwards.
 */
#include "engine/render/Frustum.h"

#include <glm/geometric.hpp>

namespace Engine {

Frustum::Frustum(const glm::mat4& viewProjection) {
    const auto row = [&](int index) {
        return glm::vec4(viewProjection[0][index], viewProjection[1][index], viewProjection[2][index],
                         viewProjection[3][index]);
    };
    const glm::vec4 w = row(3);
    for (int axis = 0; axis < 3; ++axis) {
        const size_t first = static_cast<size_t>(axis) * 2;
        // A visible point has -w <= x <= w, so w + x and w - x are both non-negative; likewise for
        // y and z.
        planes_[first] = w + row(axis);
        planes_[first + 1] = w - row(axis);
    }
}

bool Frustum::MayContain(const Bounds& box) const {
    for (const glm::vec4& plane : planes_) {
        // The box corner furthest along the plane's normal.
        const glm::vec3 corner(plane.x >= 0.0f ? box.max.x : box.min.x, plane.y >= 0.0f ? box.max.y : box.min.y,
                               plane.z >= 0.0f ? box.max.z : box.min.z);
        // Only the sign matters, so the planes stay unnormalised.
        if (glm::dot(glm::vec3(plane), corner) + plane.w < 0.0f) return false;
    }
    return true;
}

} // namespace Engine
