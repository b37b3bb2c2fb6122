#pragma once
#include "engine/render/Mesh.h"

#include <memory>
#include <span>
#include <string>

namespace Engine {

// Builds flat-shaded meshes: every face gets its own vertices, all with the face normal
// and the face colour.
class MeshBuilder {
public:
    // A convex polygon, corners clockwise seen from its front.
    void AddPolygon(std::span<const glm::vec3> corners, const glm::vec4& color);
    void AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec4& color);
    void AddQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                 const glm::vec4& color);

    void AddBox(const glm::vec3& center, const glm::vec3& size, const glm::vec4& color);
    // Shapes standing on baseCenter around the y axis; see Mesh::CreateHexPrism for the corners.
    void AddHexPrism(const glm::vec3& baseCenter, float radius, float height, const glm::vec4& color,
                     float firstCornerDegrees = 30.0f);
    void AddCylinder(const glm::vec3& baseCenter, float radius, float height, int segments,
                     const glm::vec4& color);
    void AddCone(const glm::vec3& baseCenter, float radius, float height, int segments,
                 const glm::vec4& color);

    const MeshData& data() const { return data_; }
    std::shared_ptr<Mesh> Build(std::string name) const;

private:
    // A polygon whose winding is chosen so that its normal points along outward.
    void AddFacing(std::span<const glm::vec3> corners, const glm::vec3& outward, const glm::vec4& color);
    // The top and bottom caps and the side quads of a prism over a ring of corners.
    void AddRingPrism(std::span<const glm::vec3> ring, float height, const glm::vec4& color);

    MeshData data_;
};

} // namespace Engine
