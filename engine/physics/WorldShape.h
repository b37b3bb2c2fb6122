#pragma once
#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>
#include <variant>

namespace Engine {

// An axis-aligned box in world space, the broad-phase bounds of a shape.
struct Aabb {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    bool Overlaps(const Aabb& other) const {
        return min.x <= other.max.x && other.min.x <= max.x && min.y <= other.max.y && other.min.y <= max.y &&
               min.z <= other.max.z && other.min.z <= max.z;
    }
};

struct WorldSphere {
    glm::vec3 centre{0.0f};
    float radius = 0.0f;
};

// An oriented box: axes are the unit columns of a rotation matrix.
struct WorldBox {
    glm::vec3 centre{0.0f};
    glm::mat3 axes{1.0f};
    glm::vec3 halfExtents{0.0f};
};

// A collider as it stands in the world at the moment of a query.
using WorldShape = std::variant<WorldSphere, WorldBox>;

Aabb BoundsOf(const WorldShape& shape);
Aabb BoundsOf(const WorldBox& box);

} // namespace Engine
