/*
 * Pins down how the event bus delivers named events: order, payload types, changes during a
 * delivery, exceptions, destroyed receivers and listeners owned by a Subscriptions holder. A test
 * binds methods of local Listener objects to a name, raises the event, and compares the journal,
 * into which each call writes a line, with the expected sequence. The first subscription fixes an
 * event's payload type, and calls with another type are refused with a logged error. Each delivery
 * works on its own copy of the list, so changes made inside a handler show up only in later
 * triggers.
 */
#include "FrameworkTestSupport.h"

#include "src/CorvoStudio/Frame/01_Base/Handler.h"
#include "src/CorvoStudio/Frame/02_Manager/02_Event/Subscriptions.h"
#include "src/Scripts/ProjectConst.h"

#include <functional>
#include <ostream>
#include <stdexcept>

using CorvoStudio::Frame::_01_Base::Bind;
using CorvoStudio::Frame::_02_Manager::EventManager;
using CorvoStudio::Frame::_02_Manager::ListenerOrder;
using CorvoStudio::Frame::_02_Manager::Subscriptions;
using FrameworkTest::Journal;

namespace {

// Two related payload types, used to show that an event of Base accepts neither a Derived trigger
// nor a Derived handler.
struct Base {
    virtual ~Base() = default;
};
struct Derived : Base {};

// A subscriber: writes "label" or "label:payload" and then runs its reaction, if any.
struct Listener {
    // Points at the fixture's journal, shared by all listeners of a test, so that entries from
    // different listeners form one sequence.
    Journal* journal;
    std::string label;
    // Empty unless a test sets it; it runs inside the handler call, which is how a test changes
    // the bus or throws in the middle of a delivery.
    std::function<void()> reaction;

    void OnEvent() { Note(label); }
    void OnInt(int value) { Note(label + ":" + std::to_string(value)); }
    void OnBool(bool value) { Note(label + (value ? ":true" : ":false")); }
    void OnBase(const Base&) { Note(label + ":base"); }
    void OnDerived(const Derived&) { Note(label + ":derived"); }

private:
    // The entry is written before the reaction runs, so nested triggers appear after the handler
    // that raised them, and a handler that throws has still left its line.
    void Note(std::string entry) {
        journal->Write(std::move(entry));
        if (reaction) reaction();
    }
};

class EventManagerTest : public FrameworkTest::FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        // Init is not called here: direct calls through bus work without it, while Subscriptions
        // finds the bus only after Init, as the tests of the holder show.
        bus = Engine::GameObject::Create("Bus")->AddComponent<EventManager>();
    }
    Listener Make(std::string label) { return Listener{&journal, std::move(label), {}}; }

    EventManager* bus = nullptr;
    Journal journal;
};

TEST_F(EventManagerTest, DeliversThePayloadToEveryHandlerInSubscriptionOrder) {
    Listener a = Make("a"), b = Make("b"), c = Make("c");
    // b is subscribed before a, so the expected order cannot come from names or from where the
    // listeners are declared. AddListener returns an int id, and these checks rely on it being
    // nonzero on success.
    ASSERT_TRUE(bus->AddListener("n", Bind<&Listener::OnInt>(&b)));
    ASSERT_TRUE(bus->AddListener("n", Bind<&Listener::OnInt>(&a)));
    ASSERT_TRUE(bus->AddListener("n", Bind<&Listener::OnInt>(&c)));
    EXPECT_TRUE(bus->EventTrigger<int>("n", 7));
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"b:7", "a:7", "c:7"}));
}

TEST_F(EventManagerTest, RaisingANameNobodySubscribedToDoesNothingAndReportsNothing) {
    Engine::ScopedLogCapture log;
    EXPECT_TRUE(bus->EventTrigger("nobody"));
    EXPECT_TRUE(bus->EventTrigger<int>("nobody", 1));
    // The null object is never called, as no handler runs here; just the method's payload type
    // matters. Neither the triggers nor the removal fix a type for the name, so the bool handler
    // is accepted afterwards.
    EXPECT_TRUE(bus->RemoveListener("nobody", Bind<&Listener::OnEvent>(nullptr)));
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(bus->AddListener("nobody", Bind<&Listener::OnBool>(nullptr))) << "the name is still free";
}

