/*
 * Each LateUpdate steps the highest-priority virtual camera, then copies its pose here; with none
 * active, this transform stays put.
 */
#include "engine/render/CameraBrain.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/VirtualCamera.h"

namespace Engine {

VirtualCamera* CameraBrain::activeVirtualCamera() const {
    return active_.Get();
}

void CameraBrain::LateUpdate() {
    VirtualCamera* live = VirtualCamera::HighestPriorityActive();
    // Stored before the early return, so the getter reports null too.
    active_ = live;
    if (!live) return;
    live->UpdateFollow(Time::deltaTime());
    transform()->SetPosition(live->transform()->position());
    transform()->SetRotation(live->transform()->rotation());
}

} // namespace Engine
