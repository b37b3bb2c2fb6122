#pragma once
#include <array>
#include <glm/vec3.hpp>
#include <utility>
#include <vector>

// Hex cells in axial coordinates, laid out as the board lays its tiles: (q, r) stands at
// q (1, 0, 0) + r (0.5, 0, sqrt 3 / 2), one unit from each of its six neighbours.
namespace HexSpiral {

using Axial = std::pair<int, int>;

// The six neighbour steps, in ring order.
inline constexpr std::array<Axial, 6> kRingSteps{{{1, 0}, {1, -1}, {0, -1}, {-1, 0}, {-1, 1}, {0, 1}}};

inline Axial Step(const Axial& cell, const Axial& step) { return {cell.first + step.first, cell.second + step.second}; }

inline glm::vec3 WorldOf(const Axial& cell) {
    const auto q = static_cast<float>(cell.first);
    const auto r = static_cast<float>(cell.second);
    return {q + 0.5f * r, 0.0f, 0.8660254f * r};
}

// The first count cells of a spiral out from the origin, ring by ring.
inline std::vector<Axial> Cells(int count) {
    std::vector<Axial> cells;
    if (count > 0) cells.emplace_back(0, 0);
    for (int ring = 1; static_cast<int>(cells.size()) < count; ++ring) {
        Axial cell{-ring, ring};
        for (const Axial& step : kRingSteps)
            for (int i = 0; i < ring && static_cast<int>(cells.size()) < count; ++i) {
                cell = Step(cell, step);
                cells.push_back(cell);
            }
    }
    return cells;
}

} // namespace HexSpiral
