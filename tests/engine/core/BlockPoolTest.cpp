#include "engine/core/BlockPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

namespace {

// Its own size, so no engine type shares the pool with the test.
struct alignas(32) Payload {
    std::byte bytes[96];
};
using Pool = Engine::BlockPool<sizeof(Payload), alignof(Payload)>;

// More blocks than one chunk holds: each apart from every other, aligned, writable whole; and
// the blocks freed are the ones handed out next, however many.
TEST(BlockPoolTest, BlocksNeverOverlapAndFreedOnesComeBackFirst) {
    std::vector<void*> blocks;
    for (int i = 0; i < 700; ++i) {
        void* block = Pool::Allocate();
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(Payload), 0u);
        std::memset(block, i & 0xff, sizeof(Payload));
        blocks.push_back(block);
    }
    std::vector<std::uintptr_t> starts;
    for (void* block : blocks) starts.push_back(reinterpret_cast<std::uintptr_t>(block));
    std::sort(starts.begin(), starts.end());
    for (size_t i = 1; i < starts.size(); ++i) ASSERT_GE(starts[i] - starts[i - 1], sizeof(Payload));
    for (size_t i = 0; i < blocks.size(); ++i)
        ASSERT_EQ(static_cast<std::byte*>(blocks[i])[sizeof(Payload) - 1], std::byte(i & 0xff)) << "block " << i;

    const std::set<void*> freed(blocks.begin(), blocks.begin() + 300);
    for (void* block : freed) Pool::Release(block);
    std::set<void*> again;
    for (size_t i = 0; i < freed.size(); ++i) again.insert(Pool::Allocate());
    EXPECT_EQ(again, freed);
    for (void* block : blocks) Pool::Release(block);
}

} // namespace
