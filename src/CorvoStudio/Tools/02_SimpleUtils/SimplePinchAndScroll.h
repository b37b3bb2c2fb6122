#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string_view>

namespace CorvoStudio::Tools {

// Drags the view with one finger: the world point under the finger stays under it. The
// drag plane passes through this object's position with its up axis as normal (the board's
// ground). Two fingers pinch: the camera moves along its view towards the point under their
// midpoint, which stays under it, and the midpoint's move pans. The mouse wheel zooms
// about the pointer. Zoom keeps the camera's distance to the plane within
// [minDistance, maxDistance], and while bounds are set, a move by the player keeps the plane
// point under focusScreenFraction inside them.
class SimplePinchAndScroll final : public Engine::Behaviour {
public:
    static constexpr std::string_view kTypeName = "SimplePinchAndScroll";
    static constexpr std::string_view kVirtualCameraTag = "VirtualCamera";

    // Points p with normal . p + distance == 0.
    struct Plane {
        glm::vec3 normal{0.0f, 1.0f, 0.0f};
        float distance = 0.0f;
    };

    // Scene value: move the virtual camera tagged "VirtualCamera" instead of the main camera.
    bool IsUseVirtualCamera = false;
    // Runtime: the camera that turns screen points into rays, the virtual camera, the plane.
    Engine::Ref<Engine::Camera> mCamera;
    Engine::Ref<Engine::VirtualCamera> virtualCamera;
    Plane plane;
    // True blocks every drag (a full-screen pop-up is open).
    bool isUIPanelOpen = false;
    // Scene value: how much one wheel step zooms in (its inverse zooms out).
    float wheelStepFactor = 1.15f;
    // Runtime limits, set by whoever knows the board: the camera's distance to the plane along
    // its view, and the rectangle (x, z) the focus point stays in.
    float minDistance = 0.0f;
    float maxDistance = 1.0e6f;
    bool hasBounds = false;
    glm::vec2 boundsMin{0.0f};
    glm::vec2 boundsMax{0.0f};
    // The point of the screen (fractions of its size, bottom-left origin) the bounds hold.
    glm::vec2 focusScreenFraction{0.5f, 0.5f};

    // Zooms by factor (above 1 comes closer) about a screen pixel, within the distance limits;
    // false when the camera cannot move or the pixel's ray misses the plane.
    bool ZoomAbout(glm::vec2 screenPixel, float factor);
    // The camera's distance to the plane along its view; negative when it looks away.
    float ViewDistance() const;
    // Moves the camera so that the focus point lies inside the bounds (when set).
    void KeepInBounds();

    // The world displacement that keeps the point under a moving touch fixed; zero for a
    // touch that did not move this frame, or when a ray misses the plane.
    glm::vec3 PlanePositionDelta(const Engine::Touch& touch) const;
    // Where the ray through a screen pixel meets the plane; zero when it does not.
    glm::vec3 PlanePosition(glm::vec2 screenPos) const;

    // When created: finds the virtual camera by its tag.
    void Awake() override;
    // Before the first frame: takes the main camera (cameras join the list when enabled,
    // which in a loading scene comes after every Awake).
    void Start() override;
    // Every frame: rebuilds the plane and moves the camera by the drag.
    void Update() override;

    static void Reflect(Engine::TypeBuilder<SimplePinchAndScroll>& type) {
        type.Field("IsUseVirtualCamera", &SimplePinchAndScroll::IsUseVirtualCamera)
            .Field("wheelStepFactor", &SimplePinchAndScroll::wheelStepFactor);
    }

private:
    // Distance along the ray to the plane, or a negative value when it misses.
    float EntryDistance(const Engine::Ray& ray) const;
    // The object the drag moves; null when the scene lacks it.
    Engine::Transform* MovedCamera() const;
    // Where the ray through a pixel meets the plane with the camera at eye; false on a miss.
    bool PlanePointFrom(const glm::vec3& eye, glm::vec2 screenPixel, glm::vec3& point) const;
    void RebuildPlane();
};

} // namespace CorvoStudio::Tools
