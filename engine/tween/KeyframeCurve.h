#pragma once
#include <initializer_list>
#include <vector>

namespace Engine {

// A curve through keys (time, value), sorted by time. Before the first key and after the last
// it holds the end value. Linear runs straight from key to key; Smooth eases in and out of
// every key (flat tangents). Used as a custom ease: KeyframeCurve converts to EaseFunction.
class KeyframeCurve {
public:
    enum class Interpolation { Linear, Smooth };
    struct Key {
        float time = 0.0f;
        float value = 0.0f;
    };

    KeyframeCurve() = default;
    KeyframeCurve(std::initializer_list<Key> keys, Interpolation interpolation = Interpolation::Linear);
    KeyframeCurve(std::vector<Key> keys, Interpolation interpolation = Interpolation::Linear);

    // Keeps the keys in time order; a key at the time of another replaces it.
    void AddKey(float time, float value);
    const std::vector<Key>& Keys() const { return keys_; }
    Interpolation interpolation() const { return interpolation_; }
    void SetInterpolation(Interpolation interpolation) { interpolation_ = interpolation; }

    // The value at time; 0 for a curve without keys.
    float Evaluate(float time) const;
    float operator()(float time) const { return Evaluate(time); }

private:
    std::vector<Key> keys_;
    Interpolation interpolation_ = Interpolation::Linear;
};

} // namespace Engine
