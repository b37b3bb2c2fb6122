/*
 * Clones small object trees with Instantiate and compares the clone with its source: values,
 * references, placement, lifecycle calls and written JSON. MakeOriginal builds a two-object tree,
 * and MakeRigged adds a component whose references sit in records, lists, an optional and a map. A
 * reference to something in the tree has to land on the clone's counterpart, while one to
 * something beyond it keeps its target. Holder's static journal is shared by originals and clones,
 * so a lifecycle test clears it after building the original and before cloning.
 */
#include "ReflectTestTypes.h"
#include "engine/core/Log.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/ObjectTree.h"
#include "tests/engine/core/CoreTestSupport.h"

#include <gtest/gtest.h>
#include <glm/gtc/epsilon.hpp>

using namespace Engine;
using namespace EngineTest;

namespace {

class InstantiateTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        RegisterReflectTestTypes();
        // The journal is static and would otherwise carry entries over from an earlier test in the
        // same process.
        Holder::journal.clear();
    }

    // Root (Holder "root") with a child "Arm" (Holder "arm"); root.target = Arm,
    // root.partner = arm, arm.target = outside.
    GameObject* MakeOriginal(GameObject* outside) {
        GameObject* root = GameObject::Create("Crane");
        GameObject* arm = GameObject::Create("Arm", root->transform());
        auto* rootHolder = root->AddComponent<Holder>();
        auto* armHolder = arm->AddComponent<Holder>();
        rootHolder->label = "root";
        rootHolder->value = 7;
        rootHolder->target = arm;
        rootHolder->partner = armHolder;
        rootHolder->runtimeOnly = 99;
        armHolder->label = "arm";
        // outside may be null, as in the lifecycle tests. The arm's value stays at its default,
        // which is why its entry reads "Awake arm 0".
        armHolder->target = outside;
        return root;
    }

    // MakeOriginal with a Rig on the root: ropes tied inside, outside and to a destroyed
    // object, a spare tied to the root itself, marks inside and out, and plain values.
    // GCC 12 takes the strings inside the temporary ropes below for uninitialised once they
    // are inlined (optimised builds).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
    GameObject* MakeRigged(GameObject* outside) {
        GameObject* root = MakeOriginal(outside);
        GameObject* arm = root->transform()->GetChild(0)->gameObject();
        GameObject* gone = GameObject::Create("Gone");
        auto* rig = root->AddComponent<Rig>();
        // The slack of 5 is transient and must read 0 in a clone. If outside has no Holder, the
        // second entry of holders is a null reference, so a test that compares that entry has to
        // add one first.
        rig->ropes = {{arm, {"hook", 2}, {arm->GetComponent<Holder>(), outside->GetComponent<Holder>()}, 5.0f},
                      {outside, {"crate", 1}, {}, 0.0f},
                      {gone, {}, {}, 0.0f}};
        rig->spare = Rope{root, {"spare", 9}, {}, 1.0f};
        rig->marks = {{"in", arm}, {"out", outside}};
        // These differ from Progress's defaults (36 tiles, no best, camera at zero), so a clone
        // that merely default-constructed the record would not compare equal.
        rig->progress.tiles = 12;
        rig->progress.boosters = {{"bomb", 3}};
        rig->progress.placements = {{"river", {"0,0,0_0,60,0"}}};
        rig->progress.best = 40;
        rig->progress.camera = {1.0f, 2.5f, -3.0f};
        rig->id = *Guid::Parse("0f8fad5b-d9cb-469f-a165-70867728950e");
        rig->key.value = "k3y";
        // Destroyed after the third rope has stored its reference: the rope stays in the list, and
        // its reference has to read as null in a clone.
        Object::DestroyImmediate(gone);
        return root;
    }
#pragma GCC diagnostic pop
};

TEST_F(InstantiateTest, CopiesTreeAndValuesAndRemapsInnerReferences) {
    GameObject* outside = GameObject::Create("Outside");
    GameObject* original = MakeOriginal(outside);
    GameObject* copy = Instantiate(original);

    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, original);
    EXPECT_EQ(copy->name(), "Crane");
    ASSERT_EQ(copy->transform()->childCount(), 1);
    GameObject* copiedArm = copy->transform()->GetChild(0)->gameObject();
    auto* holder = copy->GetComponent<Holder>();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->value, 7);
    EXPECT_EQ(holder->runtimeOnly, 0) << "fields that are not declared are not copied";
    EXPECT_EQ(holder->target.Get(), copiedArm) << "a reference inside the tree points into the copy";
    EXPECT_EQ(holder->partner.Get(), copiedArm->GetComponent<Holder>());
    EXPECT_EQ(copiedArm->GetComponent<Holder>()->target.Get(), outside) << "a reference outside stays";
}

