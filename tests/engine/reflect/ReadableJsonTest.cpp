/*
 * Checks how values appear as readable JSON: plain values as themselves, a type with no such form
 * as its type name, and object references as type and hierarchy path.
 */
#include "engine/reflect/ReadableJson.h"

#include "engine/core/GameObject.h"
#include "tests/engine/core/CoreTestSupport.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace ReadableJsonTest {

struct Opaque {};

using ReadableJsonCase = EngineTest::WorldTest;

TEST_F(ReadableJsonCase, ValuesAreThemselvesAndOtherTypesGoByTheirReadableNames) {
    EXPECT_EQ(ReadableJson(36), Json(36));
    EXPECT_EQ(ReadableJson(-1), Json(-1));
    EXPECT_EQ(ReadableJson(true), Json(true));
    // Widened to double, 0.3f is about 0.30000001192, so comparing the dumped text proves that the
    // short form is kept.
    EXPECT_EQ(ReadableJson(0.3f).dump(), "0.3");
    EXPECT_EQ(ReadableJson(std::string("OnBack")), Json("OnBack"));
    EXPECT_EQ(ReadableJson(glm::vec3(1.0f, 0.5f, -2.0f)).dump(), "[1.0,0.5,-2.0]");
    EXPECT_EQ(ReadableJson(Opaque{}).dump(), R"({"type":"ReadableJsonTest::Opaque"})");
}

TEST_F(ReadableJsonCase, ObjectsGoByTypeAndPathAndAMissingOneIsNull) {
    GameObject* board = GameObject::Create("Board");
    GameObject* slot = GameObject::Create("Slot", board->transform());
    EXPECT_EQ(ReadableJson(Ref<GameObject>(slot)).dump(), R"({"type":"GameObject","path":"Board/Slot"})");
    EXPECT_EQ(ReadableJson(Ref<Transform>(slot->transform())).dump(), R"({"type":"Transform","path":"Board/Slot"})");
    // The reference is taken while the slot is alive. DestroyImmediate then leaves it pointing at
    // a destroyed object without a frame having to run.
    const Ref<GameObject> gone(slot);
    Object::DestroyImmediate(slot);
    EXPECT_TRUE(ReadableJson(gone).is_null());
}

} // namespace ReadableJsonTest