TEST_F(EventManagerTest, DuplicatesRunOncePerCopyAndRemovalTakesOutOneCopy) {
    Listener a = Make("a"), b = Make("b"), stranger = Make("stranger");
    bus->AddListener("e", Bind<&Listener::OnEvent>(&a));
    bus->AddListener("e", Bind<&Listener::OnEvent>(&b));
    bus->AddListener("e", Bind<&Listener::OnEvent>(&a));
    bus->EventTrigger("e");
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"a", "b", "a"}));

    journal.entries.clear();
    // Starting from a, b, a, taking out the first copy would leave b, a; the expected a, b shows
    // that the last one goes.
    bus->RemoveListener("e", Bind<&Listener::OnEvent>(&a));
    bus->RemoveListener("e", Bind<&Listener::OnEvent>(&stranger));
    bus->RemoveListener("e", Bind<&Listener::OnInt>(&b)); // another method: not equal, and the wrong payload
    bus->EventTrigger("e");
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"a", "b"})) << "the last copy of a went";
}

// A call under an event whose payload type is another one.
struct MismatchCase {
    const char* name;
    // The first subscription, which fixes the payload type, and a trigger of that type.
    void (*subscribe)(EventManager&, Listener&);
    void (*trigger)(EventManager&);
    std::function<bool(EventManager&, Listener&)> misuse;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case's name instead
// of its raw bytes.
void PrintTo(const MismatchCase& c, std::ostream* os) {
    *os << c.name;
}

class EventMismatchTest : public EventManagerTest, public ::testing::WithParamInterface<MismatchCase> {};

TEST_P(EventMismatchTest, FailsLogsRunsNoHandlerAndLeavesTheBusAsItWas) {
    Listener first = Make("first"), other = Make("other");
    GetParam().subscribe(*bus, first);
    {
        Engine::ScopedLogCapture log;
        EXPECT_FALSE(GetParam().misuse(*bus, other));
        EXPECT_TRUE(journal.entries.empty()) << "no handler runs";
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "CorvoFramework: "));
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "\"e\""));
    }
    // A correct trigger afterwards proves both halves: the first handler is still subscribed, and
    // the refused call has not added other or a second copy.
    GetParam().trigger(*bus);
    ASSERT_EQ(journal.entries.size(), 1u) << "exactly the first handler, once";
    // rfind with position 0 is a starts-with test; the entry is "first:3", "first" or
    // "first:base", depending on the case.
    EXPECT_EQ(journal.entries.front().rfind("first", 0), 0u);
}

void SubscribeInt(EventManager& bus, Listener& l) {
    bus.AddListener("e", Bind<&Listener::OnInt>(&l));
}
void SubscribeNone(EventManager& bus, Listener& l) {
    bus.AddListener("e", Bind<&Listener::OnEvent>(&l));
}
void SubscribeBase(EventManager& bus, Listener& l) {
    bus.AddListener("e", Bind<&Listener::OnBase>(&l));
}
void TriggerInt(EventManager& bus) {
    bus.EventTrigger<int>("e", 3);
}
void TriggerNone(EventManager& bus) {
    bus.EventTrigger("e");
}
void TriggerBase(EventManager& bus) {
    bus.EventTrigger<Base>("e", Base{});
}

