#pragma once
#include <string_view>
#include "engine/reflect/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

#include <glm/vec3.hpp>

namespace Engine {

// A camera placement the CameraBrain can take. With a follow target its transform is
// driven to target position + offset (damped) every frame, overriding manual moves;
// without one, its transform is used as it stands. Its rotation is always its own.
class VirtualCamera final : public Component {
public:
    static constexpr std::string_view kTypeName = "VirtualCamera";
    Ref<Transform> follow;
    glm::vec3 followOffset{0.0f};
    // About the time to close the gap to the follow position (1% left); 0 snaps.
    float dampingSeconds = 0.0f;
    // The active virtual camera with the highest priority is live; ties go to the one enabled last.
    int priority = 10;

    static VirtualCamera* HighestPriorityActive();

    // Moves the transform towards the follow position over deltaSeconds. The first step
    // after enabling or after a target change snaps.
    void UpdateFollow(float deltaSeconds);

    // Joins the candidates and forgets the damping state.
    void OnEnable() override;
    // Leaves the candidates.
    void OnDisable() override;

private:
    Transform* followed_ = nullptr; // the target the damping state belongs to
    bool hasFollowState_ = false;
    glm::vec3 followPosition_{0.0f};

public:
    static void Reflect(TypeBuilder<VirtualCamera>& type) {
        type.Field("follow", &VirtualCamera::follow)
            .Field("followOffset", &VirtualCamera::followOffset)
            .Field("dampingSeconds", &VirtualCamera::dampingSeconds)
            .Field("priority", &VirtualCamera::priority);
    }
};

} // namespace Engine
