#include "engine/render/DrawBatches.h"

#include "engine/core/Transform.h"
#include "engine/render/EnabledComponents.h"
#include "engine/render/MeshRenderer.h"

#include <glm/common.hpp>

namespace Engine {

namespace {

void GrowBounds(Bounds& world, bool& first, const Bounds& local, const glm::mat4& model) {
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 point((corner & 1) ? local.max.x : local.min.x,
                              (corner & 2) ? local.max.y : local.min.y,
                              (corner & 4) ? local.max.z : local.min.z);
        const glm::vec3 placed(model * glm::vec4(point, 1.0f));
        world.min = first ? placed : glm::min(world.min, placed);
        world.max = first ? placed : glm::max(world.max, placed);
        first = false;
    }
}

} // namespace

void DrawBatches::Gather() {
    batches_.clear();
    batchOfMesh_.clear();
    hasCasters_ = false;
    worldBounds_ = Bounds{};
    bool firstBounds = true;
    // Casters go straight into their batch; the others wait and are appended after.
    std::vector<std::pair<size_t, MeshInstance>> nonCasters;
    for (const auto& ref : EnabledComponents<MeshRenderer>::Get()) {
        const MeshRenderer& renderer = *ref;
        if (!renderer.mesh || renderer.mesh->triangleCount() == 0) continue;
        auto [slot, added] = batchOfMesh_.try_emplace(renderer.mesh->id(), batches_.size());
        if (added) batches_.push_back(DrawBatch{renderer.mesh, {}, 0});
        const glm::mat4& model = renderer.transform()->localToWorldMatrix();
        const MeshInstance instance{model, renderer.tint, renderer.receivesShadows ? 1.0f : 0.0f};
        GrowBounds(worldBounds_, firstBounds, renderer.mesh->bounds(), model);
        if (renderer.castsShadows) {
            DrawBatch& batch = batches_[slot->second];
            batch.instances.push_back(instance);
            ++batch.casterCount;
            hasCasters_ = true;
        } else {
            nonCasters.emplace_back(slot->second, instance);
        }
    }
    for (const auto& [batchIndex, instance] : nonCasters)
        batches_[batchIndex].instances.push_back(instance);
}

} // namespace Engine
