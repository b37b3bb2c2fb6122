#pragma once
#include <cstddef>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#else
#define ASAN_POISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#endif

namespace Engine {

// Blocks of one size for objects made and freed by the thousand (a board's GameObjects and
// Transforms): a freed block goes to the next object of that size, not back to malloc, so
// taking a board down and building it again costs no allocator work and keeps the new objects
// where the old ones were. Blocks are never returned to the system. Main thread only.
// Under AddressSanitizer a free block is poisoned until it is handed out again.
template <std::size_t Size, std::size_t Align>
class BlockPool {
public:
    static void* Allocate() {
        if (!free_) Grow();
        Block* block = free_;
        ASAN_UNPOISON_MEMORY_REGION(block, sizeof(Block));
        free_ = block->next;
        return block;
    }
    static void Release(void* memory) {
        auto* block = static_cast<Block*>(memory);
        block->next = free_;
        free_ = block;
        ASAN_POISON_MEMORY_REGION(block, sizeof(Block));
    }

private:
    union Block {
        Block* next;
        alignas(Align) std::byte storage[Size];
    };
    static constexpr std::size_t kBlocksPerChunk = 256;

    static void Grow() {
        Block* chunk = new Block[kBlocksPerChunk];
        Chunks().push_back(chunk);
        for (std::size_t i = kBlocksPerChunk; i-- > 0;) Release(&chunk[i]);
    }
    // Every chunk, kept for the process's life: objects may be freed while statics are torn down.
    static std::vector<Block*>& Chunks() {
        static auto* chunks = new std::vector<Block*>();
        return *chunks;
    }
    static inline Block* free_ = nullptr;
};

} // namespace Engine
