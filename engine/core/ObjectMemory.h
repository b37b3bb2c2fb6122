#pragma once
#include <cstddef>

namespace Engine {

// Where Objects live: blocks of their exact size (in steps of 8 bytes), carved from large
// slabs, one free list per size. A board holds hundreds of thousands of small objects, and the
// general allocator adds a header to each and rounds it up to 16 bytes. Blocks freed are kept
// for the next object of their size. Main thread only, as Objects are. Under the address
// sanitizer every block comes from the general allocator instead.
namespace ObjectMemory {

// Sizes up to this come from the slabs; larger ones from the general allocator.
inline constexpr size_t kLargestPooledBytes = 512;

void* Allocate(size_t bytes);
// bytes must be the size given to Allocate.
void Release(void* block, size_t bytes);

} // namespace ObjectMemory

// Gives a container's storage from ObjectMemory: for the small arrays every object holds.
template <class T>
struct ObjectMemoryAllocator {
    using value_type = T;
    ObjectMemoryAllocator() = default;
    template <class U>
    ObjectMemoryAllocator(const ObjectMemoryAllocator<U>&) {}
    T* allocate(size_t count) { return static_cast<T*>(ObjectMemory::Allocate(count * sizeof(T))); }
    void deallocate(T* block, size_t count) { ObjectMemory::Release(block, count * sizeof(T)); }
    template <class U>
    bool operator==(const ObjectMemoryAllocator<U>&) const { return true; }
};

} // namespace Engine
