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
} // namespace Engine
