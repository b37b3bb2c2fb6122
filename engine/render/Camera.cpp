/*
 * Turns a camera's transform and lens fields into view and projection matrices, and converts
 * between world points and screen pixels with them. The plain methods pass the transform's
 * position to their From versions, so both share one calculation. OnEnable and OnDisable maintain
 * the shared list that main and allCameras read.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/EnabledComponents.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace Engine {

Camera* Camera::main() {
    const auto& cameras = EnabledComponents<Camera>::Get();
    for (const auto& camera : cameras)
        if (camera->gameObject()->CompareTag("MainCamera")) return camera.Get();
    return cameras.empty() ? nullptr : cameras.front().Get();
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> cameras;
    for (const auto& camera : EnabledComponents<Camera>::Get())
        cameras.push_back(camera.Get());
    // Stable, so equal depths keep the order of enabling: depths 1, 0, 1 become 0, then the two 1s
    // as they were.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return cameras;
}

float Camera::aspect() const {
    const glm::ivec2 size = Screen::sizePixels();
    // A drawable with no height would divide by zero, so it counts as square.
    return size.y > 0 ? static_cast<float>(size.x) / static_cast<float>(size.y) : 1.0f;
}

glm::mat4 Camera::ViewMatrix() const { return ViewMatrixFrom(transform()->position()); }

glm::mat4 Camera::ViewMatrixFrom(const glm::vec3& eye) const {
    const Transform* placement = transform();
    return glm::lookAtLH(eye, eye + placement->forward(), placement->up());
}

glm::mat4 Camera::ProjectionMatrix() const {
    // NO means clip depth runs from -1 at the near plane to 1 at the far one; ScreenPointToRayFrom
    // relies on that range.
    return glm::perspectiveLH_NO(glm::radians(fieldOfViewDegrees), aspect(), nearClipPlane, farClipPlane);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return WorldToScreenPointFrom(transform()->position(), world);
}

glm::vec3 Camera::WorldToScreenPointFrom(const glm::vec3& eye, const glm::vec3& world) const {
    const glm::vec4 view = ViewMatrixFrom(eye) * glm::vec4(world, 1.0f);
    const glm::vec4 clip = ProjectionMatrix() * view;
    // clip.w is zero for a point level with the eye, which has no projection and is reported at
    // the screen centre. Behind the camera w is negative and x and y come out mirrored, so check
    // the returned z first.
    const glm::vec2 ndc = clip.w != 0.0f ? glm::vec2(clip) / clip.w : glm::vec2(0.0f);
    const glm::vec2 size(Screen::sizePixels());
    return glm::vec3((ndc * 0.5f + 0.5f) * size, view.z);
}

Ray Camera::ScreenPointToRay(const glm::vec2& pixel) const {
    return ScreenPointToRayFrom(transform()->position(), pixel);
}

Ray Camera::ScreenPointToRayFrom(const glm::vec3& eye, const glm::vec2& pixel) const {
    // The inverse of the mapping in WorldToScreenPointFrom: on a screen 800 wide, pixel 600 gives
    // 0.5.
    const glm::vec2 ndc = pixel / glm::vec2(Screen::sizePixels()) * 2.0f - 1.0f;
    const glm::mat4 clipToWorld = glm::inverse(ProjectionMatrix() * ViewMatrixFrom(eye));
    auto unproject = [&](float ndcDepth) {
        const glm::vec4 world = clipToWorld * glm::vec4(ndc, ndcDepth, 1.0f);
        return glm::vec3(world) / world.w;
    };
    const glm::vec3 nearPoint = unproject(-1.0f);
    return Ray{nearPoint, glm::normalize(unproject(1.0f) - nearPoint)};
}

void Camera::OnEnable() {
    EnabledComponents<Camera>::Add(this);
}
void Camera::OnDisable() {
    EnabledComponents<Camera>::Remove(this);
}

} // namespace Engine
