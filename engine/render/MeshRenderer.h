#pragma once
#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

#include <glm/vec4.hpp>
#include <memory>

namespace Engine {

// Draws a mesh at its transform, multiplied by a tint. Renderers sharing a mesh are drawn
// together in one instanced call.
class MeshRenderer final : public Component {
public:
    std::shared_ptr<Mesh> mesh;
    glm::vec4 tint{1.0f};
    bool castsShadows = true;
    bool receivesShadows = true;

    // Joins and leaves the renderer's draw list.
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Engine
