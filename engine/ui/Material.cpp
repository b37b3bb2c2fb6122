/*
 * Reads named parameters without inserting missing ones, and tests points against the hole of a
 * mask material.
 */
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

bool MaskHoleContains(const Material& material, glm::vec2 canvasLocalPoint) {
    if (material.shader != UiShaders::kMaskHole) return false;
    // The absolute value folds both sides of the centre together, so one comparison per axis is
    // enough.
    const glm::vec2 offset = glm::abs(canvasLocalPoint - glm::vec2(material.GetVector("_Center")));
    const glm::vec2 halfSize(material.GetFloat("_SliderX"), material.GetFloat("_SliderY"));
    if (halfSize.x > 0.0f && halfSize.y > 0.0f) return offset.x <= halfSize.x && offset.y <= halfSize.y;
    // Half extents of 50 and 0 still end up here, as a circle. A negative radius counts as 0,
    // which leaves only the centre point.
    return glm::length(offset) <= std::max(0.0f, material.GetFloat("_Slider"));
}

} // namespace Engine
