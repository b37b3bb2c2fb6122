/*
 * Keeps the slot table that turns handles into object pointers, reusing freed slots last in, first
 * out. Register hands out a slot's current generation and Unregister moves it on, so older handles
 * stop matching.
 */
#include "engine/core/ObjectRef.h"

namespace Engine {

// Never destroyed: objects held by other statics may unregister during exit.
std::vector<ObjectRegistry::Slot>& ObjectRegistry::Slots() {
    static auto* slots = new std::vector<Slot>();
    return *slots;
}

std::vector<uint32_t>& ObjectRegistry::FreeSlots() {
    static auto* freeSlots = new std::vector<uint32_t>();
    return *freeSlots;
}

ObjectRegistry::Handle ObjectRegistry::Register(Object* object) {
    auto& slots = Slots();
    auto& freeSlots = FreeSlots();
    uint32_t index;
    if (!freeSlots.empty()) {
        index = freeSlots.back();
        freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.push_back({});
    }
    slots[index].object = object;
    return {index, slots[index].generation};
}

void ObjectRegistry::Unregister(Handle handle) {
    auto& slots = Slots();
    // A stale or repeated handle stops here, so a slot never enters the free list twice.
    if (handle.index >= slots.size() || slots[handle.index].generation != handle.generation) return;
    Slot& slot = slots[handle.index];
    slot.object = nullptr;
    // The wrap skips 0: 4294967295 goes to 1.
    if (++slot.generation == 0) slot.generation = 1;
    FreeSlots().push_back(handle.index);
}

} // namespace Engine
