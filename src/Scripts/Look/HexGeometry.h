#pragma once
#include <glm/vec3.hpp>

// Where things lie on a tile, in the tile's own space: centre at the origin, y up, side i
// facing 30 + 60 i degrees (measured about y from +z towards +x), corner i at 60 i degrees.
namespace Look {

inline constexpr int kSideCount = 6;
inline constexpr float kEdgeDistance = 0.5f;     // centre to a side's midpoint
inline constexpr float kCornerRadius = 0.57735f; // centre to a corner
// Tiles are drawn a hair smaller than their cell so neighbours show a thin seam.
inline constexpr float kTileDrawScale = 0.975f;

// Heights (y) of the tile's surfaces.
inline constexpr float kGroundY = 0.07f;        // grass, fields, village ground
inline constexpr float kWaterSurfaceY = 0.035f; // rivers sit a little lower; boats float here
inline constexpr float kTrackBedY = 0.085f;     // gravel bed under the sleepers
inline constexpr float kRailTopY = 0.115f;      // top of the rails; trains stand here
inline constexpr float kSkirtBottomY = -0.12f;  // underside of the tile

// The unit vector in the ground plane at an angle about y, from +z towards +x.
glm::vec3 DirectionAt(float degrees);
// Outward direction of side i (the normal of its edge).
glm::vec3 SideDirection(int side);
// Direction of corner i; side i runs from corner i to corner i + 1.
glm::vec3 CornerDirection(int corner);
// Unit vector along side i, from its corner i towards corner i + 1.
glm::vec3 SideTangent(int side);

// A point of side i's wedge: distance from the centre along the side's direction, and an
// offset along its tangent; at the given height.
glm::vec3 WedgePoint(int side, float along, float across, float y);

} // namespace Look
