/*
 * Turns JSON text into object trees and back, checking the result, the error messages and what is
 * left behind. BuildPrefab works in two passes: TreeBuilder::Build makes the objects, then
 * ReadFields fills in component fields with a TreeRefResolver made from the finished root.
 * DumpTree goes the other way, and its output can be fed to the same two passes again.
 */
#include "ReflectTestTypes.h"
#include "engine/core/Scene.h"
#include "engine/reflect/ObjectTree.h"
#include "tests/engine/core/CoreTestSupport.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace EngineTest;

namespace {

class ObjectTreeTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        RegisterReflectTestTypes();
        Holder::journal.clear();
    }
};

// Two children share the name Side, so a path needs an index to tell them apart: Side[1] is the
// second, counting from zero. The empty path on the first Side names the root.
const char* kPrefab = R"({
  "name": "Tile", "layer": 8, "position": [1, 0, 2], "rotation": [0, 120, 0],
  "components": [{"type": "Holder", "label": "tile", "value": 4,
                  "target": {"path": "Sides/Side[1]"}, "partner": {"path": "Sides/Side[1]", "component": "Holder"}}],
  "children": [{"name": "Sides", "children": [
      {"name": "Side", "components": [{"type": "Holder", "label": "s0", "target": {"path": ""}}]},
      {"name": "Side", "active": false, "components": [{"type": "Holder", "label": "s1", "enabled": false}]}]}]
})";

// Returns null with error filled in when either pass fails. Fields are read second because a
// reference may point at an object further down the tree, which has to exist before its path can
// be resolved. If that pass fails the tree is already built, so it is destroyed here.
GameObject* BuildPrefab(const char* text, std::string& error) {
    const Json node = Json::parse(text);
    TreeBuilder builder;
    GameObject* root = builder.Build(node, nullptr, error);
    if (root && !builder.ReadFields(TreeRefResolver::ForPrefab(root), error)) {
        Object::DestroyImmediate(root);
        return nullptr;
    }
    return root;
}

TEST_F(ObjectTreeTest, BuildsANonLivePrefabWithResolvedReferences) {
    std::string error;
    GameObject* tile = BuildPrefab(kPrefab, error);
    ASSERT_NE(tile, nullptr) << error;
    EXPECT_TRUE(Holder::journal.empty()) << "templates are never live";
    EXPECT_EQ(tile->layer(), 8);
    EXPECT_NEAR(tile->transform()->localEulerAngles().y, 120.0f, 1e-3f);
    GameObject* second = tile->transform()->Find("Sides")->GetChild(1)->gameObject();
    auto* holder = tile->GetComponent<Holder>();
    EXPECT_EQ(holder->value, 4);
    EXPECT_EQ(holder->target.Get(), second);
    EXPECT_EQ(holder->partner.Get(), second->GetComponent<Holder>());
    EXPECT_FALSE(second->activeSelf());
    EXPECT_FALSE(second->GetComponent<Holder>()->enabled());
}

TEST_F(ObjectTreeTest, MalformedNodesAreRefusedWithTheirPath) {
    struct Case {
        const char* text;
        const char* errorPart;
    };
    const Case cases[] = {
        {R"({"name": "A", "components": [{"type": "Nope"}]})", "unknown component type \"Nope\""},
        {R"({"name": "A", "components": [{"type": "Holder", "value": "x"}]})", "Holder.value"},
        {R"({"name": "A", "components": [{"type": "Holder", "colour": 1}]})", "no field \"colour\""},
        {R"({"name": "A", "layer": 40})", "layer must be between 0 and 31"},
        {R"({"name": "A", "position": [1, 2]})", "position"},
        {R"({"name": "A", "children": [{"name": "B", "components": [{"type": "Holder", "target": {"path": "Missing"}}]}]})",
         "no object at \"Missing\""},
        {R"({"name": "A", "children": [{"name": "B", "components": 3}]})", "\"A\"/\"B\""},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(BuildPrefab(c.text, error), nullptr) << c.text;
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.text << " gave: " << error;
        // Checked after each row, since a tree left by one would spoil the check for the next. The
        // "Missing" row gets as far as the second pass, where the resolver is used, so it depends
        // on BuildPrefab's cleanup.
        EXPECT_TRUE(World::TemplateStore()->roots().empty()) << "nothing is left behind: " << c.text;
    }
}

TEST_F(ObjectTreeTest, DumpWritesEveryFieldAndReferencesAsPaths) {
    std::string error;
    GameObject* tile = BuildPrefab(kPrefab, error);
    ASSERT_NE(tile, nullptr) << error;
    const Json dump = DumpTree(tile);
    const Json& holder = dump["components"][0];
    EXPECT_EQ(holder["type"], "Holder");
    EXPECT_EQ(holder["value"], 4);
    EXPECT_EQ(holder["target"], Json({{"path", "Sides/Side[1]"}}));
    EXPECT_EQ(holder["partner"], Json({{"path", "Sides/Side[1]"}, {"component", "Holder"}}));
    EXPECT_EQ(dump["children"][0]["children"][0]["components"][0]["target"], Json({{"path", ""}}));

    // The dump reads back as the same tree.
    TreeBuilder builder;
    GameObject* again = builder.Build(dump, nullptr, error);
    ASSERT_NE(again, nullptr) << error;
    ASSERT_TRUE(builder.ReadFields(TreeRefResolver::ForPrefab(again), error)) << error;
    // The second tree consists of new objects, so the two are compared by their dumps, not by
    // pointers.
    EXPECT_EQ(DumpTree(again), dump);
}

TEST_F(ObjectTreeTest, DumpWritesZeroForNegativeZero) {
    GameObject* object = GameObject::Create("Turned");
    object->transform()->SetLocalPosition({-0.0f, 2.0f, -0.0f});
    object->transform()->SetLocalScale({1.0f, -0.0f, 1.0f});
    // Half a turn about z and x: the quaternion's zeros come back with their signs.
    object->transform()->SetLocalRotation(glm::quat(0.0f, -0.0f, -0.0f, 1.0f));
    const std::string text = DumpTree(object).dump();
    // Minus zero equals zero in a comparison and shows up only in the text. The search would also
    // hit a number such as -0.5, so the inputs must not produce one.
    EXPECT_EQ(text.find("-0"), std::string::npos) << text;
    EXPECT_NE(text.find("\"position\":[0.0,2.0,0.0]"), std::string::npos) << text;
}

} // namespace
