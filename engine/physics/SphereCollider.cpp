/*
 * Keeps a sphere in local space and turns it into a world sphere on request. Both setters call
 * MarkShapeChanged after storing the new value, and the constructor sends its radius through
 * SetRadius so the same check applies.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace Engine {

SphereCollider::SphereCollider(const glm::vec3& center, float radius) : center_(center) {
    SetRadius(radius);
}

void SphereCollider::SetCenter(const glm::vec3& center) {
    center_ = center;
    MarkShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    // Written as a negated comparison so that NaN is caught along with negative values.
    if (!(radius >= 0.0f)) {
        Log::Warning("SphereCollider: radius " + std::to_string(radius) + " is not a length; using 0");
        radius = 0.0f;
    }
    radius_ = radius;
    MarkShapeChanged();
}

WorldShape SphereCollider::ComputeWorldShape() const {
    const Transform* placement = transform();
    const glm::vec3 scale = placement->lossyScale();
    // A mirrored axis has negative scale, hence the absolute values: radius 0.5 under scale (1,
    // -3, 2) becomes 1.5.
    const float largestScale = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    return WorldSphere{placement->TransformPoint(center_), radius_ * largestScale};
}

} // namespace Engine
