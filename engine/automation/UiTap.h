#pragma once
#include <glm/vec2.hpp>
#include <optional>
#include <string>

namespace Engine {

class Component;
class GameObject;

// Where a finger would press a UI element: the middle of its rectangle on screen, in pixels
// with the origin bottom-left. Empty, with why set, when a tap there would not reach the
// element's own pointer handler: the element is inactive, takes no taps, is not
// interactable, lies off the screen, or something else takes the tap ("X is covered by Y").
// shown names the element in the messages.
std::optional<glm::vec2> FindUiTapPoint(GameObject& element, const std::string& shown, std::string& why);

// Why a tap at the pixel would not reach handler (the UI hit test, as a finger meets it);
// empty when it would.
std::string WhyTapMisses(glm::vec2 screenPixel, const Component* handler, const std::string& shown);

// The UI object that takes a tap at the pixel, null when the tap reaches the world below.
GameObject* UiObjectUnderTap(glm::vec2 screenPixel);

// True when the pixel lies on the screen (Screen size).
bool IsOnScreen(glm::vec2 screenPixel);

} // namespace Engine
