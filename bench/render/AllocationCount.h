#pragma once
#include <cstdint>

namespace RenderBench {

// Heap allocations made through operator new by this process so far.
int64_t AllocationCount();

} // namespace RenderBench
