#pragma once
#include "engine/math/Ray.h"
#include "engine/physics/WorldShape.h"

#include <optional>

namespace Engine {

// Where a ray or a moving box first touches a shape.
struct ShapeContact {
    float distance = 0.0f;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f}; // outward from the shape that was hit
};

// The stretch [enter, exit] of the line origin + direction * t inside box; enterAxis is
// the slab crossed last on the way in (-1 when the line runs along every slab).
struct LineSpan {
    float enter;
    float exit;
    int enterAxis;
};
std::optional<LineSpan> ClipLineToBox(const glm::vec3& origin, const glm::vec3& direction, const Aabb& box);

glm::vec3 ClosestPointOnBox(const WorldBox& box, const glm::vec3& point);

// Touching counts as overlapping.
bool SphereOverlaps(const WorldSphere& sphere, const WorldShape& shape);
bool SphereOverlaps(const WorldSphere& sphere, const WorldSphere& other);
bool SphereOverlaps(const WorldSphere& sphere, const Aabb& box);

// The first point where the ray enters the shape; none when the ray starts inside it.
// The ray direction must be unit length.
std::optional<ShapeContact> CastRay(const Ray& ray, const WorldShape& shape);
std::optional<ShapeContact> CastRay(const Ray& ray, const WorldSphere& sphere);

// The first contact of box moving along the unit direction; none when the box starts
// overlapping the shape or never reaches it.
std::optional<ShapeContact> CastBox(const WorldBox& box, const glm::vec3& direction, const WorldShape& shape);
std::optional<ShapeContact> CastBox(const WorldBox& box, const glm::vec3& direction, const WorldSphere& sphere);

} // namespace Engine
