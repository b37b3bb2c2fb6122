/*
 * Wraps getters, setters and callbacks in a TweenDriver and hands it to StartTween. TweenTo reads
 * its start value in the begin hook, once the delay is over; TweenValue knows both ends at the
 * call and needs no begin hook.
 */
#include "engine/tween/TweenTo.h"

#include "engine/core/Log.h"

#include <memory>

namespace Engine {

template <class T>
Tween TweenTo(Ref<Object> target, std::function<T()> getter, std::function<void(T)> setter, T end,
              float seconds) {
    if (!getter || !setter) {
        Log::Error("TweenTo: a getter and a setter are needed; no tween started");
        return Tween{};
    }
    // Shared by both closures: begin writes the start value and apply reads it on later steps.
    auto start = std::make_shared<T>();
    TweenDriver driver;
    driver.begin = [start, getter = std::move(getter)] { *start = getter(); };
    // t is progress after easing: from 10 to 20 at t = 0.25 the setter gets 12.5.
    driver.apply = [start, setter = std::move(setter), end](float t) { setter(LerpExact(*start, end, t)); };
    return StartTween(target, seconds, std::move(driver));
}

// The template's body is visible only here, so a further type needs its own line or it fails to
// link.
template Tween TweenTo<float>(Ref<Object>, std::function<float()>, std::function<void(float)>, float, float);
template Tween TweenTo<glm::vec2>(Ref<Object>, std::function<glm::vec2()>, std::function<void(glm::vec2)>,
                                  glm::vec2, float);
template Tween TweenTo<glm::vec3>(Ref<Object>, std::function<glm::vec3()>, std::function<void(glm::vec3)>,
                                  glm::vec3, float);
template Tween TweenTo<glm::vec4>(Ref<Object>, std::function<glm::vec4()>, std::function<void(glm::vec4)>,
                                  glm::vec4, float);

Tween TweenValue(Ref<Object> owner, float from, float to, float seconds, std::function<void(float)> onValue) {
    if (!onValue) {
        Log::Error("TweenValue: no callback for the values; no tween started");
        return Tween{};
    }
    TweenDriver driver;
    driver.apply = [from, to, onValue = std::move(onValue)](float t) { onValue(LerpExact(from, to, t)); };
    return StartTween(owner, seconds, std::move(driver));
}

} // namespace Engine
