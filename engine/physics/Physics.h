#pragma once
#include "engine/math/Ray.h"
#include "engine/physics/LayerMask.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <limits>
#include <vector>

namespace Engine {

class Collider;
class GameObject;

// Where a cast met a collider.
struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f}; // outward from the collider's surface
    float distance = 0.0f;  // along the cast, in world units
};

// Collision queries against every collider that is enabled and active, on a layer in the
// mask, placed where its transform stands at the moment of the query. Each query reads
// only the grid cells its region covers. Results are deterministic: equal distances go
// to the lower instance id.
class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // Colliders touching the sphere, ordered by instance id.
    static std::vector<Collider*> OverlapSphere(const glm::vec3& centre, float radius,
                                                LayerMask mask = LayerMask::Everything());
    // The same into found (emptied first), which keeps its capacity: no allocation once warm.
    static void OverlapSphere(const glm::vec3& centre, float radius, std::vector<Collider*>& found,
                              LayerMask mask = LayerMask::Everything());

    // The nearest collider the ray enters within maxDistance. A ray that starts inside a
    // collider passes through it.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        LayerMask mask = LayerMask::Everything());
    // Every collider the ray enters within maxDistance, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                              LayerMask mask = LayerMask::Everything());

    // Sweeps a box (half extents, orientation) from centre along direction and reports the
    // first collider it touches within maxDistance. Colliders the box overlaps at its
    // start are passed through.
    static bool BoxCast(const glm::vec3& centre, const glm::vec3& halfExtents, const glm::vec3& direction,
                        RaycastHit& hit, const glm::quat& orientation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                        float maxDistance = kInfinity, LayerMask mask = LayerMask::Everything());

    // Casts the ray (from the pointer) and calls OnMouseDown on every enabled behaviour of
    // the hit collider's object. Returns that object; null when nothing was hit or the
    // handlers destroyed it.
    static GameObject* PickAndSendMouseDown(const Ray& ray, LayerMask mask = LayerMask::Everything());
    // The same with OnMouseTap, for a tap that ended along the ray.
    static GameObject* PickAndSendMouseTap(const Ray& ray, LayerMask mask = LayerMask::Everything());
};

} // namespace Engine
