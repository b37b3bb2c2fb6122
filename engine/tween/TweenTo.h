#pragma once
#include "engine/tween/Tween.h"

#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace Engine {

// Tweens a value from what getter reads when the tween starts (after its delay) to end,
// putting each step through setter. For float, glm::vec2, glm::vec3 and glm::vec4.
// Killed, without OnComplete, once target is destroyed; getter and setter are only called
// while it lives.
template <class T>
Tween TweenTo(Ref<Object> target, std::function<T()> getter, std::function<void(T)> setter, T end,
              float seconds);

// Counts from from to to, passing each value to onValue (round there for whole numbers).
// An owner, when given, ends the tween when it is destroyed.
Tween TweenValue(Ref<Object> owner, float from, float to, float seconds, std::function<void(float)> onValue);

// The straight line from a to b; exactly a at 0 and exactly b at 1.
template <class T> T LerpExact(const T& a, const T& b, float t) {
    return a * (1.0f - t) + b * t;
}

} // namespace Engine
