/*
 * Copies the main camera's position and rotation onto this object's transform, and leaves the pose
 * alone while no main camera exists.
 */
#include "engine/render/FollowMainCamera.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace Engine {

void FollowMainCamera::LateUpdate() {
    const Camera* camera = Camera::main();
    if (!camera) return;
    transform()->SetPosition(camera->transform()->position());
    transform()->SetRotation(camera->transform()->rotation());
}

} // namespace Engine
