/*
 * Keeps keys sorted by time with no two at the same time, and interpolates between the pair around
 * a given time. Both constructors feed AddKey, which upholds that order; Evaluate's binary search
 * and division depend on it.
 */
#include "engine/tween/KeyframeCurve.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace Engine {

KeyframeCurve::KeyframeCurve(std::initializer_list<Key> keys, Interpolation interpolation)
    : KeyframeCurve(std::vector<Key>(keys), interpolation) {}

KeyframeCurve::KeyframeCurve(std::vector<Key> keys, Interpolation interpolation)
    : interpolation_(interpolation) {
    for (const Key& key : keys) {
        AddKey(key.time, key.value);
    }
}

void KeyframeCurve::AddKey(float time, float value) {
    // A NaN time would break the ordering that the binary searches need.
    if (!std::isfinite(time) || !std::isfinite(value)) {
        Log::Warning("KeyframeCurve: key with a non-finite time or value left out");
        return;
    }
    auto at = std::lower_bound(keys_.begin(), keys_.end(), time,
                               [](const Key& key, float t) { return key.time < t; });
    if (at != keys_.end() && at->time == time) {
        at->value = value;
        return;
    }
    keys_.insert(at, Key{time, value});
}

float KeyframeCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    // Written as a negation so that a NaN time also gets the first value.
    if (!(time > keys_.front().time)) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;

    // The first key after time; the one before it exists because time is past the front.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](float t, const Key& key) { return t < key.time; });
    const Key& a = *(next - 1);
    const Key& b = *next;
    // Never divides by zero, since key times are distinct. Between keys (0, 0) and (2, 10), time
    // 0.5 gives 0.25, so 2.5 when linear; smoothing turns 0.25 into 0.15625, so about 1.56.
    float fraction = (time - a.time) / (b.time - a.time);
    if (interpolation_ == Interpolation::Smooth) {
        fraction = fraction * fraction * (3.0f - 2.0f * fraction);
    }
    return a.value * (1.0f - fraction) + b.value * fraction;
}

} // namespace Engine