// Types must match exactly: an int event refuses bool and float although C++ would convert them,
// and a Base event refuses Derived. Adding, removing, removing all and triggering are all held to
// the same rule.
INSTANTIATE_TEST_SUITE_P(
    Cases, EventMismatchTest,
    ::testing::Values(
        MismatchCase{"IntEventTriggeredWithoutPayload", SubscribeInt, TriggerInt,
                     [](EventManager& bus, Listener&) { return bus.EventTrigger("e"); }},
        MismatchCase{"IntEventTriggeredWithBool", SubscribeInt, TriggerInt,
                     [](EventManager& bus, Listener&) { return bus.EventTrigger<bool>("e", true); }},
        MismatchCase{"IntEventTriggeredWithFloat", SubscribeInt, TriggerInt,
                     [](EventManager& bus, Listener&) { return bus.EventTrigger<float>("e", 3.0f); }},
        MismatchCase{"IntEventSubscribedWithoutPayload", SubscribeInt, TriggerInt,
                     [](EventManager& bus, Listener& l) {
                         return bus.AddListener("e", Bind<&Listener::OnEvent>(&l));
                     }},
        MismatchCase{
            "IntEventSubscribedWithBool", SubscribeInt, TriggerInt,
            [](EventManager& bus, Listener& l) { return bus.AddListener("e", Bind<&Listener::OnBool>(&l)); }},
        MismatchCase{"IntEventRemovedWithBool", SubscribeInt, TriggerInt,
                     [](EventManager& bus, Listener& l) {
                         return bus.RemoveListener("e", Bind<&Listener::OnBool>(&l));
                     }},
        MismatchCase{"IntEventRemoveAllWithoutPayload", SubscribeInt, TriggerInt,
                     [](EventManager& bus, Listener&) { return bus.RemoveAllListener("e"); }},
        MismatchCase{"PlainEventTriggeredWithInt", SubscribeNone, TriggerNone,
                     [](EventManager& bus, Listener&) { return bus.EventTrigger<int>("e", 1); }},
        MismatchCase{"PlainEventRemoveAllWithInt", SubscribeNone, TriggerNone,
                     [](EventManager& bus, Listener&) { return bus.RemoveAllListener<int>("e"); }},
        MismatchCase{"BaseEventTriggeredWithDerived", SubscribeBase, TriggerBase,
                     [](EventManager& bus, Listener&) { return bus.EventTrigger<Derived>("e", Derived{}); }},
        MismatchCase{"BaseEventSubscribedWithDerived", SubscribeBase, TriggerBase,
                     [](EventManager& bus, Listener& l) {
                         return bus.AddListener("e", Bind<&Listener::OnDerived>(&l));
                     }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventManagerTest, AnEmptiedEventKeepsItsPayloadTypeUntilTheBusIsCleared) {
    Listener a = Make("a");
    bus->AddListener("e", Bind<&Listener::OnInt>(&a));
    // This empties the list but does not forget the name: triggering with int still succeeds and
    // reaches nobody, and the bool handler below is refused.
    ASSERT_TRUE(bus->RemoveAllListener<int>("e"));
    EXPECT_TRUE(bus->EventTrigger<int>("e", 1));
    EXPECT_TRUE(journal.entries.empty());
    {
        Engine::ScopedLogCapture log;
        EXPECT_FALSE(bus->AddListener("e", Bind<&Listener::OnBool>(&a)));
    }
    // Clearing the bus drops the types along with the handlers, so "e" can start again as a bool
    // event.
    bus->ClearEventListener();
    EXPECT_TRUE(bus->AddListener("e", Bind<&Listener::OnBool>(&a)));
    bus->EventTrigger<bool>("e", true);
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"a:true"}));
}

// Changes one handler makes to the list while a delivery runs: seen by the next trigger only.
struct MidDeliveryCase {
    const char* name;
    // a is subscribed first, then b; this is a's reaction on the first delivery.
    std::function<void(EventManager&, Listener& a, Listener& b, Listener& late)> reaction;
    // The reaction changes the bus while this trigger is running, and all four cases expect a and
    // b here all the same.
    std::vector<std::string> firstDelivery;
    std::vector<std::string> secondDelivery;
};
void PrintTo(const MidDeliveryCase& c, std::ostream* os) {
    *os << c.name;
}

