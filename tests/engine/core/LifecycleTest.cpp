/*
 * Checks when components get their lifecycle hooks and what remains of objects once they are
 * destroyed. Recorders write each hook into one static journal, StepFrame runs a frame's phases in
 * order, and the tests compare the journal with the expected sequence or count entries in it.
 * Creation, activation and DestroyImmediate act at once, while Start, Update and a plain Destroy
 * wait for a frame. Tests clear the journal midway to leave out the hooks of their own
 * preparation.
 */
#include "CoreTestSupport.h"

#include "engine/core/Scene.h"

#include <algorithm>

using namespace Engine;
using EngineTest::Recorder;
using EngineTest::StepFrame;

namespace {

class LifecycleTest : public EngineTest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The journal is static and would still hold the entries of the test before.
        Recorder::journal.clear();
    }
    static Recorder* AddRecorder(GameObject* object, std::string label) {
        return object->AddComponent<Recorder>(std::move(label));
    }
};

TEST_F(LifecycleTest, NewActiveObjectAwakesAndEnablesAtOnceThenStartsBeforeFirstUpdate) {
    GameObject* object = GameObject::Create("A");
    AddRecorder(object, "a");
    EXPECT_EQ(Recorder::journal, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    // Two frames show that Start comes once, before the first Update, and is not repeated.
    StepFrame();
    StepFrame();
    EXPECT_EQ(Recorder::journal,
              (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.Update"}));
}

TEST_F(LifecycleTest, ActivatingATreeAwakesEveryComponentBeforeAnyOnEnable) {
    GameObject* root = GameObject::Create("Root");
    root->SetActive(false);
    // The child is active itself but sits under an inactive parent, so it counts as inactive until
    // the root is switched on.
    GameObject* child = GameObject::Create("Child", root->transform());
    AddRecorder(root, "root");
    AddRecorder(child, "child");
    GameObject* hidden = GameObject::Create("Hidden", root->transform());
    hidden->SetActive(false);
    AddRecorder(hidden, "hidden");
    EXPECT_TRUE(Recorder::journal.empty()) << "inactive objects get no Awake";

    // All Awakes of the tree come before the first OnEnable, parents first, so an OnEnable can
    // rely on its neighbours having awoken. The hidden object has its own switch off and is passed
    // over until it is activated itself.
    root->SetActive(true);
    EXPECT_EQ(Recorder::journal,
              (std::vector<std::string>{"root.Awake", "child.Awake", "root.OnEnable", "child.OnEnable"}));

    Recorder::journal.clear();
    hidden->SetActive(true);
    EXPECT_EQ(Recorder::journal, (std::vector<std::string>{"hidden.Awake", "hidden.OnEnable"}));
}

TEST_F(LifecycleTest, DeactivationDisablesAndStopsUpdatesUntilReactivated) {
    GameObject* object = GameObject::Create("A");
    AddRecorder(object, "a");
    StepFrame();
    Recorder::journal.clear();

    object->SetActive(false);
    StepFrame();
    object->SetActive(true);
    StepFrame();
    // The frame run while inactive leaves no entry, and coming back brings OnEnable without a
    // second Awake or Start.
    EXPECT_EQ(Recorder::journal, (std::vector<std::string>{"a.OnDisable", "a.OnEnable", "a.Update"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoStartUntilEnabled) {
    GameObject* object = GameObject::Create("A");
    // The object is switched off before the component is added; on an active object OnEnable would
    // run inside AddComponent, before SetEnabled could prevent it.
    object->SetActive(false);
    Recorder* recorder = AddRecorder(object, "a");
    recorder->SetEnabled(false);
    object->SetActive(true);
    StepFrame();
    // Awake depends only on the object being active, while OnEnable and Start also need the
    // component to be enabled.
    EXPECT_EQ(Recorder::journal, (std::vector<std::string>{"a.Awake"}));
    recorder->SetEnabled(true);
    StepFrame();
    EXPECT_EQ(Recorder::journal, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrameChildrenFirst) {
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child", parent->transform());
    AddRecorder(parent, "parent");
    AddRecorder(child, "child");
    StepFrame();
    Recorder::journal.clear();

    Ref<GameObject> parentRef(parent);
    Ref<GameObject> childRef(child);
    // Destroy only marks the parent; both objects still get this frame's Update, and the flush at
    // the end of StepFrame removes them. Every OnDisable comes before the first OnDestroy, and
    // within each round the child precedes its parent.
    Object::Destroy(parent);
    EXPECT_TRUE(parentRef) << "still there until the end of the frame";
    StepFrame();
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(Recorder::journal, (std::vector<std::string>{"parent.Update", "child.Update", "child.OnDisable",
                                                           "parent.OnDisable", "child.OnDestroy", "parent.OnDestroy"}));
}

TEST_F(LifecycleTest, HandlesToDestroyedComponentsReadAsMissing) {
    GameObject* object = GameObject::Create("A");
    Ref<Recorder> recorder(AddRecorder(object, "a"));
    // Takes effect without a frame, and the owning object lives on without the component.
    Object::DestroyImmediate(recorder.Get());
    EXPECT_FALSE(recorder);
    EXPECT_EQ(object->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(Recorder::journal.back(), "a.OnDestroy");

    // A new object reusing the freed slot is not mistaken for the old one.
    Ref<GameObject> old(object);
    Object::DestroyImmediate(object);
    GameObject* fresh = GameObject::Create("B");
    EXPECT_FALSE(old);
    EXPECT_TRUE(Ref<GameObject>(fresh));
}

TEST_F(LifecycleTest, DestroyDuringUpdateSkipsTheVictimsUpdateAfterItsDeath) {
    struct Killer : Behaviour {
        Ref<GameObject> victim;
        // Destroys the victim in the middle of the update pass, while its own Update is still to
        // come.
        void Update() override { Object::DestroyImmediate(victim.Get()); }
    };
    GameObject* killerObject = GameObject::Create("Killer");
    auto* killer = killerObject->AddComponent<Killer>();
    GameObject* victim = GameObject::Create("Victim");
    AddRecorder(victim, "victim");
    killer->victim = victim;
    // The killer was awoken first, so it updates first.
    StepFrame();
    // Only Update entries are counted, because the victim's earlier hooks are in the journal as
    // well.
    EXPECT_EQ(std::count(Recorder::journal.begin(), Recorder::journal.end(), "victim.Update"), 0);
}

TEST_F(LifecycleTest, UnloadingASceneSparesObjectsMarkedToSurvive) {
    Scene* first = World::ActiveScene();
    GameObject* keeper = GameObject::Create("Keeper");
    GameObject* temporary = GameObject::Create("Temporary");
    World::DontDestroyOnLoad(keeper);
    Ref<GameObject> keeperRef(keeper), temporaryRef(temporary);
    // A second scene takes over as the active one before the first is unloaded.
    World::SetActiveScene(World::CreateScene("Second"));
    World::UnloadScene(first);
    // Unloading destroys the unmarked object at once, with no frame in between, while the marked
    // one keeps its identity and can still be found by name.
    EXPECT_TRUE(keeperRef);
    EXPECT_FALSE(temporaryRef);
    EXPECT_EQ(GameObject::Find("Keeper"), keeper);
}

// Adds components to its own object when disabled, enough to move the component list.
class GrowsOnDisable : public Behaviour {
public:
    void OnDisable() override {
        // Sixteen additions are likely to reallocate the list while the engine is going through
        // it, so a loop holding iterators or references into the list would break. The label
        // "added" keeps these entries apart from the counted ones.
        for (int i = 0; i < 16; ++i) gameObject()->AddComponent<Recorder>("added");
    }
};

TEST_F(LifecycleTest, DestroyingAnObjectWhoseOnDisableAddsComponentsDisablesEachOnce) {
    GameObject* object = GameObject::Create("Grower");
    object->AddComponent<GrowsOnDisable>();
    // Added after the growing component, so its OnDisable is still due when the list changes.
    AddRecorder(object, "later");
    Recorder::journal.clear();
    Object::DestroyImmediate(object);
    // Exactly one: zero would mean the component was skipped after the list moved, two that it was
    // visited again.
    EXPECT_EQ(std::count(Recorder::journal.begin(), Recorder::journal.end(), "later.OnDisable"), 1);
    EXPECT_EQ(std::count(Recorder::journal.begin(), Recorder::journal.end(), "later.OnDestroy"), 1);
}

} // namespace
