#include "engine/ui/Material.h"

#include <algorithm>
#include <glm/glm.hpp>

namespace Engine {

float Material::GetFloat(const std::string& name, float fallback) const {
    auto found = floats.find(name);
    return found == floats.end() ? fallback : found->second;
}

glm::vec4 Material::GetVector(const std::string& name, glm::vec4 fallback) const {
    auto found = vectors.find(name);
    return found == vectors.end() ? fallback : found->second;
}

void Material::CopyFrom(const Material& other) {
    shader = other.shader;
    floats = other.floats;
    vectors = other.vectors;
}

bool MaskHoleContains(const Material& material, glm::vec2 canvasWorldPoint) {
    if (material.shader != UiShaders::kMaskHole) return false;
    const glm::vec2 center(material.GetVector("_HoleCenter"));
    const glm::vec2 size(material.GetVector("_HoleSize"));
    const float radius = std::max(0.0f, material.GetFloat("_HoleRadius"));
    const glm::vec2 offset = canvasWorldPoint - center;
    if (size.x <= 0.0f || size.y <= 0.0f) return glm::length(offset) <= radius;
    // The same rounded-box distance the shader cuts with.
    const glm::vec2 halfSize = size * 0.5f;
    const float corner = std::min(radius, std::min(halfSize.x, halfSize.y));
    const glm::vec2 q = glm::abs(offset) - halfSize + glm::vec2(corner);
    const float distance = glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - corner;
    return distance <= 0.0f;
}

} // namespace Engine
