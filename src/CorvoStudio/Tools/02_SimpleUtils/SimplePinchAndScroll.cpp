/*
 * Pans the view by comparing where the first finger's previous and current screen positions hit a
 * plane. Each frame with a usable touch, Update rebuilds the plane from this object's transform,
 * MovedCamera picks what to move, and PlanePositionDelta supplies the displacement. The rays come
 * from the main camera even when the virtual camera is the one being moved.
 */
#include "src/CorvoStudio/Tools/02_SimpleUtils/SimplePinchAndScroll.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <limits>

namespace CorvoStudio::Tools {
namespace {

// Below this the ray runs parallel to the plane.
constexpr float kParallelEpsilon = 8.0f * std::numeric_limits<float>::denorm_min();
// An up axis shorter than this becomes a zero normal instead of being divided by its tiny length;
// every ray then counts as parallel and nothing moves.
constexpr float kShortestNormal = 0.00001f;

} // namespace

void SimplePinchAndScroll::Awake() {
    if (!IsUseVirtualCamera) return;
    Engine::GameObject* tagged = Engine::GameObject::FindWithTag(kVirtualCameraTag);
    virtualCamera = tagged ? tagged->GetComponent<Engine::VirtualCamera>() : nullptr;
    if (!virtualCamera)
        Engine::Log::Error("CorvoFramework: SimplePinchAndScroll: no virtual camera tagged "
                           "\"VirtualCamera\"; the view cannot be dragged");
}

void SimplePinchAndScroll::Start() {
    mCamera = Engine::Camera::main();
    if (!mCamera)
        Engine::Log::Error(
            "CorvoFramework: SimplePinchAndScroll: no main camera; the view cannot be dragged");
}

void SimplePinchAndScroll::Update() {
    if (isUIPanelOpen) return;
    const bool touching = Engine::Input::touchCount() > 0;
    if (!touching || Engine::Input::IsPointerOverUi()) return;

    const glm::vec3 up = transform()->up();
    const float length = glm::length(up);
    plane.normal = length < kShortestNormal ? glm::vec3(0.0f) : up / length;
    // Solves the plane equation for this object's position: with normal (0, 1, 0) and height 2 the
    // distance is -2.
    plane.distance = -glm::dot(plane.normal, transform()->position());

    const Engine::Touch touch = Engine::Input::GetTouch(0);
    if (touch.phase != Engine::TouchPhase::Moved) return;
    if (Engine::Transform* moved = MovedCamera()) moved->Translate(PlanePositionDelta(touch));
}

Engine::Transform* SimplePinchAndScroll::MovedCamera() const {
    if (!IsUseVirtualCamera) return mCamera ? mCamera->transform() : nullptr;
    if (!virtualCamera) return nullptr;
    // The follow drives a following camera every frame; a pan would only fight it.
    if (virtualCamera->follow) return nullptr;
    return virtualCamera->transform();
}

// Solves normal . (origin + t * direction) + distance = 0 for t. For the plane at height 2, a ray
// from height 10 pointing straight down gives (-10 + 2) / -1 = 8. A plane behind the ray gives a
// negative t, which callers treat as a miss just like the -1 for parallel rays.
float SimplePinchAndScroll::EntryDistance(const Engine::Ray& ray) const {
    const float along = glm::dot(ray.direction, plane.normal);
    if (std::fabs(along) < kParallelEpsilon) return -1.0f;
    return (-glm::dot(ray.origin, plane.normal) - plane.distance) / along;
}

glm::vec3 SimplePinchAndScroll::PlanePositionDelta(const Engine::Touch& touch) const {
    if (touch.phase != Engine::TouchPhase::Moved || !mCamera) return glm::vec3(0.0f);
    // Subtracting this frame's finger movement gives the earlier pixel; both rays use the camera
    // as it stands now, before the pan.
    const Engine::Ray previous = mCamera->ScreenPointToRay(touch.position - touch.deltaPosition);
    const Engine::Ray current = mCamera->ScreenPointToRay(touch.position);
    const float previousDistance = EntryDistance(previous);
    // Written as a negated comparison so that NaN is rejected too, along with zero and negative
    // distances.
    if (!(previousDistance > 0.0f)) return glm::vec3(0.0f);
    const float currentDistance = EntryDistance(current);
    if (!(currentDistance > 0.0f)) return glm::vec3(0.0f);
    // Previous minus current, because the camera must move against the finger: a hit going from x
    // = 3 to x = 5 shifts the camera by -2.
    return previous.GetPoint(previousDistance) - current.GetPoint(currentDistance);
}

// Relies on the plane from the last rebuild in Update. A zero result can also be a real hit at the
// world origin, so it does not prove a miss.
glm::vec3 SimplePinchAndScroll::PlanePosition(glm::vec2 screenPos) const {
    if (!mCamera) return glm::vec3(0.0f);
    const Engine::Ray ray = mCamera->ScreenPointToRay(screenPos);
    const float distance = EntryDistance(ray);
    return distance > 0.0f ? ray.GetPoint(distance) : glm::vec3(0.0f);
}

} // namespace CorvoStudio::Tools
