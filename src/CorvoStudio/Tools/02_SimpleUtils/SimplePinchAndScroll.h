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
// ground). Only the first touch counts; there is no pinch zoom.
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
        type.Field("IsUseVirtualCamera", &SimplePinchAndScroll::IsUseVirtualCamera);
    }

private:
    // Distance along the ray to the plane, or a negative value when it misses.
    float EntryDistance(const Engine::Ray& ray) const;
    // The object the drag moves; null when the scene lacks it.
    Engine::Transform* MovedCamera() const;
};

} // namespace CorvoStudio::Tools
