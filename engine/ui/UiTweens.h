#pragma once
#include "engine/tween/Tween.h"

#include <glm/vec2.hpp>

namespace Engine {

class Graphic;
class RectTransform;

// Tweens on UI components; destroying the component kills the tween without OnComplete.
// A null component is reported and gives an empty handle.

// The anchored position, from where it stands when the tween starts.
Tween TweenAnchorPos(RectTransform* rect, glm::vec2 end, float seconds);
// The colour's alpha.
Tween TweenAlpha(Graphic* graphic, float end, float seconds);

} // namespace Engine
