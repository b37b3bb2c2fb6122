#include "engine/render/GpuMeshCache.h"

#include "engine/render/MeshShaders.h"

#include <cstddef>
#include <glm/vec3.hpp>

namespace Engine {

namespace {

struct PackedVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec4 color;
};

const void* Offset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

void DescribeVertexLayout() {
    constexpr auto stride = static_cast<GLsizei>(sizeof(PackedVertex));
    glEnableVertexAttribArray(kPositionAttribute);
    glVertexAttribPointer(kPositionAttribute, 3, GL_FLOAT, GL_FALSE, stride,
                          Offset(offsetof(PackedVertex, position)));
    glEnableVertexAttribArray(kNormalAttribute);
    glVertexAttribPointer(kNormalAttribute, 3, GL_FLOAT, GL_FALSE, stride,
                          Offset(offsetof(PackedVertex, normal)));
    glEnableVertexAttribArray(kColorAttribute);
    glVertexAttribPointer(kColorAttribute, 4, GL_FLOAT, GL_FALSE, stride,
                          Offset(offsetof(PackedVertex, color)));
}

void DescribeInstanceLayout() {
    constexpr auto stride = static_cast<GLsizei>(sizeof(MeshInstance));
    for (unsigned column = 0; column < 4; ++column) {
        const unsigned location = kModelAttribute + column;
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, stride,
                              Offset(offsetof(MeshInstance, model) + column * sizeof(glm::vec4)));
        glVertexAttribDivisor(location, 1);
    }
    glEnableVertexAttribArray(kTintAttribute);
    glVertexAttribPointer(kTintAttribute, 4, GL_FLOAT, GL_FALSE, stride,
                          Offset(offsetof(MeshInstance, tint)));
    glVertexAttribDivisor(kTintAttribute, 1);
    glEnableVertexAttribArray(kReceivesShadowAttribute);
    glVertexAttribPointer(kReceivesShadowAttribute, 1, GL_FLOAT, GL_FALSE, stride,
                          Offset(offsetof(MeshInstance, receivesShadow)));
    glVertexAttribDivisor(kReceivesShadowAttribute, 1);
}

} // namespace

GpuMesh& GpuMeshCache::Prepare(const std::shared_ptr<Mesh>& mesh) {
    GpuMesh& gpu = meshes_[mesh->id()];
    if (!gpu.vertexArray) {
        gpu.source = mesh;
        glGenVertexArrays(1, &gpu.vertexArray);
        glGenBuffers(1, &gpu.vertexBuffer);
        glGenBuffers(1, &gpu.indexBuffer);
        glGenBuffers(1, &gpu.instanceBuffer);
        glBindVertexArray(gpu.vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
        DescribeVertexLayout();
        glBindBuffer(GL_ARRAY_BUFFER, gpu.instanceBuffer);
        DescribeInstanceLayout();
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
        glBindVertexArray(0);
        gpu.version = mesh->version() - 1; // forces the first upload
    }
    if (gpu.version != mesh->version()) Upload(gpu, *mesh);
    return gpu;
}

void GpuMeshCache::Upload(GpuMesh& gpu, const Mesh& mesh) {
    const MeshData& data = mesh.data();
    std::vector<PackedVertex> vertices(data.positions.size());
    for (size_t i = 0; i < vertices.size(); ++i)
        vertices[i] = {data.positions[i], data.normals[i], data.colors[i]};
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(PackedVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glBindVertexArray(gpu.vertexArray);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    gpu.indexCount = static_cast<GLsizei>(data.indices.size());
    gpu.version = mesh.version();
}

void GpuMeshCache::UploadInstances(const GpuMesh& gpu, const std::vector<MeshInstance>& instances) {
    glBindBuffer(GL_ARRAY_BUFFER, gpu.instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(MeshInstance)),
                 instances.data(), GL_STREAM_DRAW);
}

void GpuMeshCache::Collect() {
    for (auto entry = meshes_.begin(); entry != meshes_.end();) {
        if (entry->second.source.expired()) {
            Free(entry->second);
            entry = meshes_.erase(entry);
        } else {
            ++entry;
        }
    }
}

void GpuMeshCache::Clear() {
    for (auto& entry : meshes_)
        Free(entry.second);
    meshes_.clear();
}

void GpuMeshCache::Free(GpuMesh& gpu) {
    glDeleteVertexArrays(1, &gpu.vertexArray);
    const GLuint buffers[] = {gpu.vertexBuffer, gpu.indexBuffer, gpu.instanceBuffer};
    glDeleteBuffers(3, buffers);
    gpu = GpuMesh{};
}

} // namespace Engine
