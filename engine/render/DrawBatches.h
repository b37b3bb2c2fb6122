#pragma once
#include "engine/render/GpuMeshCache.h"
#include "engine/render/Mesh.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace Engine {

// Every live MeshRenderer grouped by mesh for one frame: one batch per mesh, its shadow
// casters first so the shadow pass can draw a prefix of the same instance buffer.
struct DrawBatch {
    std::shared_ptr<Mesh> mesh;
    std::vector<MeshInstance> instances;
    int casterCount = 0;
};

class DrawBatches {
public:
    // Rebuilds the batches from the enabled MeshRenderers.
    void Gather();

    const std::vector<DrawBatch>& batches() const { return batches_; }
    bool HasCasters() const { return hasCasters_; }
    // World bounds of everything drawn; meaningless when nothing is.
    const Bounds& worldBounds() const { return worldBounds_; }
    bool empty() const { return batches_.empty(); }

private:
    std::vector<DrawBatch> batches_;
    std::unordered_map<uint64_t, size_t> batchOfMesh_;
    Bounds worldBounds_;
    bool hasCasters_ = false;
};

} // namespace Engine
