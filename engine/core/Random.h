#pragma once
#include <cstdint>

namespace Engine {

// The game's one source of chance, shared by the whole process. A seed gives the same sequence
// on every platform and standard library. Without InitState it is seeded from the time at first use.
class Random {
public:
    static void InitState(uint32_t seed);
    // Back to unseeded: the next draw seeds from the time, as at start-up.
    static void Reset();

    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty or inverted.
    static int Range(int minInclusive, int maxExclusive);
    // A float between the two values, both ends included (in either order).
    static float Range(float minInclusive, float maxInclusive);
    // A float in [0, 1], both ends included.
    static float Value();
};

} // namespace Engine
