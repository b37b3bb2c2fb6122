/*
 * Checks MonoManager's update, late update and fixed update lists: when they run within a frame,
 * and how they behave under duplicates, changes during a run, exceptions and destroyed targets.
 * Hooked objects write their label to the fixture's journal, and the tests compare it with an
 * exact sequence after running frames. The rules common to the lists are written once and repeated
 * for each list through pointers to its add and remove methods. The fixture loads the scene and
 * runs one frame first, so tests begin with a started manager.
 */
#include "FrameworkTestSupport.h"

#include "src/CorvoStudio/Frame/01_Base/Handler.h"

#include <functional>
#include <ostream>
#include <stdexcept>

using CorvoStudio::Frame::_01_Base::Bind;
using CorvoStudio::Frame::_01_Base::Handler;
using CorvoStudio::Frame::_02_Manager::MonoManager;
using FrameworkTest::Journal;

namespace {

// A plain object hooked into the frame; writes its label and runs its reaction.
struct Hooked {
    Journal* journal;
    std::string label;
    // Runs after the label is written, so a hook that throws still appears in the journal. It may
    // be empty, hence the check in Tick: calling an empty std::function throws.
    std::function<void()> reaction;
    void Tick() {
        journal->Write(label);
        if (reaction) reaction();
    }
};

// A behaviour standing after MonoManager, to place the hooks within the frame.
class FrameProbe : public Engine::Behaviour {
public:
    // Must be set before the next frame, since Update uses it unchecked.
    Journal* journal = nullptr;
    void Update() override { journal->Write("behaviour.Update"); }
};

// One of MonoManager's three lists, by its add and remove operations.
struct HookList {
    // Also the text expected in the error log when a handler of this list throws, so it has to
    // match the name MonoManager reports.
    const char* name;
    void (MonoManager::*add)(Handler<>);
    void (MonoManager::*remove)(const Handler<>&);
};
void PrintTo(const HookList& c, std::ostream* os) {
    *os << c.name;
}

class MonoManagerTest : public FrameworkTest::FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        scene = FrameworkTest::LoadFrameworkScene();
        mono = MonoManager::Instance();
        // A fatal failure in SetUp keeps the test body from running with a null manager.
        ASSERT_NE(mono, nullptr);
        RunFrames(1); // MonoManager starts
    }
    // Store the result in a named variable before binding: the handler is bound to the object's
    // address, so a temporary would be gone when the hook runs.
    Hooked Make(std::string label) { return Hooked{&journal, std::move(label), {}}; }

    FrameworkTest::FrameworkScene scene;
    MonoManager* mono = nullptr;
    Journal journal;
};

TEST_F(MonoManagerTest, EachListRunsInItsPhaseOfTheFrame) {
    FrameProbe* probe = scene.root->AddComponent<FrameProbe>();
    probe->journal = &journal;
    Hooked update = Make("update"), late = Make("late"), fixed = Make("fixed");
    // Added in the order late, update, fixed, which differs from the expected order, so the result
    // must come from the frame phases and not from registration.
    mono->AddLateUpdateListener(Bind<&Hooked::Tick>(&late));
    mono->AddUpdateListener(Bind<&Hooked::Tick>(&update));
    mono->AddFixedUpdateListener(Bind<&Hooked::Tick>(&fixed));
    RunFrames(1);
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"fixed", "update", "behaviour.Update", "late"}))
        << "late hooks run after every update of the frame";
}

class HookListTest : public MonoManagerTest, public ::testing::WithParamInterface<HookList> {
protected:
    void Add(Hooked& hooked) { std::invoke(GetParam().add, mono, Bind<&Hooked::Tick>(&hooked)); }
    void Remove(Hooked& hooked) { std::invoke(GetParam().remove, mono, Bind<&Hooked::Tick>(&hooked)); }
    // One frame at the fixed step: each list runs exactly once.
    std::vector<std::string> Frame() {
        // Clearing first means the returned entries belong to this frame alone.
        journal.entries.clear();
        RunFrames(1);
        return journal.entries;
    }
};

