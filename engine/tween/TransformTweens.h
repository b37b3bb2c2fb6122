#pragma once
#include "engine/tween/Tween.h"

#include <glm/vec3.hpp>

namespace Engine {

class Transform;

enum class RotateMode {
    Fast,          // the shortest way to the target rotation
    FastBeyond360, // through the whole angle given: 0 to 360 about y is one full turn
};

// Tweens on a Transform. Each targets the Transform: destroying it (or its GameObject) kills
// the tween without OnComplete. The start value is read when the tween starts. A null
// transform is reported and gives an empty handle.

// World position.
Tween TweenMove(Transform* transform, glm::vec3 end, float seconds);
Tween TweenLocalMove(Transform* transform, glm::vec3 end, float seconds);
// Local scale.
Tween TweenScale(Transform* transform, glm::vec3 end, float seconds);
// World rotation to the Euler angles given (degrees, applied Z, X, then Y).
Tween TweenRotate(Transform* transform, glm::vec3 endEulerDegrees, float seconds,
                  RotateMode mode = RotateMode::Fast);
Tween TweenLocalRotate(Transform* transform, glm::vec3 endEulerDegrees, float seconds,
                       RotateMode mode = RotateMode::Fast);
// Swings the local scale out towards scale + punch and back, vibrato swings a second (at
// least one), dying away to land exactly on the original scale. elasticity (0..1) is how far
// a swing goes past the original on the way back. Linear unless another ease is set.
Tween TweenPunchScale(Transform* transform, glm::vec3 punch, float seconds, int vibrato = 10,
                      float elasticity = 1.0f);

} // namespace Engine
