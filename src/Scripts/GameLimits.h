#pragma once
#include <algorithm>
#include <cstdint>

// The most a game can reach. A stored value beyond these is damage, not progress: it is clamped
// when the record is read, and counts add with saturation so that no change can pass them.
namespace GameLimits {

inline constexpr int32_t kMaxBoardTiles = 100000;
// Tiles in the stack, and boosters and tile packs held.
inline constexpr int32_t kMaxHeldCount = 1000000;
// Six sides per placed tile.
inline constexpr int32_t kMaxStarNum = 6 * kMaxBoardTiles;

// value + change, held within [0, max], without overflow for any inputs.
inline int32_t AddClamped(int32_t value, int32_t change, int32_t max) {
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{value} + change, 0, max));
}

} // namespace GameLimits
