/*
 * Keeps enabled lights in a shared list whose front is the main one, so disabling it hands the
 * role to the next enabled.
 */
#include "engine/render/DirectionalLight.h"

#include "engine/core/Transform.h"
#include "engine/render/EnabledComponents.h"

namespace Engine {

glm::vec3 DirectionalLight::direction() const {
    return transform()->forward();
}

DirectionalLight* DirectionalLight::main() {
    const auto& lights = EnabledComponents<DirectionalLight>::Get();
    // Enabling order decides, not intensity.
    return lights.empty() ? nullptr : lights.front().Get();
}

void DirectionalLight::OnEnable() {
    EnabledComponents<DirectionalLight>::Add(this);
}
void DirectionalLight::OnDisable() {
    EnabledComponents<DirectionalLight>::Remove(this);
}

} // namespace Engine
