#include "engine/core/ObjectMemory.h"

#include <array>
#include <new>

namespace Engine::ObjectMemory {
namespace {

// The address sanitizer must see each object's own allocation to catch a use after free or a
// leak, so under it every block comes from the general allocator.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
constexpr bool kPooled = !__has_feature(address_sanitizer);
#else
constexpr bool kPooled = true;
#endif

constexpr size_t kStepBytes = 8;
constexpr size_t kSlabBytes = size_t{64} * 1024;
constexpr size_t kClassCount = kLargestPooledBytes / kStepBytes;

struct FreeBlock {
    FreeBlock* next;
};

struct SizeClass {
    FreeBlock* free = nullptr;
    char* unused = nullptr; // the rest of the newest slab, never handed out yet
    char* unusedEnd = nullptr;
};

// Never freed: objects may be destroyed during static destruction at exit.
std::array<SizeClass, kClassCount>& Classes() {
    static auto* classes = new std::array<SizeClass, kClassCount>();
    return *classes;
}

size_t ClassIndex(size_t bytes) { return (bytes + kStepBytes - 1) / kStepBytes - 1; }

} // namespace

void* Allocate(size_t bytes) {
    if (!kPooled || bytes == 0 || bytes > kLargestPooledBytes) return ::operator new(bytes);
    SizeClass& sizeClass = Classes()[ClassIndex(bytes)];
    if (FreeBlock* block = sizeClass.free) {
        sizeClass.free = block->next;
        return block;
    }
    const size_t blockBytes = (ClassIndex(bytes) + 1) * kStepBytes;
    if (static_cast<size_t>(sizeClass.unusedEnd - sizeClass.unused) < blockBytes) {
        sizeClass.unused = static_cast<char*>(::operator new(kSlabBytes));
        sizeClass.unusedEnd = sizeClass.unused + kSlabBytes;
    }
    void* block = sizeClass.unused;
    sizeClass.unused += blockBytes;
    return block;
}

void Release(void* block, size_t bytes) {
    if (!block) return;
    if (!kPooled || bytes == 0 || bytes > kLargestPooledBytes) {
        ::operator delete(block);
        return;
    }
    SizeClass& sizeClass = Classes()[ClassIndex(bytes)];
    sizeClass.free = new (block) FreeBlock{sizeClass.free};
}

} // namespace Engine::ObjectMemory
