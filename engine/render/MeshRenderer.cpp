/*
 * Holds what a renderer shows and passes changes on to the shared draw batches while it is
 * enabled. Changes made while it is disabled are only stored, and OnEnable files the renderer with
 * them.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/DrawBatches.h"

namespace Engine {

// A renderer freed without its OnDisable (its scene torn down) still leaves the batches.
MeshRenderer::~MeshRenderer() {
    DrawBatches::Scene().Unfile(*this);
}

void MeshRenderer::SetMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    if (drawn_) DrawBatches::Scene().File(*this);
}

void MeshRenderer::SetTint(const glm::vec4& tint) {
    if (tint == tint_) return;
    tint_ = tint;
    if (drawn_) DrawBatches::Scene().Refresh(*this);
}

void MeshRenderer::SetCastsShadows(bool casts) {
    if (casts == castsShadows_) return;
    castsShadows_ = casts;
    // Casting is a property of the whole batch, so a change files the renderer again instead of
    // refreshing it in place.
    if (drawn_) DrawBatches::Scene().File(*this);
}

void MeshRenderer::SetReceivesShadows(bool receives) {
    if (receives == receivesShadows_) return;
    receivesShadows_ = receives;
    if (drawn_) DrawBatches::Scene().Refresh(*this);
}

void MeshRenderer::OnEnable() {
    drawn_ = true;
    DrawBatches::Scene().File(*this);
}

void MeshRenderer::OnDisable() {
    drawn_ = false;
    DrawBatches::Scene().Unfile(*this);
}

} // namespace Engine
