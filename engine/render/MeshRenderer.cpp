#include "engine/render/MeshRenderer.h"

#include "engine/render/EnabledComponents.h"

namespace Engine {

void MeshRenderer::OnEnable() {
    EnabledComponents<MeshRenderer>::Add(this);
}
void MeshRenderer::OnDisable() {
    EnabledComponents<MeshRenderer>::Remove(this);
}

} // namespace Engine
