/*
 * Turns pinches, wheel steps and one-finger drags into camera moves measured on a plane through
 * this object. Update rebuilds the plane first, then casts rays through screen pixels and shifts
 * the camera by the difference of the points they hit. A pinch or wheel step first scales the
 * camera's position about the plane point under the gesture. KeepInBounds runs last, since both
 * zoom and pan can carry the focus point out of the rectangle.
 */
#include "src/CorvoStudio/Tools/02_SimpleUtils/SimplePinchAndScroll.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/PinchGesture.h"
#include "engine/platform/Screen.h"

#include <algorithm>

#include <cmath>
#include <glm/geometric.hpp>
#include <limits>

namespace CorvoStudio::Tools {
namespace {

// Below this the ray runs parallel to the plane.
constexpr float kParallelEpsilon = 8.0f * std::numeric_limits<float>::denorm_min();
// An up axis shorter than this gives a zero normal, with which every ray counts as parallel and
// misses.
constexpr float kShortestNormal = 0.00001f;

} // namespace

void SimplePinchAndScroll::Awake() {
    if (!IsUseVirtualCamera) return;
    Engine::GameObject* tagged = Engine::GameObject::FindWithTag(kVirtualCameraTag);
    // When nothing is found the error is logged once here; MovedCamera then returns null and each
    // later gesture does nothing.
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

void SimplePinchAndScroll::RebuildPlane() {
    const glm::vec3 up = transform()->up();
    const float length = glm::length(up);
    plane.normal = length < kShortestNormal ? glm::vec3(0.0f) : up / length;
    // With the object at height 2 and up (0, 1, 0) this gives -2, so the plane holds the points
    // where y - 2 == 0.
    plane.distance = -glm::dot(plane.normal, transform()->position());
}

void SimplePinchAndScroll::Update() {
    if (isUIPanelOpen) return;
    if (const auto pinch = Engine::ReadPinch()) {
        RebuildPlane();
        Engine::Transform* moved = MovedCamera();
        if (!moved) return;
        ZoomAbout(pinch->centre, pinch->scale);
        glm::vec3 before, after;
        // Read after the zoom, because the pan must be measured from where the zoom left the
        // camera. Both rays start at this one eye, so their difference comes from the midpoint's
        // move alone.
        const glm::vec3 eye = moved->position();
        if (PlanePointFrom(eye, pinch->previousCentre, before) && PlanePointFrom(eye, pinch->centre, after))
            moved->Translate(before - after);
        KeepInBounds();
        // Ends the frame here, or the first finger of the pinch would also drag the view.
        return;
    }
    const float wheelSteps = Engine::Input::mouseScrollDelta();
    if (wheelSteps != 0.0f && !Engine::Input::IsPointerOverUi()) {
        // Steps multiply: at 1.15, two steps forward zoom by 1.3225 and one step back by about
        // 0.87.
        RebuildPlane();
        if (ZoomAbout(Engine::Input::mousePosition(), std::pow(wheelStepFactor, wheelSteps))) KeepInBounds();
    }

    const bool touching = Engine::Input::touchCount() > 0;
    if (!touching || Engine::Input::IsPointerOverUi()) return;
    RebuildPlane();

    const Engine::Touch touch = Engine::Input::GetTouch(0);
    if (touch.phase != Engine::TouchPhase::Moved) return;
    if (Engine::Transform* moved = MovedCamera()) {
        moved->Translate(PlanePositionDelta(touch));
        KeepInBounds();
    }
}

// The eye is a parameter because the camera being moved may be the virtual one, while mCamera
// supplies the ray. On false, point is left unset.
bool SimplePinchAndScroll::PlanePointFrom(const glm::vec3& eye, glm::vec2 screenPixel, glm::vec3& point) const {
    if (!mCamera) return false;
    const Engine::Ray ray = mCamera->ScreenPointToRayFrom(eye, screenPixel);
    const float distance = EntryDistance(ray);
    if (!(distance > 0.0f)) return false;
    point = ray.GetPoint(distance);
    return true;
}

// Measures against the plane as last rebuilt, as ZoomAbout and KeepInBounds do. A missing or
// following camera also gives -1.
float SimplePinchAndScroll::ViewDistance() const {
    const Engine::Transform* moved = MovedCamera();
    if (!moved) return -1.0f;
    return EntryDistance(Engine::Ray{moved->position(), moved->forward()});
}

bool SimplePinchAndScroll::ZoomAbout(glm::vec2 screenPixel, float factor) {
    Engine::Transform* moved = MovedCamera();
    if (!moved || !(factor > 0.0f) || !std::isfinite(factor)) return false;
    const glm::vec3 eye = moved->position();
    const float distance = ViewDistance();
    glm::vec3 anchor;
    if (!(distance > 0.0f) || !PlanePointFrom(eye, screenPixel, anchor)) return false;
    // A view already beyond a limit (the limits moved under it) is never pulled in at once:
    // it only zooms back towards the range.
    const float nearest = std::min(minDistance, distance);
    // With limits 6 and 20, a view at 10 zoomed by 2 wants 5 and stops at 6, so the eye keeps 0.6
    // of its offset from the anchor. A view at 30 may come in to 26.1 at factor 1.15, but zooming
    // out leaves it at 30. The upper bound is never below distance, hence never below nearest, as
    // std::clamp requires.
    const float wanted = std::clamp(distance / factor, nearest, std::max({maxDistance, distance, nearest}));
    // Scaling the eye about the anchor keeps the anchor on the same ray, so on the same pixel.
    moved->SetPosition(anchor + (eye - anchor) * (wanted / distance));
    return true;
}

void SimplePinchAndScroll::KeepInBounds() {
    Engine::Transform* moved = MovedCamera();
    if (!hasBounds || !moved) return;
    glm::vec3 focus;
    const glm::vec2 pixel = focusScreenFraction * glm::vec2(Engine::Screen::sizePixels());
    if (!PlanePointFrom(moved->position(), pixel, focus)) return;
    // The second component carries z. A focus at x 12 with a maximum of 10 moves the camera by -2
    // in x; its height stays.
    const glm::vec2 inside = glm::clamp(glm::vec2(focus.x, focus.z), boundsMin, boundsMax);
    moved->Translate(glm::vec3(inside.x - focus.x, 0.0f, inside.y - focus.z));
}

// The follow is looked at on each call, so dragging works again as soon as it is cleared.
Engine::Transform* SimplePinchAndScroll::MovedCamera() const {
    if (!IsUseVirtualCamera) return mCamera ? mCamera->transform() : nullptr;
    if (!virtualCamera) return nullptr;
    // The follow drives a following camera every frame; a pan would only fight it.
    if (virtualCamera->follow) return nullptr;
    return virtualCamera->transform();
}

float SimplePinchAndScroll::EntryDistance(const Engine::Ray& ray) const {
    const float along = glm::dot(ray.direction, plane.normal);
    if (std::fabs(along) < kParallelEpsilon) return -1.0f;
    // From height 10 straight down onto the plane y = 0, this is -10 / -1 = 10. Looking straight
    // up gives -10, so callers accept only results above zero.
    return (-glm::dot(ray.origin, plane.normal) - plane.distance) / along;
}

glm::vec3 SimplePinchAndScroll::PlanePositionDelta(const Engine::Touch& touch) const {
    if (touch.phase != Engine::TouchPhase::Moved || !mCamera) return glm::vec3(0.0f);
    const Engine::Ray previous = mCamera->ScreenPointToRay(touch.position - touch.deltaPosition);
    const Engine::Ray current = mCamera->ScreenPointToRay(touch.position);
    const float previousDistance = EntryDistance(previous);
    if (!(previousDistance > 0.0f)) return glm::vec3(0.0f);
    const float currentDistance = EntryDistance(current);
    if (!(currentDistance > 0.0f)) return glm::vec3(0.0f);
    // Previous minus current, because the camera moves against the finger: if the hit goes from x
    // 3 to x 5, the camera moves by -2 and x 3 is under the finger again.
    return previous.GetPoint(previousDistance) - current.GetPoint(currentDistance);
}

glm::vec3 SimplePinchAndScroll::PlanePosition(glm::vec2 screenPos) const {
    if (!mCamera) return glm::vec3(0.0f);
    const Engine::Ray ray = mCamera->ScreenPointToRay(screenPos);
    const float distance = EntryDistance(ray);
    return distance > 0.0f ? ray.GetPoint(distance) : glm::vec3(0.0f);
}

} // namespace CorvoStudio::Tools
