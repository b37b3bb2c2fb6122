#pragma once
#include "engine/core/ObjectRef.h"
#include "engine/render/GpuMeshCache.h"
#include "engine/render/Mesh.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Engine {

class MeshRenderer;
class Transform;

// The instances of one mesh on one layer in one board cell that cast shadows (or that do not), kept
// from frame to frame: renderers join when enabled, leave when disabled, and change their
// own instance when they move or are re-coloured. version moves on with every change, so
// the instance buffer is uploaded again only then.
struct DrawBatch {
    std::shared_ptr<Mesh> mesh; // null while the batch is empty
    uint64_t meshId = 0;
    uint32_t cell = 0;
    int layer = 0; // of its renderers' objects
    bool castsShadows = false;
    std::vector<MeshInstance> instances;
    std::vector<MeshRenderer*> owners; // owners[i] is drawn by instances[i]
    uint32_t version = 0;
};

// A square column of the board, kCellSizeUnits on a side in x and z, with every batch of
// the renderers that stand in it. Its bounds hold everything ever drawn in it (they only grow),
// as filed: a mesh given new data later counts with its new shape once its renderer moves or
// is filed again.
struct DrawCell {
    Bounds bounds;
    bool hasBounds = false;
    std::vector<uint32_t> batches;
};

// Every enabled MeshRenderer, grouped by cell, mesh and layer, so a frame draws the cells the camera
// sees with one instanced call per batch and touches only what changed since the last frame.
class DrawBatches {
public:
    static constexpr float kCellSizeUnits = 8.0f;

    // The batches of the scene's renderers.
    static DrawBatches& Scene();

    // The renderer became enabled and active, or changed its mesh or shadow flags.
    void File(MeshRenderer& renderer);
    // It stopped being drawn (disabled, inactive, destroyed).
    void Unfile(MeshRenderer& renderer);
    // Its tint or shadow receiving changed.
    void Refresh(MeshRenderer& renderer);
    // Brings the instances of renderers whose transforms moved up to date.
    void SyncMoved();

    const std::vector<DrawBatch>& batches() const { return batches_; }
    const std::vector<DrawCell>& cells() const { return cells_; }
    bool HasCasters() const { return casterInstances_ > 0; }

private:
    struct BatchKey {
        uint32_t cell;
        uint64_t meshId;
        int layer;
        bool castsShadows;
        bool operator==(const BatchKey&) const = default;
    };
    struct BatchKeyHash {
        size_t operator()(const BatchKey& key) const {
            return std::hash<uint64_t>()(key.meshId * 0x9E3779B97F4A7C15ull ^ (uint64_t{key.cell} << 6) ^
                                         (uint64_t(key.layer) << 1) ^ (key.castsShadows ? 1u : 0u));
        }
    };

    uint32_t CellAt(const glm::vec3& worldPoint);
    uint32_t BatchFor(const BatchKey& key, const std::shared_ptr<Mesh>& mesh);
    void Place(MeshRenderer& renderer, const glm::mat4& model, const Bounds& worldBounds);
    void GrowCell(uint32_t cell, const Bounds& worldBounds);

    std::vector<DrawBatch> batches_;
    std::vector<DrawCell> cells_;
    std::unordered_map<uint64_t, uint32_t> cellOfCoords_;
    std::unordered_map<BatchKey, uint32_t, BatchKeyHash> batchOfKey_;
    std::vector<Ref<Transform>> moved_; // reused by each SyncMoved
    size_t casterInstances_ = 0;
};

} // namespace Engine
