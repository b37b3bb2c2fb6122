/*
 * Keeps per-mesh instance arrays in step with the renderers. File computes a renderer's matrix and
 * world box, and Place picks its cell and batch and stores both indices on the renderer, through
 * which Unfile, Refresh and SyncMoved find its instance again. Batches and cells are not erased,
 * so those indices stay good while the vectors grow, though references into them may not.
 * SyncMoved has to run after transforms move and before the batches are drawn.
 */
#include "engine/render/DrawBatches.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

#include <cmath>
#include <glm/common.hpp>

namespace Engine {

namespace {

// Boxes the eight transformed corners, so a rotated mesh gets a looser box than its own shape
// needs. The bits of corner choose max over min per axis: 5 is max x, min y, max z. Corner 0 seeds
// the result.
Bounds WorldBoundsOf(const Bounds& local, const glm::mat4& model) {
    Bounds world;
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 point((corner & 1) ? local.max.x : local.min.x, (corner & 2) ? local.max.y : local.min.y,
                              (corner & 4) ? local.max.z : local.min.z);
        const glm::vec3 placed(model * glm::vec4(point, 1.0f));
        world.min = corner == 0 ? placed : glm::min(world.min, placed);
        world.max = corner == 0 ? placed : glm::max(world.max, placed);
    }
    return world;
}

MeshInstance InstanceOf(const MeshRenderer& renderer, const glm::mat4& model) {
    return MeshInstance{model, renderer.tint(), renderer.receivesShadows() ? 1.0f : 0.0f};
}

bool IsDrawable(const MeshRenderer& renderer) {
    return renderer.mesh() && renderer.mesh()->triangleCount() > 0;
}

} // namespace

DrawBatches& DrawBatches::Scene() {
    static auto* batches = new DrawBatches(); // renderers may be freed during exit
    return *batches;
}

uint32_t DrawBatches::CellAt(const glm::vec3& worldPoint) {
    // Cells are centred on multiples of their size, so a board around the origin starts in one.
    const float column = std::floor(worldPoint.x / kCellSizeUnits + 0.5f);
    // Adding half a cell centres it: z = 3 gives floor(0.875) = 0, z = 4 gives 1 and z = -5 gives
    // -1, so cell 0 runs from -4 up to but not including 4.
    const float row = std::floor(worldPoint.z / kCellSizeUnits + 0.5f);
    // The clamp keeps the float within int32 range for the cast. Going through int32 first lets
    // negative cells wrap to distinct 32-bit halves of the key.
    const auto clampCoord = [](float value) {
        return static_cast<uint32_t>(static_cast<int32_t>(glm::clamp(value, -1.0e6f, 1.0e6f)));
    };
    const uint64_t coords = uint64_t{clampCoord(column)} << 32 | clampCoord(row);
    const auto [found, added] = cellOfCoords_.try_emplace(coords, static_cast<uint32_t>(cells_.size()));
    if (added) cells_.emplace_back();
    return found->second;
}

uint32_t DrawBatches::BatchFor(const BatchKey& key, const std::shared_ptr<Mesh>& mesh) {
    const auto [found, added] = batchOfKey_.try_emplace(key, static_cast<uint32_t>(batches_.size()));
    if (added) {
        batches_.emplace_back();
        batches_.back().meshId = key.meshId;
        batches_.back().cell = key.cell;
        batches_.back().layer = key.layer;
        batches_.back().castsShadows = key.castsShadows;
        cells_[key.cell].batches.push_back(found->second);
    }
    DrawBatch& batch = batches_[found->second];
    // An emptied batch has let its mesh go but keeps its key, so the next renderer to join
    // supplies the mesh again.
    if (!batch.mesh) batch.mesh = mesh;
    return found->second;
}

// Cells are chosen by a renderer's origin, so a wide mesh can push these bounds well past the
// cell's square; culling has to use the bounds, not the grid.
void DrawBatches::GrowCell(uint32_t cell, const Bounds& worldBounds) {
    DrawCell& into = cells_[cell];
    into.bounds.min = into.hasBounds ? glm::min(into.bounds.min, worldBounds.min) : worldBounds.min;
    into.bounds.max = into.hasBounds ? glm::max(into.bounds.max, worldBounds.max) : worldBounds.max;
    into.hasBounds = true;
}