class MidDeliveryTest : public EventManagerTest, public ::testing::WithParamInterface<MidDeliveryCase> {};

TEST_P(MidDeliveryTest, TakesEffectFromTheNextTrigger) {
    Listener a = Make("a"), b = Make("b"), late = Make("late");
    bool reacted = false;
    a.reaction = [&] {
        // The flag is set before the reaction runs and limits it to the first delivery; the second
        // trigger then measures the result without changing the bus again.
        if (reacted) return;
        reacted = true;
        GetParam().reaction(*bus, a, b, late);
    };
    bus->AddListener("e", Bind<&Listener::OnEvent>(&a));
    bus->AddListener("e", Bind<&Listener::OnEvent>(&b));

    bus->EventTrigger("e");
    EXPECT_EQ(journal.entries, GetParam().firstDelivery);
    journal.entries.clear();
    bus->EventTrigger("e");
    EXPECT_EQ(journal.entries, GetParam().secondDelivery);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MidDeliveryTest,
    ::testing::Values(MidDeliveryCase{"HandlerRemovesItself",
                                      [](EventManager& bus, Listener& a, Listener&, Listener&) {
                                          // a takes itself off while it is being called, and b,
                                          // which stands after it, is neither skipped nor called
                                          // twice.
                                          bus.RemoveListener("e", Bind<&Listener::OnEvent>(&a));
                                      },
                                      {"a", "b"},
                                      {"b"}},
                      MidDeliveryCase{"HandlerRemovesALaterOne",
                                      [](EventManager& bus, Listener&, Listener& b, Listener&) {
                                          // b is no longer subscribed when its turn comes, but it
                                          // is still in the copy being delivered and runs once
                                          // more.
                                          bus.RemoveListener("e", Bind<&Listener::OnEvent>(&b));
                                      },
                                      {"a", "b"},
                                      {"a"}},
                      MidDeliveryCase{"HandlerAddsOne",
                                      [](EventManager& bus, Listener&, Listener&, Listener& late) {
                                          bus.AddListener("e", Bind<&Listener::OnEvent>(&late));
                                      },
                                      {"a", "b"},
                                      {"a", "b", "late"}},
                      MidDeliveryCase{"HandlerClearsTheBus",
                                      [](EventManager& bus, Listener&, Listener&, Listener&) {
                                          bus.ClearEventListener();
                                      },
                                      {"a", "b"},
                                      {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventManagerTest, ReentrantTriggersAreDeliveredDepthFirst) {
    Listener outer1 = Make("outer1"), outer2 = Make("outer2"), inner1 = Make("inner1"),
             inner2 = Make("inner2");
    // EventTrigger calls the handlers directly and returns when they are done, so both inner
    // handlers write before outer2 gets its turn. With a queue, outer2 would come first.
    outer1.reaction = [&] { bus->EventTrigger<int>("inner", 5); };
    bus->AddListener("outer", Bind<&Listener::OnEvent>(&outer1));
    bus->AddListener("outer", Bind<&Listener::OnEvent>(&outer2));
    bus->AddListener("inner", Bind<&Listener::OnInt>(&inner1));
    bus->AddListener("inner", Bind<&Listener::OnInt>(&inner2));

    bus->EventTrigger("outer");
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"outer1", "inner1:5", "inner2:5", "outer2"}));
}

TEST_F(EventManagerTest, AHandlerMaySubscribeAndRaiseTheSameEventAgainFromInside) {
    Listener a = Make("a"), b = Make("b"), added = Make("added");
    int depth = 0;
    a.reaction = [&] {
        // The nested trigger calls a again, so without this limit it would recurse without end:
        // the first call makes depth 1 and goes on, the nested one makes it 2 and returns.
        if (++depth > 1) return;
        bus->AddListener("e", Bind<&Listener::OnInt>(&added));
        bus->EventTrigger<int>("e", 2); // a fresh copy: already sees the new handler
    };
    bus->AddListener("e", Bind<&Listener::OnInt>(&a));
    bus->AddListener("e", Bind<&Listener::OnInt>(&b));

    bus->EventTrigger<int>("e", 1);
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"a:1", "a:2", "b:2", "added:2", "b:1"}))
        << "the outer delivery goes on with its own copy, without the added handler";
}

