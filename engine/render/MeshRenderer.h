#pragma once
#include <string_view>
#include "engine/render/MeshLibrary.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

#include <glm/vec4.hpp>
#include <memory>

namespace Engine {

// Draws a mesh at its transform, multiplied by a tint. Renderers sharing a mesh are drawn
// together in one instanced call.
class MeshRenderer final : public Component {
public:
    static constexpr std::string_view kTypeName = "MeshRenderer";
    std::shared_ptr<Mesh> mesh;
    glm::vec4 tint{1.0f};
    bool castsShadows = true;
    bool receivesShadows = true;

    // Joins and leaves the renderer's draw list.
    void OnEnable() override;
    void OnDisable() override;

public:
    static void Reflect(TypeBuilder<MeshRenderer>& type) {
        type.Field("mesh", &MeshRenderer::mesh)
            .Field("tint", &MeshRenderer::tint)
            .Field("castsShadows", &MeshRenderer::castsShadows)
            .Field("receivesShadows", &MeshRenderer::receivesShadows);
    }
};

} // namespace Engine