void DrawBatches::Place(MeshRenderer& renderer, const glm::mat4& model, const Bounds& worldBounds) {
    const uint32_t cell = CellAt(glm::vec3(model[3]));
    const BatchKey key{cell, renderer.mesh()->id(), renderer.gameObject()->layer(), renderer.castsShadows()};
    // Adding a batch can reallocate batches_, so the reference is taken after this call.
    const uint32_t index = BatchFor(key, renderer.mesh());
    DrawBatch& batch = batches_[index];
    renderer.batch_ = index;
    renderer.instance_ = static_cast<uint32_t>(batch.instances.size());
    batch.instances.push_back(InstanceOf(renderer, model));
    batch.owners.push_back(&renderer);
    ++batch.version;
    if (batch.castsShadows) ++casterInstances_;
    GrowCell(cell, worldBounds);
}

void DrawBatches::File(MeshRenderer& renderer) {
    // Leaving first means that filing twice never yields two instances, and that a renderer whose
    // mesh became empty stops being drawn.
    Unfile(renderer);
    if (!IsDrawable(renderer)) return;
    Transform* placement = renderer.transform();
    placement->SetMoveTracking(Transform::MoveWatcher::Render, true);
    const glm::mat4& model = placement->localToWorldMatrix();
    Place(renderer, model, WorldBoundsOf(renderer.mesh()->bounds(), model));
}

void DrawBatches::Unfile(MeshRenderer& renderer) {
    if (renderer.batch_ == MeshRenderer::kNotFiled) return;
    DrawBatch& batch = batches_[renderer.batch_];
    const uint32_t index = renderer.instance_;
    // The last instance takes the leaver's place.
    batch.instances[index] = batch.instances.back();
    batch.owners[index] = batch.owners.back();
    // With four instances, removing index 1 moves number 3 there, and its owner must learn the new
    // index or its later updates would hit the wrong slot. When the leaver is itself last, these
    // copies change nothing. Order within a batch is not kept.
    batch.owners[index]->instance_ = index;
    batch.instances.pop_back();
    batch.owners.pop_back();
    ++batch.version;
    // Must mirror the increment in Place, since HasCasters relies on the count.
    if (batch.castsShadows) --casterInstances_;
    if (batch.instances.empty()) batch.mesh.reset(); // lets the mesh go
    renderer.batch_ = MeshRenderer::kNotFiled;
}

void DrawBatches::Refresh(MeshRenderer& renderer) {
    if (renderer.batch_ == MeshRenderer::kNotFiled) return;
    DrawBatch& batch = batches_[renderer.batch_];
    MeshInstance& instance = batch.instances[renderer.instance_];
    // Reuses the stored matrix, so a pending move still waits for SyncMoved.
    instance = InstanceOf(renderer, instance.model);
    ++batch.version;
}

void DrawBatches::SyncMoved() {
    Transform::TakeMovedTracked(Transform::MoveWatcher::Render, moved_);
    for (const Ref<Transform>& moved : moved_) {
        Transform* placement = moved.Get();
        // The transform may have been destroyed since it was reported.
        if (!placement) continue;
        bool holdsRenderer = false;
        for (const auto& component : placement->gameObject()->components()) {
            auto* renderer = dynamic_cast<MeshRenderer*>(component.get());
            if (!renderer || renderer->batch_ == MeshRenderer::kNotFiled) continue;
            holdsRenderer = true;
            const glm::mat4& model = placement->localToWorldMatrix();
            const Bounds worldBounds = WorldBoundsOf(renderer->mesh()->bounds(), model);
            DrawBatch& batch = batches_[renderer->batch_];
            // A layer change is reported as a move too.
            if (CellAt(glm::vec3(model[3])) != batch.cell || renderer->gameObject()->layer() != batch.layer) {
                Unfile(*renderer);
                // Place can reallocate batches_ and leave the batch reference dangling, hence the
                // continue straight after it.
                Place(*renderer, model, worldBounds);
                continue;
            }
            batch.instances[renderer->instance_].model = model;
            ++batch.version;
            GrowCell(batch.cell, worldBounds);
        }
        // Its renderers are gone; filing one again turns tracking back on.
        if (!holdsRenderer) placement->SetMoveTracking(Transform::MoveWatcher::Render, false);
    }
    moved_.clear();
}

} // namespace Engine
