#pragma once
#include <string_view>
#include "engine/reflect/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/math/Ray.h"

#include <glm/glm.hpp>

namespace Engine {

// A perspective view of the world drawn over the whole drawable (Screen size). Left-handed
// like the world: it looks along its transform's +z with +y up.
class Camera final : public Component {
public:
    static constexpr std::string_view kTypeName = "Camera";
    float fieldOfViewDegrees = 60.0f; // vertical
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    glm::vec4 clearColor{0.19f, 0.30f, 0.47f, 1.0f};
    float depth = 0.0f; // cameras with a lower depth come first in allCameras()
    // Bit n set: objects on layer n are drawn and can be pressed. Clearing a bit hides a whole
    // layer at once, with nothing leaving the draw batches or physics.
    uint32_t cullingMask = 0xFFFFFFFFu;

    // The first enabled camera tagged "MainCamera", else the first enabled camera; null when none.
    static Camera* main();
    // Enabled cameras ordered by depth (ties: the order they were enabled).
    static std::vector<Camera*> allCameras();

    float aspect() const;
    glm::mat4 ViewMatrix() const;
    glm::mat4 ViewMatrixFrom(const glm::vec3& eye) const;
    glm::mat4 ProjectionMatrix() const;
    glm::mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }

    // Screen pixels (origin bottom-left) of a world point; z is its distance in front of
    // the camera along the view axis (negative behind it).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // The ray from the near plane through a screen pixel (origin bottom-left).
    Ray ScreenPointToRay(const glm::vec2& pixel) const;
    // The same two as seen with the camera standing at eye, its rotation unchanged: for
    // planning a camera move before making it.
    glm::vec3 WorldToScreenPointFrom(const glm::vec3& eye, const glm::vec3& world) const;
    Ray ScreenPointToRayFrom(const glm::vec3& eye, const glm::vec2& pixel) const;

    // Joins and leaves the list of enabled cameras.
    void OnEnable() override;
    void OnDisable() override;

public:
    static void Reflect(TypeBuilder<Camera>& type) {
        type.Field("fieldOfViewDegrees", &Camera::fieldOfViewDegrees)
            .Field("nearClipPlane", &Camera::nearClipPlane)
            .Field("farClipPlane", &Camera::farClipPlane)
            .Field("clearColor", &Camera::clearColor)
            .Field("depth", &Camera::depth)
            // Set by the game while it plays (the slots hide and show), never from a scene.
            .Field("cullingMask", &Camera::cullingMask, kFieldTransient);
    }
};

} // namespace Engine
