#pragma once
#include <cstdint>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

// Vertex arrays of a mesh: one entry per vertex in positions, normals and colours, and
// three indices per triangle. Front faces wind clockwise seen from the front (left-handed
// world), so a face's normal is cross(b - a, c - a).
struct MeshData {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec4> colors;
    std::vector<uint32_t> indices;
};

// Axis-aligned box in the mesh's own space.
struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 size() const { return max - min; }
};

// Geometry shared by any number of MeshRenderers; the renderer uploads it once per version.
class Mesh {
public:
    Mesh() = default;
    Mesh(MeshData data, std::string name);

    // Replaces the data; arrays of different lengths or indices out of range are refused
    // with an error and the mesh is left as it was.
    bool SetData(MeshData data);
    const MeshData& data() const { return data_; }
    const Bounds& bounds() const { return bounds_; }
    size_t triangleCount() const { return data_.indices.size() / 3; }
    const std::string& name() const { return name_; }

    // Unique for the process; the version moves on with each SetData.
    uint64_t id() const { return id_; }
    uint32_t version() const { return version_; }

    // Flat-shaded shapes of one colour. The box is centred on the origin; the prism,
    // cylinder and cone stand on y = 0 around the y axis.
    static std::shared_ptr<Mesh> CreateBox(const glm::vec3& size, const glm::vec4& color);
    // Corner i lies at firstCornerDegrees + 60 i, measured from +x towards +z (30: a corner on +z).
    static std::shared_ptr<Mesh> CreateHexPrism(float radius, float height, const glm::vec4& color,
                                                float firstCornerDegrees = 30.0f);
    static std::shared_ptr<Mesh> CreateCylinder(float radius, float height, int segments,
                                                const glm::vec4& color);
    static std::shared_ptr<Mesh> CreateCone(float radius, float height, int segments, const glm::vec4& color);

private:
    static uint64_t NextId();

    MeshData data_;
    Bounds bounds_;
    std::string name_;
    uint64_t id_ = NextId();
    uint32_t version_ = 0;
};

} // namespace Engine
