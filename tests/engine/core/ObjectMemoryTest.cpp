#include "CoreTestSupport.h"
#include "engine/core/ObjectMemory.h"

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace Engine;

namespace {

struct Block {
    unsigned char* bytes;
    size_t size;
    unsigned char fill;
};

bool HoldsItsFill(const Block& block) {
    for (size_t i = 0; i < block.size; ++i)
        if (block.bytes[i] != block.fill) return false;
    return true;
}

// Blocks of every pooled size and some larger ones, released and taken again in a random order:
// no block may overlap another, lose its contents or break the 8-byte alignment.
TEST(ObjectMemoryTest, BlocksStayApartAndKeepTheirContentsThroughReuse) {
    std::mt19937 random(7);
    std::uniform_int_distribution<size_t> sizes(1, ObjectMemory::kLargestPooledBytes + 200);
    std::vector<Block> live;
    unsigned char nextFill = 1;
    auto take = [&] {
        const size_t size = sizes(random);
        auto* bytes = static_cast<unsigned char*>(ObjectMemory::Allocate(size));
        ASSERT_EQ(reinterpret_cast<uintptr_t>(bytes) % 8, 0u) << "a block of " << size << " bytes";
        std::memset(bytes, nextFill, size);
        live.push_back({bytes, size, nextFill});
        nextFill = static_cast<unsigned char>(nextFill % 250 + 1);
    };
    for (int i = 0; i < 3000; ++i) take();
    for (int round = 0; round < 4; ++round) {
        for (size_t i = 0; i < live.size();) {
            if (random() % 2) {
                ASSERT_TRUE(HoldsItsFill(live[i])) << "a block of " << live[i].size << " bytes was overwritten";
                ObjectMemory::Release(live[i].bytes, live[i].size);
                live[i] = live.back();
                live.pop_back();
            } else {
                ++i;
            }
        }
        for (int i = 0; i < 1500; ++i) take();
    }
    for (const Block& block : live) {
        EXPECT_TRUE(HoldsItsFill(block)) << "a block of " << block.size << " bytes was overwritten";
        ObjectMemory::Release(block.bytes, block.size);
    }
}

class Marked : public Component {
public:
    explicit Marked(int mark) : mark(mark) {}
    int mark;
    double padding[5] = {}; // a size class of its own
};

class ObjectMemoryWorldTest : public EngineTest::WorldTest {};

// Objects of several sizes made, destroyed and made again through the engine: each keeps what
// it was given, as a block handed out twice would not.
TEST_F(ObjectMemoryWorldTest, ObjectsMadeAgainInFreedMemoryKeepTheirOwnValues) {
    std::vector<GameObject*> objects;
    for (int i = 0; i < 400; ++i) {
        GameObject* object = GameObject::Create("Object" + std::to_string(i));
        object->AddComponent<Marked>(i);
        objects.push_back(object);
    }
    for (size_t i = 0; i < objects.size(); i += 2) Object::DestroyImmediate(objects[i]);
    for (int i = 400; i < 600; ++i) {
        GameObject* object = GameObject::Create("Object" + std::to_string(i));
        object->AddComponent<Marked>(i);
        objects[static_cast<size_t>(i - 400) * 2] = object;
    }
    for (size_t i = 0; i < objects.size(); ++i) {
        const int expected = i % 2 ? static_cast<int>(i) : 400 + static_cast<int>(i / 2);
        EXPECT_EQ(objects[i]->name(), "Object" + std::to_string(expected));
        ASSERT_NE(objects[i]->GetComponent<Marked>(), nullptr);
        EXPECT_EQ(objects[i]->GetComponent<Marked>()->mark, expected);
        EXPECT_EQ(objects[i]->transform()->gameObject(), objects[i]);
    }
}

} // namespace
