#include "src/Scripts/WayPointLayout.h"

#include "src/Scripts/Look/HexGeometry.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace WayPointLayout {
namespace {

using Look::SideDirection;

constexpr int kSideCount = 6;

// Appends points every spacing or less along the segment, leaving out `from` itself.
void AppendLine(std::vector<glm::vec3>& points, glm::vec3 from, glm::vec3 to, float spacing) {
    const int steps = std::max(1, static_cast<int>(std::ceil(glm::length(to - from) / spacing - 1e-4f)));
    for (int k = 1; k <= steps; ++k)
        points.push_back(from + (to - from) * (static_cast<float>(k) / static_cast<float>(steps)));
}

// Appends points along the short arc about centre from `from` to `to` (both at equal distance
// from centre), leaving out `from`.
void AppendArc(std::vector<glm::vec3>& points, const glm::vec3& centre, const glm::vec3& from,
               const glm::vec3& to, float spacing) {
    const glm::vec3 start = from - centre, end = to - centre;
    const float radius = glm::length(start);
    const float startAngle = std::atan2(start.x, start.z);
    float sweep = std::atan2(end.x, end.z) - startAngle;
    if (sweep > glm::pi<float>()) sweep -= glm::two_pi<float>();
    if (sweep < -glm::pi<float>()) sweep += glm::two_pi<float>();
    const int steps = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) * radius / spacing - 1e-4f)));
    for (int k = 1; k <= steps; ++k) {
        const float angle = startAngle + sweep * static_cast<float>(k) / static_cast<float>(steps);
        points.push_back(centre + glm::vec3(std::sin(angle), 0.0f, std::cos(angle)) * radius);
    }
}

// Sides apart around the tile: 1 (neighbours), 2, or 3 (opposite).
int SidesApart(int a, int b) {
    const int apart = std::abs(a - b) % kSideCount;
    return std::min(apart, kSideCount - apart);
}

// The path from side a's edge to side b's edge; with stopAtTurnEnd it ends where the turn meets
// b's centre line. Returns the index of the path's middle (the centre, or the arc's midpoint).
int AppendPath(std::vector<glm::vec3>& points, int a, int b, const Shape& shape, bool stopAtTurnEnd) {
    const glm::vec3 inA = SideDirection(a), outB = SideDirection(b);
    points.push_back(inA * shape.edgeDistance);
    if (SidesApart(a, b) == 3) {
        AppendLine(points, points.back(), glm::vec3(0.0f), shape.spacingUnits);
        const int middle = static_cast<int>(points.size()) - 1;
        if (!stopAtTurnEnd)
            AppendLine(points, glm::vec3(0.0f), outB * shape.edgeDistance, shape.spacingUnits);
        return middle;
    }
    // The arc tangent to both centre lines at turnStart from the centre.
    const glm::vec3 turnIn = inA * shape.turnStart, turnOut = outB * shape.turnStart;
    const float halfAngle = std::acos(std::clamp(glm::dot(inA, outB), -1.0f, 1.0f)) * 0.5f;
    const glm::vec3 centre = glm::normalize(inA + outB) * (shape.turnStart / std::cos(halfAngle));
    AppendLine(points, points.back(), turnIn, shape.spacingUnits);
    const size_t arcStart = points.size() - 1;
    AppendArc(points, centre, turnIn, turnOut, shape.spacingUnits);
    const int middle = static_cast<int>((arcStart + points.size() - 1) / 2);
    if (!stopAtTurnEnd) AppendLine(points, turnOut, outB * shape.edgeDistance, shape.spacingUnits);
    return middle;
}

} // namespace

std::vector<Branch> Branches(const std::vector<int>& carriedSides, const Shape& shape) {
    std::vector<Branch> branches;
    if (carriedSides.size() < 2) return branches;
    const int a = carriedSides[0], b = carriedSides[1];
    Branch main;
    main.junctionIndex = AppendPath(main.points, a, b, shape, false);
    branches.push_back(std::move(main));
    if (carriedSides.size() < 3) return branches;
    // The third side turns onto the first branch towards whichever of its ends is the gentler
    // turn: two sides apart before neighbours; never straight across, whose path would cross
    // the first branch away from its centre line.
    const int c = carriedSides[2];
    auto gentleness = [&](int end) { return SidesApart(c, end) == 3 ? 0 : SidesApart(c, end); };
    const int end = gentleness(a) >= gentleness(b) ? a : b;
    Branch fork;
    AppendPath(fork.points, c, end, shape, true);
    fork.junctionIndex = static_cast<int>(fork.points.size()) - 1;
    branches.push_back(std::move(fork));
    return branches;
}

} // namespace WayPointLayout
