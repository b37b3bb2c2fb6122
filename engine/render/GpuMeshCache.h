#pragma once
#include "engine/render/Mesh.h"

#include "engine/render/GlApi.h"
#include <glm/mat4x4.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Engine {

// What each instance of a mesh carries to the GPU.
struct MeshInstance {
    glm::mat4 model{1.0f};
    glm::vec4 tint{1.0f};
    float receivesShadow = 1.0f;
};

// GL buffers of a mesh: its vertices and indices, uploaded again (into the same buffers)
// when the mesh's version moves on.
struct GpuMesh {
    std::weak_ptr<const Mesh> source;
    uint32_t version = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLsizei indexCount = 0;
};

// A vertex array drawing a mesh's buffers with a buffer of instances of its own.
struct GpuInstances {
    GLuint vertexArray = 0;
    GLuint instanceBuffer = 0;
    GLsizeiptr capacityBytes = 0;

    // Makes the arrays on first use.
    void Ensure(const GpuMesh& mesh);
    // Sends the instances, growing the buffer only when they no longer fit.
    void Upload(const std::vector<MeshInstance>& instances);
    void Free();
};

// The GL side of every mesh being drawn, keyed by mesh id. Entries of meshes that died
// are freed by Collect.
class GpuMeshCache {
public:
    GpuMeshCache() = default;
    ~GpuMeshCache() { Clear(); }
    GpuMeshCache(const GpuMeshCache&) = delete;
    GpuMeshCache& operator=(const GpuMeshCache&) = delete;

    // The buffers for the mesh, uploaded if new or changed.
    GpuMesh& Prepare(const std::shared_ptr<Mesh>& mesh);
    // Frees the buffers of meshes that no longer exist.
    void Collect();
    void Clear();

private:
    static void Upload(GpuMesh& gpu, const Mesh& mesh);
    static void Free(GpuMesh& gpu);

    std::unordered_map<uint64_t, GpuMesh> meshes_;
};

} // namespace Engine
