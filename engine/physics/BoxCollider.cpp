/*
 * Keeps a box's local centre and clamped edge lengths, and derives the world shape from the
 * transform on each call.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <glm/gtc/quaternion.hpp>

namespace Engine {

BoxCollider::BoxCollider(const glm::vec3& center, const glm::vec3& size) : center_(center) {
    SetSize(size);
}

void BoxCollider::SetCenter(const glm::vec3& center) {
    center_ = center;
    MarkShapeChanged();
}

void BoxCollider::SetSize(const glm::vec3& size) {
    // Written as a negated >= so that NaN, which fails the comparison, is caught as well.
    if (!(size.x >= 0.0f && size.y >= 0.0f && size.z >= 0.0f)) {
        Log::Warning("BoxCollider: size has a negative or undefined edge; using 0 for it");
    }
    size_ = glm::vec3(size.x >= 0.0f ? size.x : 0.0f, size.y >= 0.0f ? size.y : 0.0f,
                      size.z >= 0.0f ? size.z : 0.0f);
    MarkShapeChanged();
}

WorldShape BoxCollider::ComputeWorldShape() const {
    const Transform* placement = transform();
    // The absolute scale keeps mirrored objects from getting negative half extents: size 2 at
    // scale -3 gives 0.5 * 2 * 3 = 3.
    return WorldBox{placement->TransformPoint(center_), glm::mat3_cast(placement->rotation()),
                    0.5f * size_ * glm::abs(placement->lossyScale())};
}

} // namespace Engine
