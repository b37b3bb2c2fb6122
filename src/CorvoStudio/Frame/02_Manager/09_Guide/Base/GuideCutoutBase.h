#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

#include <array>
#include <glm/glm.hpp>
#include <string_view>

namespace Engine {
class Canvas;
class Material;
} // namespace Engine

namespace CorvoStudio::Frame::_02_Manager {

// Drives one hole shape of the tutorial mask: finds the target's corners in the canvas
// rectangle's own space and writes the hole's centre ("_Center") into the mask image's
// material; the derived shapes add their size.
class GuideCutoutBase : public Engine::Behaviour {
public:
    static constexpr std::string_view kTypeName = "GuideCutoutBase";

    // The mask image's material as the last ShowGuideCutOut found it; runtime only.
    Engine::Material* material = nullptr;
    glm::vec3 center{0.0f}; // z stays 0
    Engine::Ref<Engine::RectTransform> target;
    // Bottom-left, top-left, top-right, bottom-right, canvas-local (z 0).
    std::array<glm::vec3, 4> targetCorners{};

    static void Reflect(Engine::TypeBuilder<GuideCutoutBase>& type) {
        type.Field("center", &GuideCutoutBase::center, Engine::kFieldTransient)
            .Field("target", &GuideCutoutBase::target, Engine::kFieldTransient);
    }

    // Puts the hole around target: corners and centre, then the shape's own size.
    virtual void ShowGuideCutOut(Engine::Canvas& canvas, Engine::RectTransform& _target);

    // A world point seen through the canvas's camera, as a point of the canvas rectangle's own
    // space (its name notwithstanding).
    static glm::vec2 WorldToScreenPoint(Engine::Canvas& canvas, const glm::vec3& world);

protected:
    const glm::vec3& bottomLeft() const { return targetCorners[0]; }
    const glm::vec3& topLeft() const { return targetCorners[1]; }
    const glm::vec3& bottomRight() const { return targetCorners[3]; }
};

} // namespace CorvoStudio::Frame::_02_Manager
