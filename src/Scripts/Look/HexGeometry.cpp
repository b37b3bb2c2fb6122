/*
 * Turns side and corner numbers into directions and points on a tile, all derived from
 * DirectionAt.
 */
#include "src/Scripts/Look/HexGeometry.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace Look {

glm::vec3 DirectionAt(float degrees) {
    const float radians = glm::radians(degrees);
    return {std::sin(radians), 0.0f, std::cos(radians)};
}

glm::vec3 SideDirection(int side) {
    // Side 1 gives 90 degrees, midway between its corners at 60 and 120.
    return DirectionAt(30.0f + 60.0f * static_cast<float>(side));
}

glm::vec3 CornerDirection(int corner) {
    return DirectionAt(60.0f * static_cast<float>(corner));
}

glm::vec3 SideTangent(int side) {
    // Side 5 asks for corner 6, which needs no wrapping since 360 degrees points the same way as
    // 0.
    return glm::normalize(CornerDirection(side + 1) - CornerDirection(side));
}

glm::vec3 WedgePoint(int side, float along, float across, float y) {
    glm::vec3 point = SideDirection(side) * along + SideTangent(side) * across;
    point.y = y;
    return point;
}

} // namespace Look