TEST_F(InstantiateTest, AwakeSeesCopiedValuesAndRunsInsideInstantiate) {
    GameObject* original = MakeOriginal(nullptr);
    original->GetComponent<Holder>()->value = 11; // a live value changed after creation
    Holder::journal.clear();

    GameObject* copy = Instantiate(original);
    // Awake runs through the whole tree before the first OnEnable, and both happen before
    // Instantiate returns, since no frame has been stepped yet. Awake reads 11, the live value,
    // not the 7 set by MakeOriginal.
    EXPECT_EQ(Holder::journal, (std::vector<std::string>{"Awake root 11", "Awake arm 0", "OnEnable root", "OnEnable arm"}));
    Holder::journal.clear();
    StepFrame();
    // Neither tree had started, so this frame starts both before it updates either. The labels
    // were copied too, so original and clone log the same text and each pair appears twice.
    EXPECT_EQ(Holder::journal, (std::vector<std::string>{"Start root", "Start arm", "Start root", "Start arm", "Update root",
                                                         "Update arm", "Update root", "Update arm"}));
    (void)copy;
}

TEST_F(InstantiateTest, InactiveTemplateWakesNothingAndCloneStaysInactive) {
    GameObject* original = MakeOriginal(nullptr);
    original->SetActive(false);
    Holder::journal.clear();
    GameObject* copy = Instantiate(original);
    EXPECT_TRUE(Holder::journal.empty());
    EXPECT_FALSE(copy->activeSelf());
    // Activating the clone is what first wakes it, and by then the copied value is in place. The
    // first entry is the root's, which wakes ahead of the arm.
    copy->SetActive(true);
    EXPECT_EQ(Holder::journal.front(), "Awake root 7");
}

TEST_F(InstantiateTest, PlacesTheCopyAsAsked) {
    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->SetPosition({10.0f, 0.0f, 0.0f});
    GameObject* original = GameObject::Create("Tile");
    original->transform()->SetPosition({1.0f, 2.0f, 3.0f});

    struct Case {
        const char* name;
        std::function<GameObject*()> make;
        glm::vec3 worldPosition;
    };
    // The parent sits at x = 10 and the tile at (1, 2, 3). Keeping local values gives 10 + 1 = 11
    // on x, while keeping the world pose leaves 1. The last case passes a world position, so the
    // parent's offset must not be added to it. glm::quat takes w first, so (1, 0, 0, 0) is no
    // rotation.
    const Case cases[] = {
        {"root at the original's world pose", [&] { return Instantiate(original); }, {1.0f, 2.0f, 3.0f}},
        {"under a parent with local values", [&] { return Instantiate(original, parent->transform()); }, {11.0f, 2.0f, 3.0f}},
        {"under a parent keeping world pose", [&] { return Instantiate(original, parent->transform(), true); }, {1.0f, 2.0f, 3.0f}},
        {"at a world position", [&] { return Instantiate(original, glm::vec3(0.0f, 0.0f, 5.0f), glm::quat(1, 0, 0, 0), parent->transform()); },
         {0.0f, 0.0f, 5.0f}},
    };
    for (const Case& c : cases) {
        GameObject* copy = c.make();
        EXPECT_TRUE(glm::all(glm::epsilonEqual(copy->transform()->position(), c.worldPosition, 1e-5f))) << c.name;
    }
}

TEST_F(InstantiateTest, UnregisteredComponentIsLeftOutWithAnError) {
    GameObject* original = GameObject::Create("Odd");
    original->AddComponent<Unregistered>();
    // Added after the unregistered component, so finding its value in the clone shows that copying
    // goes on past the one left out.
    original->AddComponent<Holder>()->value = 3;
    ScopedLogCapture log;
    GameObject* copy = Instantiate(original);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "not a registered type"));
    EXPECT_EQ(copy->GetComponent<Unregistered>(), nullptr);
    EXPECT_EQ(copy->GetComponent<Holder>()->value, 3);
}

