#include "engine/core/Random.h"

#include <array>
#include <chrono>
#include <cmath>
#include <mutex>

namespace Engine {

namespace {

// xoshiro128** over four 32-bit words, seeded through splitmix64 so that any seed, 0 included,
// gives a well-mixed non-zero state.
class Generator {
public:
    void Seed(uint32_t seed) {
        uint64_t mix = seed;
        for (std::size_t i = 0; i < state_.size(); i += 2) {
            const uint64_t word = SplitMix64(mix);
            state_[i] = static_cast<uint32_t>(word);
            state_[i + 1] = static_cast<uint32_t>(word >> 32);
        }
        seeded_ = true;
    }

    bool IsSeeded() const { return seeded_; }
    void Unseed() { seeded_ = false; }

    uint32_t Next() {
        const uint32_t result = RotateLeft(state_[1] * 5u, 7) * 9u;
        const uint32_t t = state_[1] << 9;
        state_[2] ^= state_[0];
        state_[3] ^= state_[1];
        state_[1] ^= state_[2];
        state_[0] ^= state_[3];
        state_[2] ^= t;
        state_[3] = RotateLeft(state_[3], 11);
        return result;
    }

private:
    static uint32_t RotateLeft(uint32_t x, int bits) { return (x << bits) | (x >> (32 - bits)); }

    static uint64_t SplitMix64(uint64_t& x) {
        uint64_t z = (x += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    std::array<uint32_t, 4> state_{};
    bool seeded_ = false;
};

std::mutex generatorMutex;
Generator generator;

uint32_t NextWord() {
    std::lock_guard lock(generatorMutex);
    if (!generator.IsSeeded()) {
        const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
        generator.Seed(static_cast<uint32_t>(ticks ^ (ticks >> 32)));
    }
    return generator.Next();
}

} // namespace

void Random::InitState(uint32_t seed) {
    std::lock_guard lock(generatorMutex);
    generator.Seed(seed);
}

void Random::Reset() {
    std::lock_guard lock(generatorMutex);
    generator.Unseed();
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    // Width up to 2^32 - 1; multiply-shift maps a 32-bit word onto it without a division.
    const uint64_t width = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    const uint64_t offset = (static_cast<uint64_t>(NextWord()) * width) >> 32;
    return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(offset));
}

float Random::Range(float minInclusive, float maxInclusive) {
    // lerp gives exactly the ends at 0 and 1 and stays between them in between.
    return std::lerp(minInclusive, maxInclusive, Value());
}

float Random::Value() {
    // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 makes both 0 and 1 reachable.
    constexpr float kLargest = 16777215.0f;
    return static_cast<float>(NextWord() >> 8) / kLargest;
}

} // namespace Engine
