#pragma once
#include "engine/render/MeshBuilder.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <span>
#include <vector>

// Small flat-shaded shapes for props, on top of MeshBuilder. Faces that can never be seen
// from above (undersides resting on the ground) are left out to keep triangle counts low.
namespace Look {

// A convex polygon whose winding is chosen so that it faces along outward.
void AddFace(Engine::MeshBuilder& builder, std::span<const glm::vec3> corners, const glm::vec3& outward,
             const glm::vec4& color);
// A vertical quad over the ground segment p-q between two heights, facing along outward.
void AddWall(Engine::MeshBuilder& builder, const glm::vec3& p, const glm::vec3& q, float bottomY, float topY,
             const glm::vec3& outward, const glm::vec4& color);
// An upright prism over a convex footprint (only x and z of its corners are used): the top
// and the sides, no bottom.
void AddPrism(Engine::MeshBuilder& builder, std::span<const glm::vec3> footprint, float bottomY, float topY,
              const glm::vec4& color);
// The sides of that prism only, for parts whose top is covered (a trunk under its crown).
void AddPrismSides(Engine::MeshBuilder& builder, std::span<const glm::vec3> footprint, float bottomY,
                   float topY, const glm::vec4& color);
// A box standing on baseCenter, turned so its length runs along forward (a ground direction).
// size: width (across), height, length (along forward).
void AddTurnedBox(Engine::MeshBuilder& builder, const glm::vec3& baseCenter, const glm::vec3& forward,
                  const glm::vec3& size, const glm::vec4& color);
// A long low box without its two end faces (rails, sleepers: the ends are too small to see).
void AddSlab(Engine::MeshBuilder& builder, const glm::vec3& baseCenter, const glm::vec3& forward,
             const glm::vec3& size, const glm::vec4& color);
// A pitched roof whose ridge runs along forward, eaves at baseCenter's height; the two
// triangular ends take gableColor.
void AddGableRoof(Engine::MeshBuilder& builder, const glm::vec3& baseCenter, const glm::vec3& forward,
                  float width, float length, float height, const glm::vec4& color,
                  const glm::vec4& gableColor);
// A cone without its base, standing on baseCenter; the first corner turned by turnDegrees.
void AddSpike(Engine::MeshBuilder& builder, const glm::vec3& baseCenter, float radius, float height,
              int segments, float turnDegrees, const glm::vec4& color);
// A faceted ellipsoid: segments around, three bands from bottom to top. Faces looking down get
// shadeColor, faces looking up color, in between a blend.
void AddPuff(Engine::MeshBuilder& builder, const glm::vec3& center, const glm::vec3& radii, int segments,
             const glm::vec4& color, const glm::vec4& shadeColor);

// Corners of a regular polygon in the ground plane at height y, corner 0 at firstDegrees
// (measured from +z towards +x).
std::vector<glm::vec3> RegularPolygon(const glm::vec3& center, float radius, int corners, float firstDegrees);

} // namespace Look
