#pragma once
#include "engine/core/Component.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshLibrary.h"

#include <cstdint>
#include <glm/vec4.hpp>
#include <memory>
#include <string_view>

namespace Engine {

// Draws a mesh at its transform, multiplied by a tint. Renderers sharing a mesh are drawn
// together in one instanced call. Changes go through the setters, so the renderer re-sends
// only what changed.
class MeshRenderer final : public Component {
public:
    static constexpr std::string_view kTypeName = "MeshRenderer";

    ~MeshRenderer() override;

    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
    const glm::vec4& tint() const { return tint_; }
    bool castsShadows() const { return castsShadows_; }
    bool receivesShadows() const { return receivesShadows_; }
    void SetMesh(std::shared_ptr<Mesh> mesh);
    void SetTint(const glm::vec4& tint);
    void SetCastsShadows(bool casts);
    void SetReceivesShadows(bool receives);

    // Joins and leaves the renderer's draw batches.
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<MeshRenderer>& type) {
        type.Field("mesh", &MeshRenderer::mesh_)
            .Field("tint", &MeshRenderer::tint_)
            .Field("castsShadows", &MeshRenderer::castsShadows_)
            .Field("receivesShadows", &MeshRenderer::receivesShadows_);
    }

private:
    friend class DrawBatches;
    static constexpr uint32_t kNotFiled = UINT32_MAX;

    std::shared_ptr<Mesh> mesh_;
    glm::vec4 tint_{1.0f};
    bool castsShadows_ = true;
    bool receivesShadows_ = true;
    bool drawn_ = false;            // enabled and active
    uint32_t batch_ = kNotFiled;    // where its instance stands, while it has a mesh
    uint32_t instance_ = 0;
};

} // namespace Engine
