#pragma once
#include <glm/vec2.hpp>
#include <optional>

namespace Engine {

// Two fingers held this frame, read from Input's first two touches: where their midpoint
// was and is (pixels, bottom-left origin) and how much their spread grew (1 = unchanged).
// A finger that went down this frame starts the pinch: scale 1 and no move, so nothing jumps.
struct Pinch {
    glm::vec2 previousCentre{0.0f};
    glm::vec2 centre{0.0f};
    float scale = 1.0f;
};

// Empty while fewer than two touches are held.
std::optional<Pinch> ReadPinch();

} // namespace Engine
