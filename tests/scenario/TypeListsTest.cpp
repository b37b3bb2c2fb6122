#include "engine/reflect/TypeRegistry.h"
#include "src/Scripts/GameTypes.h"

#include <gtest/gtest.h>

namespace {

// The layers' lists register disjoint sets (a type in two lists throws), and each list
// runs once however often a fixture asks for it.
TEST(TypeListsTest, EveryLayersListRegistersItsTypesOnceAndCanBeAskedForAgain) {
    ASSERT_NO_THROW(RegisterGameTypes());
    ASSERT_NO_THROW(RegisterGameTypes());
    for (const char* name : {"SphereCollider", "Image", "MeshRenderer", "PoolManager", "SimpleRotate", "UITips",
                             "HexTile", "HexController", "LookRenderer", "UI_TilePlacePanel"})
        EXPECT_NE(Engine::TypeRegistry::Find(name), nullptr) << name;
}

} // namespace
