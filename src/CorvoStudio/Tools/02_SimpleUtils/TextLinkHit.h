#pragma once
#include <glm/vec2.hpp>
#include <optional>
#include <string>

namespace Engine {
class Text;
}

// The id of the <link> of a label under a screen pixel (origin bottom-left); nullopt beside
// every link, or when the label lies on no canvas.
std::optional<std::string> LinkIdAtScreenPoint(Engine::Text& label, glm::vec2 screenPixel);