TEST_F(EventManagerTest, AThrowingHandlerStopsTheRestAndTheRaiserGetsTheException) {
    Listener a = Make("a"), thrower = Make("thrower"), c = Make("c");
    bool shouldThrow = true;
    thrower.reaction = [&] {
        if (shouldThrow) throw std::runtime_error("handler failed");
    };
    bus->AddListener("e", Bind<&Listener::OnInt>(&a));
    bus->AddListener("e", Bind<&Listener::OnInt>(&thrower));
    bus->AddListener("e", Bind<&Listener::OnInt>(&c));

    EXPECT_THROW(bus->EventTrigger<int>("e", 1), std::runtime_error);
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"a:1", "thrower:1"}));

    journal.entries.clear();
    shouldThrow = false;
    EXPECT_TRUE(bus->EventTrigger<int>("e", 2));
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"a:2", "thrower:2", "c:2"}))
        << "the bus is unchanged";
}

// A component that subscribes and then is destroyed without unsubscribing.
class Forgetful : public Engine::Behaviour {
public:
    void OnEvent() { ++calls; }
    // Static, so that the count can still be read after the component is destroyed.
    static inline int calls = 0;
};

TEST_F(EventManagerTest, AHandlerOfADestroyedComponentIsDroppedNotCalled) {
    Forgetful::calls = 0;
    Engine::GameObject* object = Engine::GameObject::Create("Forgetful");
    Forgetful* forgetful = object->AddComponent<Forgetful>();
    Listener after = Make("after");
    bus->AddListener("e", Bind<&Forgetful::OnEvent>(forgetful));
    bus->AddListener("e", Bind<&Listener::OnEvent>(&after));
    bus->EventTrigger("e");
    // From here on forgetful points at a destroyed object, while the bus still has its entry; the
    // next trigger must notice this before calling.
    Engine::Object::DestroyImmediate(object);

    Engine::ScopedLogCapture log;
    bus->EventTrigger("e");
    EXPECT_EQ(Forgetful::calls, 1);
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"after", "after"}));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "\"e\" dropped 1 handler"));
}

TEST_F(EventManagerTest, ListenersStandByTheirOrderThenBySubscription) {
    Listener first = Make("first"), first2 = Make("first2"), normal = Make("normal"), normal2 = Make("normal2"),
             last = Make("last");
    // Subscribed as normal, last, first, normal2, first2: the phase decides first, and within one
    // phase the earlier subscription goes ahead.
    bus->AddListener("e", Bind<&Listener::OnEvent>(&normal));
    bus->AddListener("e", Bind<&Listener::OnEvent>(&last), ListenerOrder::Last);
    bus->AddListener("e", Bind<&Listener::OnEvent>(&first), ListenerOrder::First);
    bus->AddListener("e", Bind<&Listener::OnEvent>(&normal2));
    bus->AddListener("e", Bind<&Listener::OnEvent>(&first2), ListenerOrder::First);
    bus->EventTrigger("e");
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"first", "first2", "normal", "normal2", "last"}));

    // A late subscriber of the first phase still hears before every normal one.
    journal.entries.clear();
    // The same handler of normal now stands twice, once in the first phase and once in the normal
    // one. Comparing handlers cannot tell the two entries apart, so the returned id is kept for
    // the removal.
    const int id = bus->AddListener("e", Bind<&Listener::OnEvent>(&normal), ListenerOrder::First);
    bus->EventTrigger("e");
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"first", "first2", "normal", "normal", "normal2", "last"}));
    bus->RemoveListenerId("e", id);
    journal.entries.clear();
    bus->EventTrigger("e");
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"first", "first2", "normal", "normal2", "last"}))
        << "the id takes out that entry, not the equal one added before it";
}

