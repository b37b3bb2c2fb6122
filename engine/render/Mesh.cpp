/*
 * Holds geometry that has passed SetData's checks, together with the box around it and a version
 * that tells users when to upload again. The constructor and every later change go through
 * SetData, so the stored arrays agree in length and each index names a real vertex. The Create
 * functions fill a fresh MeshBuilder with one shape at the origin and return the mesh it builds.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Log.h"
#include "engine/render/MeshBuilder.h"

#include <atomic>
#include <glm/common.hpp>

namespace Engine {

// If the data is refused the mesh still exists, but empty and at version 0.
Mesh::Mesh(MeshData data, std::string name) : name_(std::move(name)) {
    SetData(std::move(data));
}

uint64_t Mesh::NextId() {
    // Atomic, so meshes made on different threads still get different ids. Counting starts at 1.
    static std::atomic<uint64_t> next{1};
    return next++;
}

// Every check comes before the first change to a member, which is what leaves a refused mesh
// untouched. Four empty arrays pass and give an empty mesh with zero bounds.
bool Mesh::SetData(MeshData data) {
    const size_t vertices = data.positions.size();
    if (data.normals.size() != vertices || data.colors.size() != vertices || data.indices.size() % 3 != 0) {
        Log::Error("Mesh \"" + name_ + "\": " + std::to_string(vertices) + " positions, " +
                   std::to_string(data.normals.size()) + " normals, " + std::to_string(data.colors.size()) +
                   " colours and " + std::to_string(data.indices.size()) + " indices do not make a mesh");
        return false;
    }
    for (uint32_t index : data.indices) {
        if (index >= vertices) {
            Log::Error("Mesh \"" + name_ + "\": index " + std::to_string(index) + " is past its " +
                       std::to_string(vertices) + " vertices");
            return false;
        }
    }
    bounds_ = Bounds{};
    if (vertices > 0) {
        // Starts from a real vertex, because starting from zero would stretch the box to the
        // origin: x values of 5 and 7 must give 5..7, not 0..7.
        bounds_ = Bounds{data.positions.front(), data.positions.front()};
        for (const glm::vec3& position : data.positions) {
            bounds_.min = glm::min(bounds_.min, position);
            bounds_.max = glm::max(bounds_.max, position);
        }
    }
    data_ = std::move(data);
    // Moves on only after the data is accepted; GpuMeshCache compares it to decide on an upload.
    ++version_;
    return true;
}

// The origin is the middle of the box here, while the other shapes take it as the centre of their
// base.
std::shared_ptr<Mesh> Mesh::CreateBox(const glm::vec3& size, const glm::vec4& color) {
    MeshBuilder builder;
    builder.AddBox(glm::vec3(0.0f), size, color);
    return builder.Build("Box");
}

std::shared_ptr<Mesh> Mesh::CreateHexPrism(float radius, float height, const glm::vec4& color,
                                           float firstCornerDegrees) {
    MeshBuilder builder;
    builder.AddHexPrism(glm::vec3(0.0f), radius, height, color, firstCornerDegrees);
    return builder.Build("HexPrism");
}

std::shared_ptr<Mesh> Mesh::CreateCylinder(float radius, float height, int segments, const glm::vec4& color) {
    MeshBuilder builder;
    builder.AddCylinder(glm::vec3(0.0f), radius, height, segments, color);
    return builder.Build("Cylinder");
}

std::shared_ptr<Mesh> Mesh::CreateCone(float radius, float height, int segments, const glm::vec4& color) {
    MeshBuilder builder;
    builder.AddCone(glm::vec3(0.0f), radius, height, segments, color);
    return builder.Build("Cone");
}

} // namespace Engine
