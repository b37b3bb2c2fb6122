#pragma once
#include "engine/core/Component.h"
#include "engine/reflect/TypeRegistry.h"

#include <glm/vec2.hpp>
#include <string_view>

namespace Engine {

// Scales a screen-space canvas with the screen: a layout made at the reference resolution
// keeps its proportions. matchWidthOrHeight 0 follows the width, 1 the height, and values
// between blend the two on a logarithmic scale.
class CanvasScaler final : public Component {
public:
    static constexpr std::string_view kTypeName = "CanvasScaler";

    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.0f;

    static void Reflect(TypeBuilder<CanvasScaler>& type) {
        type.Field("referenceResolution", &CanvasScaler::referenceResolution)
            .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
    }

    // Screen pixels per canvas unit. Sizes that are not positive give 1.
    static float ScaleFactorFor(glm::vec2 screenPixels, glm::vec2 referenceResolution, float matchWidthOrHeight);
    float ScaleFactor(glm::vec2 screenPixels) const {
        return ScaleFactorFor(screenPixels, referenceResolution, matchWidthOrHeight);
    }
};

} // namespace Engine
