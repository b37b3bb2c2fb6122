#pragma once
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeRegistry.h"

#include <glm/vec3.hpp>
#include <string_view>

namespace Engine {

// A sphere in the object's local space. Its world radius is the radius times the largest
// lossy scale component, so it stays a sphere under any scale.
class SphereCollider final : public Collider {
public:
    static constexpr std::string_view kTypeName = "SphereCollider";

    SphereCollider() = default;
    SphereCollider(const glm::vec3& center, float radius);

    const glm::vec3& center() const { return center_; }
    float radius() const { return radius_; }
    void SetCenter(const glm::vec3& center);
    // A negative radius is reported and taken as zero.
    void SetRadius(float radius);

    WorldShape ComputeWorldShape() const override;

    // Read into templates only (not live): a live collider changes through its setters.
    static void Reflect(TypeBuilder<SphereCollider>& type) { type.Field("center", &SphereCollider::center_).Field("radius", &SphereCollider::radius_); }

private:
    glm::vec3 center_{0.0f};
    float radius_ = 0.5f;
};

} // namespace Engine