TEST_P(HookListTest, ADuplicateRunsTwiceUntilOneCopyIsRemoved) {
    Hooked a = Make("a"), b = Make("b"), stranger = Make("stranger");
    Add(a);
    Add(b);
    Add(a);
    EXPECT_EQ(Frame(), (std::vector<std::string>{"a", "b", "a"}));
    // Takes out the later copy: a, b, a becomes a, b, while removing the first would leave b, a.
    // Removing the unregistered stranger changes nothing.
    Remove(a);
    Remove(stranger);
    EXPECT_EQ(Frame(), (std::vector<std::string>{"a", "b"}));
}

TEST_P(HookListTest, ChangesMadeDuringARunApplyFromTheNextRun) {
    Hooked self = Make("self"), adder = Make("adder"), added = Make("added"), last = Make("last");
    self.reaction = [&] { Remove(self); };
    // Limits the addition to one, because adder runs in both frames and would otherwise append
    // another copy each time.
    bool addedOnce = false;
    adder.reaction = [&] {
        if (!addedOnce) Add(added);
        addedOnce = true;
    };
    Add(self);
    Add(adder);
    Add(last);
    // Removing self in mid-run must not make adder be skipped, and the new hook must wait. The
    // second frame then shows both changes, with added at the end.
    EXPECT_EQ(Frame(), (std::vector<std::string>{"self", "adder", "last"}));
    EXPECT_EQ(Frame(), (std::vector<std::string>{"adder", "last", "added"}));
}

TEST_P(HookListTest, AThrowingHandlerSkipsTheRestOfThatRunOnly) {
    Hooked first = Make("first"), thrower = Make("thrower"), after = Make("after");
    bool shouldThrow = true;
    thrower.reaction = [&] {
        if (shouldThrow) throw std::runtime_error("broken hook");
    };
    Add(first);
    Add(thrower);
    Add(after);
    Engine::ScopedLogCapture log;
    EXPECT_EQ(Frame(), (std::vector<std::string>{"first", "thrower"}));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "broken hook"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, GetParam().name));
    // The same registrations are reused to show that the exception left the list intact: thrower
    // and after both run in the next frame.
    shouldThrow = false;
    EXPECT_EQ(Frame(), (std::vector<std::string>{"first", "thrower", "after"}));
}

INSTANTIATE_TEST_SUITE_P(Lists, HookListTest,
                         ::testing::Values(HookList{"updateEvent", &MonoManager::AddUpdateListener,
                                                    &MonoManager::RemoveUpdateListener},
                                           HookList{"lateUpdateEvent", &MonoManager::AddLateUpdateListener,
                                                    &MonoManager::RemoveLateUpdateListener},
                                           HookList{"fixedUpdateEvent", &MonoManager::AddFixedUpdateListener,
                                                    &MonoManager::RemoveFixedUpdateListener}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MonoManagerTest, RemoveAllEmptiesEveryList) {
    Hooked a = Make("a");
    mono->AddUpdateListener(Bind<&Hooked::Tick>(&a));
    mono->AddLateUpdateListener(Bind<&Hooked::Tick>(&a));
    mono->AddFixedUpdateListener(Bind<&Hooked::Tick>(&a));
    // Despite its name this clears the late and fixed lists too; a list left untouched would write
    // "a" in the two frames below.
    mono->RemoveAllUpdateListener();
    RunFrames(2);
    EXPECT_TRUE(journal.entries.empty());
}

class Ticking : public Engine::Behaviour {
public:
    // Static so that the count can still be read after the component is destroyed; the test resets
    // it because it outlives a single run.
    static inline int ticks = 0;
    void Tick() { ++ticks; }
};

TEST_F(MonoManagerTest, AHookOfADestroyedComponentIsDroppedWithAWarning) {
    Ticking::ticks = 0;
    Engine::GameObject* object = Engine::GameObject::Create("Ticking");
    mono->AddUpdateListener(Bind<&Ticking::Tick>(object->AddComponent<Ticking>()));
    RunFrames(1);
    Engine::Object::DestroyImmediate(object);
    // Captures from after the destruction, so the count covers the two frames below: the first
    // drops the hook with one warning, the second finds nothing to report. ticks stays at 1 from
    // the frame before.
    Engine::ScopedLogCapture log;
    RunFrames(2);
    EXPECT_EQ(Ticking::ticks, 1);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1) << "reported once, then gone from the list";
}

} // namespace
