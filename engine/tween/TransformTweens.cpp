/*
 * Builds tweens that move, scale, rotate or punch a Transform. Moves and plain scaling hand a
 * getter and a setter to TweenTo, while rotations and punches fill a TweenDriver themselves: begin
 * stores the start value and apply computes each pose from it, so steps do not accumulate error.
 * The callbacks hold a raw Transform pointer and rely on the Ref passed as the target to end the
 * tween when the Transform is destroyed.
 */
#include "engine/tween/TransformTweens.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Euler.h"
#include "engine/tween/TweenTo.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {
namespace {

enum class Space { World, Local };

bool Present(const Transform* transform, std::string_view what) {
    if (transform) return true;
    Log::Error(std::string(what) + ": no transform given; no tween started");
    return false;
}

glm::quat ReadRotation(const Transform* transform, Space space) {
    return space == Space::World ? transform->rotation() : transform->localRotation();
}

void WriteRotation(Transform* transform, Space space, const glm::quat& rotation) {
    if (space == Space::World) {
        transform->SetRotation(rotation);
    } else {
        transform->SetLocalRotation(rotation);
    }
}

Tween RotateTween(Transform* transform, glm::vec3 endEulerDegrees, float seconds, RotateMode mode,
                  Space space) {
    TweenDriver driver;
    if (mode == RotateMode::Fast) {
        // Shared between the two callbacks, as begin writes the value that apply reads later;
        // capturing a plain quaternion would give each its own copy.
        auto start = std::make_shared<glm::quat>();
        const glm::quat end = QuatFromEulerDegrees(endEulerDegrees);
        driver.begin = [start, transform, space] { *start = ReadRotation(transform, space); };
        driver.apply = [start, end, transform, space](float t) {
            // glm::slerp takes the short way; the ends are put exactly.
            const glm::quat rotation = t == 0.0f ? *start : (t == 1.0f ? end : glm::slerp(*start, end, t));
            WriteRotation(transform, space, rotation);
        };
    } else {
        // Angles are kept instead of a quaternion because a quaternion cannot tell 0 from 360
        // degrees, and the full turn would be lost.
        auto startDegrees = std::make_shared<glm::vec3>();
        driver.begin = [startDegrees, transform, space] {
            *startDegrees = EulerDegreesFromQuat(ReadRotation(transform, space));
        };
        driver.apply = [startDegrees, endEulerDegrees, transform, space](float t) {
            // Blends the three angles separately and only then builds a rotation. From 0 to 360
            // about y, progress 0.25 gives 90 degrees and 0.5 gives 180. The start angles come
            // from a quaternion, so whole turns made earlier are not counted in them.
            WriteRotation(transform, space,
                          QuatFromEulerDegrees(LerpExact(*startDegrees, endEulerDegrees, t)));
        };
    }
    return StartTween(Ref<Transform>(transform), seconds, std::move(driver));
}

// The punch offset at progress t, as a fraction of the punch: swings that die away to
// exactly 0 at t = 1.
float PunchWave(float t, float halfSwings, float elasticity) {
    // Each half swing is one arch of the sine, positive and negative in turn. With 4 half swings
    // the first peak is at t = 0.125 and the first trough at t = 0.375.
    float swing = std::sin(glm::pi<float>() * halfSwings * t);
    // Only the swings past the original are scaled; at elasticity 0 they vanish and the value
    // rests at the original for that half.
    if (swing < 0.0f) swing *= elasticity;
    // The fading factor makes the end exactly 0 even when halfSwings is not whole. In the case
    // above with elasticity 0.5, the peak is 0.875 and the trough -0.5 * 0.625 = -0.3125.
    return (1.0f - t) * swing;
}

} // namespace

Tween TweenMove(Transform* transform, glm::vec3 end, float seconds) {
    if (!Present(transform, "TweenMove")) return Tween{};
    return TweenTo<glm::vec3>(
        Ref<Transform>(transform), [transform] { return transform->position(); },
        [transform](glm::vec3 position) { transform->SetPosition(position); }, end, seconds);
}

Tween TweenLocalMove(Transform* transform, glm::vec3 end, float seconds) {
    if (!Present(transform, "TweenLocalMove")) return Tween{};
    return TweenTo<glm::vec3>(
        Ref<Transform>(transform), [transform] { return transform->localPosition(); },
        [transform](glm::vec3 position) { transform->SetLocalPosition(position); }, end, seconds);
}

Tween TweenScale(Transform* transform, glm::vec3 end, float seconds) {
    if (!Present(transform, "TweenScale")) return Tween{};
    return TweenTo<glm::vec3>(
        Ref<Transform>(transform), [transform] { return transform->localScale(); },
        [transform](glm::vec3 scale) { transform->SetLocalScale(scale); }, end, seconds);
}

Tween TweenRotate(Transform* transform, glm::vec3 endEulerDegrees, float seconds, RotateMode mode) {
    if (!Present(transform, "TweenRotate")) return Tween{};
    return RotateTween(transform, endEulerDegrees, seconds, mode, Space::World);
}

Tween TweenLocalRotate(Transform* transform, glm::vec3 endEulerDegrees, float seconds, RotateMode mode) {
    if (!Present(transform, "TweenLocalRotate")) return Tween{};
    return RotateTween(transform, endEulerDegrees, seconds, mode, Space::Local);
}

Tween TweenPunchScale(Transform* transform, glm::vec3 punch, float seconds, int vibrato, float elasticity) {
    if (!Present(transform, "TweenPunchScale")) return Tween{};
    if (vibrato < 1) {
        Log::Warning("TweenPunchScale: vibrato below 1; using 1");
        vibrato = 1;
    }
    // Two half swings (out and back) for each swing.
    const float halfSwings = std::max(1.0f, 2.0f * static_cast<float>(vibrato) * seconds);
    const float clampedElasticity = std::clamp(elasticity, 0.0f, 1.0f);
    auto original = std::make_shared<glm::vec3>();
    TweenDriver driver;
    driver.begin = [original, transform] { *original = transform->localScale(); };
    driver.apply = [original, punch, halfSwings, clampedElasticity, transform](float t) {
        transform->SetLocalScale(*original + punch * PunchWave(t, halfSwings, clampedElasticity));
    };
    // Replaces the default OutQuad, which would crowd the swings towards the beginning. A caller
    // can still chain another SetEase on the returned handle.
    return StartTween(Ref<Transform>(transform), seconds, std::move(driver)).SetEase(Ease::Linear);
}

} // namespace Engine
