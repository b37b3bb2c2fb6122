#pragma once
#include <glm/vec3.hpp>
#include <vector>

// Where the waypoints of a river or railway tile lie, in the tile's own space (y = 0). Each path
// runs from the middle of one carried side's edge straight in, turns on an arc that is tangent
// to both sides' centre lines (so it crosses every tile border square to it, and joins the
// neighbour's path without a kink), and runs straight out to the other side's edge. Opposite
// sides are joined by a straight line through the centre.
namespace WayPointLayout {

struct Shape {
    float spacingUnits = 0.1f; // the most arc length between two waypoints
    float edgeDistance = 0.5f; // centre to the middle of a side's edge
    float turnStart = 0.3f;    // centre to where a path leaves a side's centre line to turn
};

struct Branch {
    std::vector<glm::vec3> points; // in travel order
    int junctionIndex = 0;         // the point where this branch meets the tile's other branch
};

// One branch from the first carried side to the second; for a third side, a second branch from
// it along the smoothest turn onto the first branch, ending where it meets it.
std::vector<Branch> Branches(const std::vector<int>& carriedSides, const Shape& shape);

} // namespace WayPointLayout
