#pragma once
#include <glm/vec2.hpp>

namespace Engine {

// What a component beside a graphic implements to decide, pointer by pointer, whether that
// graphic takes it (a tutorial mask lets touches through its hole). Asked only while the
// component is enabled; false lets the pointer through to whatever lies below.
class GraphicHitFilter {
public:
    virtual ~GraphicHitFilter() = default;
    // screenPixel: bottom-left origin.
    virtual bool IsHitValid(glm::vec2 screenPixel) const = 0;
};

} // namespace Engine