TEST_F(EventManagerTest, SubscriptionsTakeOffExactlyTheirOwnListeners) {
    // Listen takes no bus argument, so the bus has to be published with Init before a holder can
    // use it.
    bus->Init();
    Listener a = Make("a"), b = Make("b");
    bus->AddListener("e", Bind<&Listener::OnEvent>(&a)); // someone else's, equal to the holder's
    {
        Subscriptions held;
        EXPECT_TRUE(held.Listen("e", Bind<&Listener::OnEvent>(&a)));
        EXPECT_TRUE(held.Listen<int>("n", Bind<&Listener::OnInt>(&b)));
        {
            Engine::ScopedLogCapture log;
            EXPECT_FALSE(held.Listen("n", Bind<&Listener::OnEvent>(&b))) << "a wrong payload type adds nothing";
        }
        bus->EventTrigger("e");
        bus->EventTrigger<int>("n", 1);
        EXPECT_EQ(journal.entries, (std::vector<std::string>{"a", "a", "b:1"}));

        // The move hands over responsibility for both listeners, so exactly one holder takes them
        // off; if held still had them, its Clear below would end these subscriptions early.
        Subscriptions moved = std::move(held);
        EXPECT_TRUE(held.Empty());
        journal.entries.clear();
        held.Clear(); // the moved-from holder takes nothing off
        bus->EventTrigger("e");
        EXPECT_EQ(journal.entries.size(), 2u);
    } // the holder goes: its listeners go with it
    journal.entries.clear();
    bus->EventTrigger("e");
    bus->EventTrigger<int>("n", 2);
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"a"})) << "only the other listener stays";
}

TEST_F(EventManagerTest, SubscriptionsOutliveTheirBusQuietly) {
    Listener a = Make("a");
    Subscriptions held;
    EXPECT_FALSE(held.Listen("e", Bind<&Listener::OnEvent>(&a))) << "no bus published yet";
    bus->Init();
    ASSERT_TRUE(held.Listen("e", Bind<&Listener::OnEvent>(&a)));
    // The bus goes while held still lists a listener on it, so the later Clear has no bus of its
    // own to remove it from.
    Engine::Object::DestroyImmediate(bus->gameObject());

    auto* second = Engine::GameObject::Create("Bus2")->AddComponent<EventManager>();
    second->Init();
    Listener b = Make("b");
    // Same event name and, like the listener on the first bus, the first subscription there. If
    // Clear went to whichever bus is published now, it could take this one off.
    second->AddListener("e", Bind<&Listener::OnEvent>(&b));
    Engine::ScopedLogCapture log;
    held.Clear();
    second->EventTrigger("e");
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"b"})) << "the new bus keeps its listener";
    EXPECT_TRUE(log.Lines().empty());
}

// The tile counter: 36 at start-up, then -1 per confirmed tile.
struct TileCounter {
    int shown = 0;
    // The payload is a difference, not a total: 0 + 36 = 36, then 36 - 1 = 35. A trigger missed or
    // delivered twice would therefore leave the count off for good.
    void OnNumChange(int change) { shown += change; }
};

TEST_F(EventManagerTest, TheTileCounterFollowsTheStackCountChanges) {
    TileCounter counter;
    bus->AddListener(ProjectConst::OnUI_TileSpawnListNumChange, Bind<&TileCounter::OnNumChange>(&counter));
    EXPECT_EQ(counter.shown, 0);
    bus->EventTrigger<int>(ProjectConst::OnUI_TileSpawnListNumChange, 36);
    EXPECT_EQ(counter.shown, 36);
    bus->EventTrigger<int>(ProjectConst::OnUI_TileSpawnListNumChange, -1);
    EXPECT_EQ(counter.shown, 35);
}

} // namespace
