/*
 * Picks the live camera from the enabled ones and eases a following camera's position towards its
 * goal.
 */
#include "engine/render/VirtualCamera.h"

#include "engine/render/EnabledComponents.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
constexpr float kResidualAfterDamping = 0.01f;
}

VirtualCamera* VirtualCamera::HighestPriorityActive() {
    VirtualCamera* best = nullptr;
    for (const auto& candidate : EnabledComponents<VirtualCamera>::Get())
        if (!best || candidate->priority >= best->priority) best = candidate.Get();
    return best;
}

void VirtualCamera::UpdateFollow(float deltaSeconds) {
    Transform* target = follow.Get();
    if (!target) {
        // Losing the target forgets the state, so a target set later snaps instead of easing from
        // an old position.
        hasFollowState_ = false;
        return;
    }
    const glm::vec3 goal = target->position() + followOffset;
    if (!hasFollowState_ || followed_ != target || dampingSeconds <= 0.0f) {
        followPosition_ = goal;
    } else {
        // The share kept depends on total time, not on frame rate: with dampingSeconds 1, two
        // steps of 0.5 s keep 0.1 each, 0.01 together, just as one step of 1 s does.
        const float keep = std::pow(kResidualAfterDamping, std::max(deltaSeconds, 0.0f) / dampingSeconds);
        followPosition_ = goal + (followPosition_ - goal) * keep;
    }
    followed_ = target;
    hasFollowState_ = true;
    transform()->SetPosition(followPosition_);
}

void VirtualCamera::OnEnable() {
    hasFollowState_ = false;
    EnabledComponents<VirtualCamera>::Add(this);
}

void VirtualCamera::OnDisable() {
    EnabledComponents<VirtualCamera>::Remove(this);
}

} // namespace Engine
