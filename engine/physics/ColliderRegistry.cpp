#include "engine/physics/ColliderRegistry.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

#include <vector>

namespace Engine {

namespace {

struct RegistryState {
    std::vector<ColliderRegistry::Record> records; // indexed by slot
    std::vector<uint32_t> freeSlots;
    std::vector<uint32_t> changedSlots;
    SpatialHash hash{ColliderRegistry::kCellSizeUnits};
};

// Never freed: colliders may be destroyed during static destruction at exit.
RegistryState& State() {
    static auto* state = new RegistryState();
    return *state;
}

} // namespace

void ColliderRegistry::Add(Collider* collider) {
    if (collider->registrySlot_ != Collider::kUnregistered) return;
    auto& state = State();
    uint32_t slot;
    if (!state.freeSlots.empty()) {
        slot = state.freeSlots.back();
        state.freeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(state.records.size());
        state.records.emplace_back();
    }
    state.records[slot] = Record{collider, WorldSphere{}, false};
    collider->registrySlot_ = slot;
    MarkChanged(collider);
    collider->transform()->SetMoveTracking(true);
}

void ColliderRegistry::Remove(Collider* collider) {
    const uint32_t slot = collider->registrySlot_;
    if (slot == Collider::kUnregistered) return;
    auto& state = State();
    state.hash.Remove(slot);
    state.records[slot] = Record{};
    state.freeSlots.push_back(slot);
    collider->registrySlot_ = Collider::kUnregistered;
}

void ColliderRegistry::MarkChanged(Collider* collider) {
    const uint32_t slot = collider->registrySlot_;
    if (slot == Collider::kUnregistered) return;
    auto& state = State();
    Record& record = state.records[slot];
    if (record.changed) return;
    record.changed = true;
    state.changedSlots.push_back(slot);
}

void ColliderRegistry::Sync() {
    auto& state = State();
    for (const Ref<Transform>& moved : Transform::TakeMovedTracked()) {
        Transform* transform = moved.Get();
        if (!transform) continue;
        bool holdsCollider = false;
        for (auto& component : transform->gameObject()->components()) {
            auto* collider = dynamic_cast<Collider*>(component.get());
            if (!collider || collider->registrySlot_ == Collider::kUnregistered) continue;
            MarkChanged(collider);
            holdsCollider = true;
        }
        // Its colliders are gone; a collider added later turns tracking back on.
        if (!holdsCollider) transform->SetMoveTracking(false);
    }
    for (uint32_t slot : state.changedSlots) {
        Record& record = state.records[slot];
        if (!record.changed || !record.collider) continue;
        record.changed = false;
        record.shape = record.collider->ComputeWorldShape();
        state.hash.Place(slot, BoundsOf(record.shape));
    }
    state.changedSlots.clear();
}

const ColliderRegistry::Record& ColliderRegistry::At(uint32_t slot) {
    return State().records[slot];
}

SpatialHash& ColliderRegistry::Hash() {
    return State().hash;
}

} // namespace Engine
