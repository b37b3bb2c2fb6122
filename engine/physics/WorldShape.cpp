/*
 * Computes the axis-aligned bounds that enclose a world shape, choosing by the variant's type.
 */
#include "engine/physics/WorldShape.h"

#include <glm/common.hpp>

namespace Engine {

Aabb BoundsOf(const WorldBox& box) {
    // Each axis adds its absolute reach: a box of half extents 1, 1, 1 turned 45 degrees about y
    // reaches about 1.414 along x and z.
    const glm::vec3 extent = glm::abs(box.axes[0]) * box.halfExtents.x +
                             glm::abs(box.axes[1]) * box.halfExtents.y +
                             glm::abs(box.axes[2]) * box.halfExtents.z;
    return {box.centre - extent, box.centre + extent};
}

Aabb BoundsOf(const WorldShape& shape) {
    if (const auto* sphere = std::get_if<WorldSphere>(&shape))
        return {sphere->centre - glm::vec3(sphere->radius), sphere->centre + glm::vec3(sphere->radius)};
    return BoundsOf(std::get<WorldBox>(shape));
}

} // namespace Engine
