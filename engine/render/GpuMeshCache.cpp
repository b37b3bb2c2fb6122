/*
 * Keeps mesh geometry in GL buffers and pairs it with per-instance data for instanced drawing.
 * Prepare finds or makes the buffers of a mesh and uploads them when its version differs;
 * GpuInstances::Ensure then ties those buffers and an instance buffer into one vertex array, and
 * GpuInstances::Upload fills the instances. The cache holds meshes weakly, so Collect has to run
 * for the buffers of dead ones to be freed. Freeing needs the GL context current.
 */
#include "engine/render/GpuMeshCache.h"

#include "engine/render/MeshShaders.h"

#include <algorithm>
#include <cstddef>
#include <glm/vec3.hpp>

namespace Engine {

namespace {

// One interleaved vertex of 40 bytes: position at 0, normal at 12 and colour at 24.
struct PackedVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec4 color;
};

// With a buffer bound, glVertexAttribPointer takes a byte offset into it in the form of a pointer.
const void* Offset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// Records into the bound vertex array and takes its data from the buffer bound to GL_ARRAY_BUFFER
// at this moment, so both must be bound beforehand.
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
    // A mat4 attribute fills four locations in a row, one for each column, at byte offsets 0, 16,
    // 32 and 48 within model.
    for (unsigned column = 0; column < 4; ++column) {
        const unsigned location = kModelAttribute + column;
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, stride,
                              Offset(offsetof(MeshInstance, model) + column * sizeof(glm::vec4)));
        // Divisor 1 steps the attribute once per instance instead of once per vertex.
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

// Runs once and then keeps the buffers of the mesh it was first given. Later uploads of that mesh
// need no new vertex array, since they reuse the same buffer names. Prepare must have made the
// buffers already.
void GpuInstances::Ensure(const GpuMesh& mesh) {
    if (vertexArray) return;
    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(1, &instanceBuffer);
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
    DescribeVertexLayout();
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    DescribeInstanceLayout();
    // The index binding is stored in the vertex array, so it is set before the array is unbound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
    glBindVertexArray(0);
}

void GpuInstances::Upload(const std::vector<MeshInstance>& instances) {
    const auto bytes = static_cast<GLsizeiptr>(instances.size() * sizeof(MeshInstance));
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    if (bytes > capacityBytes) {
        // At least doubling keeps reallocations rare as the count creeps up. An instance takes 84
        // bytes: room for 10 is 840, and an 11th needs 924, so the buffer grows to 1680, enough
        // for 20.
        capacityBytes = std::max<GLsizeiptr>(bytes, capacityBytes * 2);
        glBufferData(GL_ARRAY_BUFFER, capacityBytes, nullptr, GL_DYNAMIC_DRAW);
    }
    // Old contents past the new end stay in the buffer, so the draw call must use the current
    // instance count.
    if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances.data());
}

void GpuInstances::Free() {
    if (vertexArray) glDeleteVertexArrays(1, &vertexArray);
    if (instanceBuffer) glDeleteBuffers(1, &instanceBuffer);
    *this = GpuInstances{};
}

// The returned reference holds until Collect or Clear removes the entry; adding other meshes does
// not move it.
GpuMesh& GpuMeshCache::Prepare(const std::shared_ptr<Mesh>& mesh) {
    GpuMesh& gpu = meshes_[mesh->id()];
    if (!gpu.vertexBuffer) {
        gpu.source = mesh;
        glGenBuffers(1, &gpu.vertexBuffer);
        glGenBuffers(1, &gpu.indexBuffer);
        // The subtraction is unsigned, so version 0 wraps to 4294967295 and still differs.
        gpu.version = mesh->version() - 1; // forces the first upload
    }
    if (gpu.version != mesh->version()) Upload(gpu, *mesh);
    return gpu;
}

void GpuMeshCache::Upload(GpuMesh& gpu, const Mesh& mesh) {
    const MeshData& data = mesh.data();
    std::vector<PackedVertex> vertices(data.positions.size());
    // Normals and colours are read by the position count, relying on Mesh::SetData to have refused
    // arrays of unequal length.
    for (size_t i = 0; i < vertices.size(); ++i)
        vertices[i] = {data.positions[i], data.normals[i], data.colors[i]};
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(PackedVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0); // the index binding belongs to whichever vertex array is bound
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    gpu.indexCount = static_cast<GLsizei>(data.indices.size());
    gpu.version = mesh.version();
}

void GpuMeshCache::Collect() {
    for (auto entry = meshes_.begin(); entry != meshes_.end();) {
        // Mesh ids are not reused, so an entry waiting here cannot be taken for a newer mesh.
        if (entry->second.source.expired()) {
            Free(entry->second);
            // erase hands back the next entry; the erased iterator may not be advanced.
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
    const GLuint buffers[] = {gpu.vertexBuffer, gpu.indexBuffer};
    glDeleteBuffers(2, buffers);
    gpu = GpuMesh{};
}

} // namespace Engine