TEST_F(InstantiateTest, InheritedFieldsAreCopiedToo) {
    GameObject* original = GameObject::Create("Special");
    auto* special = original->AddComponent<SpecialHolder>();
    special->value = 5;
    special->speed = 2.5f;
    // Given a component, Instantiate returns the matching component of the clone, so its fields
    // can be read directly. Neither 5 nor 2.5 is a default (those are 0 and 1).
    auto* copied = Instantiate(special);
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->value, 5);
    EXPECT_EQ(copied->speed, 2.5f);
}

TEST_F(InstantiateTest, ReferencesInRecordsListsAndMapsPointIntoTheCopy) {
    GameObject* outside = GameObject::Create("Outside");
    // Without this Holder the outside entry would be null on both sides and its case would prove
    // nothing.
    outside->AddComponent<Holder>();
    GameObject* original = MakeRigged(outside);
    GameObject* copy = Instantiate(original);
    GameObject* arm = copy->transform()->GetChild(0)->gameObject();
    const Rig& rig = *copy->GetComponent<Rig>();
    ASSERT_EQ(rig.ropes.size(), 3u);
    ASSERT_TRUE(rig.spare);

    struct Case {
        const char* name;
        const Object* got;
        const Object* want;
    };
    const Case cases[] = {
        {"a record in a list, tied inside", rig.ropes[0].tiedTo.Get(), arm},
        {"a list in a record in a list, inside", rig.ropes[0].holders[0].Get(), arm->GetComponent<Holder>()},
        {"a list in a record in a list, outside", rig.ropes[0].holders[1].Get(), outside->GetComponent<Holder>()},
        {"a record in a list, tied outside", rig.ropes[1].tiedTo.Get(), outside},
        {"a record in a list, tied to a destroyed object", rig.ropes[2].tiedTo.Get(), nullptr},
        {"an optional record, tied to the root", rig.spare->tiedTo.Get(), copy},
        {"a map value inside", rig.marks.at("in").Get(), arm},
        {"a map value outside", rig.marks.at("out").Get(), outside},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.name;

    const Rig& from = *original->GetComponent<Rig>();
    EXPECT_EQ(from.ropes[0].tiedTo.Get(), original->transform()->GetChild(0)->gameObject()) << "the original is untouched";
    EXPECT_EQ(rig.ropes[0].load, (Booster{"hook", 2}));
    EXPECT_EQ(rig.spare->load, (Booster{"spare", 9}));
    EXPECT_EQ(rig.ropes[0].slack, 0.0f) << "a transient field inside a record is not copied";
    EXPECT_EQ(rig.spare->slack, 0.0f);
    EXPECT_EQ(rig.progress, from.progress);
    EXPECT_EQ(rig.id, from.id);
}

// The copy's fields, written with references relative to its own root, read as the
// original's do relative to the original's: what a copy through each field's JSON would hold.
TEST_F(InstantiateTest, ACopyWritesTheFieldsOfItsOriginal) {
    GameObject* outside = GameObject::Create("Outside");
    outside->AddComponent<Holder>();
    GameObject* original = MakeRigged(outside);
    original->AddComponent<SpecialHolder>()->speed = 0.1f;
    GameObject* copy = Instantiate(original);

    const auto fieldsOf = [](GameObject* root) {
        Json all = Json::array();
        // Each tree is resolved against its own root, so the same inner link gives the same path
        // in both. The context keeps the address of refs, which therefore has to outlive it.
        const TreeRefResolver refs = TreeRefResolver::ForPrefab(root);
        CodecContext context{&refs, {}};
        for (GameObject* object : {root, root->transform()->GetChild(0)->gameObject()})
            for (const auto& component : object->components())
                all.push_back({{"type", component->TypeName()}, {"fields", WriteComponentFields(*component, context)}});
        return all;
    };
    // Original and clone differ in memory: slack is 5 against 0, and the key is "k3y" against
    // "(hidden)". The texts can match only if neither difference is written out.
    EXPECT_EQ(fieldsOf(copy).dump(2), fieldsOf(original).dump(2));
}

TEST_F(InstantiateTest, AValueWithNoPlainCopyGoesThroughItsCodec) {
    GameObject* original = MakeRigged(GameObject::Create("Outside"));
    GameObject* copy = Instantiate(original);
    EXPECT_EQ(copy->GetComponent<Rig>()->key.value, "(hidden)") << "a secret is never handed on, clones included";
}

} // namespace
