#include "engine/physics/ColliderRegistry.h"

#include "engine/core/GameObject.h"
#include "engine/core/PagedVector.h"
#include "engine/physics/Collider.h"

#include <vector>

namespace Engine {

namespace {

struct Record {
    Collider* collider = nullptr; // null while the slot is free
    bool active = false;          // enabled and active: queries see it
    bool changed = false;
    bool queued = false; // its slot is in changedSlots; stays set while the slot is free
};

struct RegistryState {
    PagedVector<Record> records;     // indexed by slot
    PagedVector<WorldShape> shapes;  // indexed by slot
    std::vector<uint32_t> freeSlots;
    // May still name a slot whose collider was removed after queueing; Sync sorts that out.
    std::vector<uint32_t> changedSlots;
    std::vector<Ref<Transform>> moved; // reused by each Sync
    SpatialHash hash{ColliderRegistry::kCellSizeUnits};
};

// Never freed: colliders may be destroyed during static destruction at exit.
RegistryState& State() {
    static auto* state = new RegistryState();
    return *state;
}

// Reads the layer when called, so a refiled collider picks up its object's current layer. An
// inactive one gets kHidden, which matches no mask.
uint8_t LayerOf(const Record& record) {
    return record.active ? static_cast<uint8_t>(record.collider->gameObject()->layer()) : SpatialHash::kHidden;
}

} // namespace

void ColliderRegistry::Show(Collider* collider) {
    auto& state = State();
    if (collider->registrySlot_ != Collider::kUnregistered) {
        Record& record = state.records[collider->registrySlot_];
        record.active = true;
        // A changed record is filed with its layer at the next Sync.
        if (!record.changed) state.hash.SetLayer(collider->registrySlot_, LayerOf(record));
        return;
    }
    uint32_t slot;
    if (!state.freeSlots.empty()) {
        slot = state.freeSlots.back();
        state.freeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(state.records.size());
        state.records.emplace_back();
        state.shapes.emplace_back();
    }
    state.records[slot] = Record{collider, true, false, state.records[slot].queued};
    collider->registrySlot_ = slot;
    MarkChanged(collider);
    collider->transform()->SetMoveTracking(Transform::MoveWatcher::Physics, true);
}

void ColliderRegistry::Hide(Collider* collider) {
    const uint32_t slot = collider->registrySlot_;
    if (slot == Collider::kUnregistered) return;
    auto& state = State();
    state.records[slot].active = false;
    // The changed flag is left alone: a hidden collider is still refreshed by Sync, but filed as
    // hidden.
    state.hash.SetLayer(slot, SpatialHash::kHidden);
}

void ColliderRegistry::Remove(Collider* collider) {
    const uint32_t slot = collider->registrySlot_;
    if (slot == Collider::kUnregistered) return;
    auto& state = State();
    state.hash.Remove(slot);
    // The slot may still wait in changedSlots; a collider filed there later uses that place,
    // so the list never holds a slot twice, however often slots are reused between Syncs.
    const bool queued = state.records[slot].queued;
    state.records[slot] = Record{};
    state.records[slot].queued = queued;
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
    if (record.queued) return;
    record.queued = true;
    state.changedSlots.push_back(slot);
}

void ColliderRegistry::Sync() {
    auto& state = State();
    Transform::TakeMovedTracked(Transform::MoveWatcher::Physics, state.moved);
    for (const Ref<Transform>& moved : state.moved) {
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
        if (!holdsCollider) transform->SetMoveTracking(Transform::MoveWatcher::Physics, false);
    }
    for (uint32_t slot : state.changedSlots) {
        Record& record = state.records[slot];
        record.queued = false;
        if (!record.changed || !record.collider) continue;
        record.changed = false;
        state.shapes[slot] = record.collider->ComputeWorldShape();
        state.hash.Place(slot, {record.collider, record.collider->GetInstanceId()}, state.shapes[slot],
                         LayerOf(record));
    }
    state.changedSlots.clear();
}

const WorldShape& ColliderRegistry::ShapeAt(uint32_t slot) {
    return State().shapes[slot];
}

SpatialHash& ColliderRegistry::Hash() {
    return State().hash;
}

} // namespace Engine
