#pragma once
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeRegistry.h"

#include <glm/vec3.hpp>
#include <string_view>

namespace Engine {

// A box in the object's local space: it turns with the world rotation and stretches with
// the lossy scale of its transform.
class BoxCollider final : public Collider {
public:
    static constexpr std::string_view kTypeName = "BoxCollider";

    BoxCollider() = default;
    BoxCollider(const glm::vec3& center, const glm::vec3& size);

    const glm::vec3& center() const { return center_; }
    // Full edge lengths, not half extents.
    const glm::vec3& size() const { return size_; }
    void SetCenter(const glm::vec3& center);
    // Negative edge lengths are reported and taken as zero.
    void SetSize(const glm::vec3& size);

    WorldShape ComputeWorldShape() const override;

    // Read into templates only (not live): a live collider changes through its setters.
    static void Reflect(TypeBuilder<BoxCollider>& type) { type.Field("center", &BoxCollider::center_).Field("size", &BoxCollider::size_); }

private:
    glm::vec3 center_{0.0f};
    glm::vec3 size_{1.0f};
};

} // namespace Engine
