/*
 * Blends the width and height ratios as base-2 logarithms, which gives their weighted geometric
 * mean.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace Engine {

float CanvasScaler::ScaleFactorFor(glm::vec2 screenPixels, glm::vec2 referenceResolution, float matchWidthOrHeight) {
    if (screenPixels.x <= 0.0f || screenPixels.y <= 0.0f || referenceResolution.x <= 0.0f ||
        referenceResolution.y <= 0.0f)
        return 1.0f;
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float logWidth = std::log2(screenPixels.x / referenceResolution.x);
    const float logHeight = std::log2(screenPixels.y / referenceResolution.y);
    // Ratios 2 and 0.5 at match 0.5 have logarithms 1 and -1, which blend to 0: scale 1, where a
    // plain average would give 1.25.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

} // namespace Engine
