/*
 * Follows a state machine through entering, switching, stopping and destruction, and checks which
 * hooks run and in what order. Recording states write each hook to one shared journal, which the
 * tests empty between phases so that a comparison covers just the latest steps. The scene root
 * also carries a pool manager, because states and some machines are taken from pools and go back
 * to them. Frames are run by hand, and within a frame the fixed update comes before the update and
 * the late update.
 */
#include "FrameworkTestSupport.h"

#include "src/CorvoStudio/Frame/01_Base/04_FSM/StateMachine.h"
#include "src/CorvoStudio/Frame/02_Manager/04_Pool/PoolManager.h"

#include <stdexcept>

using CorvoStudio::Frame::_01_Base::IStateMachineOwner;
using CorvoStudio::Frame::_01_Base::StateBase;
using CorvoStudio::Frame::_01_Base::StateMachine;
using CorvoStudio::Frame::_02_Manager::PoolManager;
using FrameworkTest::Journal;

namespace {

// Shared by the state classes and by all tests in the file, so SetUp has to empty it: stopping the
// machine in TearDown can still add entries.
Journal journal;

struct Owner : IStateMachineOwner {};

// Writes "Name.Hook" for each hook and counts its own updates, which it keeps between visits.
template <char Name> class RecordingState : public StateBase {
public:
    void Init(IStateMachineOwner* owner, int stateType, StateMachine* machine) override {
        StateBase::Init(owner, stateType, machine);
        initOwner = owner;
        initType = stateType;
        Write("Init");
    }
    void UnInit() override {
        StateBase::UnInit();
        Write("UnInit");
    }
    void Enter() override { Write("Enter"); }
    void Exit() override { Write("Exit"); }
    void Update() override {
        ++updates;
        Write("Update");
    }
    void LateUpdate() override { Write("LateUpdate"); }
    void FixedUpdate() override { Write("FixedUpdate"); }

    IStateMachineOwner* initOwner = nullptr;
    int initType = 0;
    // Neither Init nor Enter resets the count, so it carries on when a state is entered again.
    int updates = 0;

private:
    // Being static, it uses no member of the state, so the entry written after StateBase::UnInit
    // does not depend on what that call did.
    static void Write(const char* hook) { journal.Write(std::string(1, Name) + "." + hook); }
};
using StateA = RecordingState<'A'>;
using StateB = RecordingState<'B'>;

class StateMachineTest : public FrameworkTest::FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        const FrameworkTest::FrameworkScene scene = FrameworkTest::LoadFrameworkScene();
        pools = scene.root->AddComponent<PoolManager>();
        pools->PoolRoot = Engine::GameObject::Create("PoolRoot", scene.root->transform());
        pools->Init();
        RunFrames(1);
        machine.Init(&owner);
        // Comes last, so entries from set-up or from an earlier test do not count.
        journal.entries.clear();
    }
    void TearDown() override {
        // The machine is a fixture member and outlives TearDown. Stopping it here lets its states
        // go back while the pool manager and the scene still exist.
        machine.Stop();
        FrameworkFixture::TearDown();
    }
    // The swap hands over the entries and leaves the journal empty. Tests that ignore the result
    // use the call just to discard what came before.
    std::vector<std::string> Take() {
        std::vector<std::string> taken;
        taken.swap(journal.entries);
        return taken;
    }
    // Gives null when no state is entered and also when the current one is of another class, so a
    // non-null result proves the class.
    template <class T> T* Current() const { return dynamic_cast<T*>(machine.currStateObj); }

    Owner owner;
    PoolManager* pools = nullptr;
    StateMachine machine;
};

TEST_F(StateMachineTest, EnteringAStateMakesItThenRunsItsHooksEveryFrame) {
    // While no state is entered the number is -1.
    EXPECT_EQ(machine.CurrStatType, -1);
    EXPECT_TRUE(machine.ChangeState<StateA>(1));
    // Init and Enter run inside ChangeState; the per-frame hooks wait for the next frame.
    EXPECT_EQ(Take(), (std::vector<std::string>{"A.Init", "A.Enter"}));
    ASSERT_NE(Current<StateA>(), nullptr);
    EXPECT_EQ(Current<StateA>()->initOwner, &owner);
    EXPECT_EQ(Current<StateA>()->initType, 1);
    EXPECT_EQ(Current<StateA>()->stateMachine, &machine);
    EXPECT_EQ(machine.CurrStatType, 1);

    RunFrames(2);
    const std::vector<std::string> frame{"A.FixedUpdate", "A.Update", "A.LateUpdate"};
    std::vector<std::string> twoFrames = frame;
    twoFrames.insert(twoFrames.end(), frame.begin(), frame.end());
    // Two frames must give exactly six entries, which relies on one fixed step in each frame.
    EXPECT_EQ(Take(), twoFrames);
}

TEST_F(StateMachineTest, TheSameStateAgainIsIgnoredUnlessReEntryIsAsked) {
    machine.ChangeState<StateA>(1);
    StateA* a = Current<StateA>();
    Take();
    EXPECT_FALSE(machine.ChangeState<StateA>(1));
    EXPECT_TRUE(Take().empty());

    EXPECT_TRUE(machine.ChangeState<StateA>(1, true));
    // Re-entry leaves and enters the same object, so there is no second Init and its fields are
    // kept.
    EXPECT_EQ(Take(), (std::vector<std::string>{"A.Exit", "A.Enter"}));
    EXPECT_EQ(Current<StateA>(), a);
    RunFrames(1);
    // If re-entry added the frame hooks without removing the old ones, this single frame would
    // count 2.
    EXPECT_EQ(a->updates, 1) << "re-hooked once, not twice";
}

TEST_F(StateMachineTest, ComingBackToAStateReusesItWithItsFields) {
    machine.ChangeState<StateA>(1);
    StateA* a = Current<StateA>();
    RunFrames(3);
    machine.ChangeState<StateB>(2);
    RunFrames(1);
    Take();

    EXPECT_TRUE(machine.ChangeState<StateA>(1));
    EXPECT_EQ(Take(), (std::vector<std::string>{"B.Exit", "A.Enter"})) << "no second Init";
    EXPECT_EQ(Current<StateA>(), a);
    // Three frames in A gave 3, and the frame spent in B added nothing.
    EXPECT_EQ(a->updates, 3);
    RunFrames(1);
    EXPECT_EQ(a->updates, 4);
    EXPECT_EQ(machine.stateDic.size(), 2u);
}

TEST_F(StateMachineTest, AnExistingStateNumberWinsOverTheClassAsked) {
    machine.ChangeState<StateA>(1);
    machine.ChangeState<StateB>(2);
    EXPECT_TRUE(machine.ChangeState<StateB>(1));
    // States are stored by number. Entry 1 already exists, so the class given to ChangeState is
    // not used; one number must not stand for two classes.
    EXPECT_NE(Current<StateA>(), nullptr) << "state 1 is still the A made first";
}

TEST_F(StateMachineTest, StopLeavesTheStateLetsEveryStateGoAndSilencesTheHooks) {
    machine.ChangeState<StateA>(1);
    machine.ChangeState<StateB>(2);
    Take();
    machine.Stop();
    // Exit goes to the current state B alone, since A had its Exit when B was entered. After that
    // both stored states get UnInit.
    EXPECT_EQ(Take(), (std::vector<std::string>{"B.Exit", "A.UnInit", "B.UnInit"}));
    EXPECT_EQ(machine.CurrStatType, -1);
    EXPECT_EQ(machine.currStateObj, nullptr);
    EXPECT_TRUE(machine.stateDic.empty());
    RunFrames(2);
    EXPECT_TRUE(Take().empty());

    machine.ChangeState<StateA>(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"A.Init", "A.Enter"})) << "made afresh after Stop";
}

TEST_F(StateMachineTest, StatesComeFromTheirPoolAndGoBackToItWhenLetGo) {
    auto waiting = std::make_shared<StateA>();
    pools->PushObject(waiting);
    machine.ChangeState<StateA>(1);
    EXPECT_EQ(machine.currStateObj, waiting.get()) << "taken from the pool";
    machine.ChangeState<StateB>(2);
    // Only the address is kept, for comparison once Stop has handed the state to its pool.
    StateBase* const b = machine.currStateObj;
    machine.Stop();
    EXPECT_EQ(pools->GetObject<StateA>(), waiting);
    EXPECT_EQ(pools->GetObject<StateB>().get(), b);
}

TEST_F(StateMachineTest, DestroyReturnsAPooledMachineToItsPool) {
    const std::shared_ptr<StateMachine> pooled = pools->GetObject<StateMachine>();
    pooled->Init(&owner);
    pooled->ChangeState<StateA>(1);
    // Destroy does more than Stop: besides letting the states go, it puts the machine itself back
    // in the pool.
    pooled->Destroy();
    EXPECT_EQ(pools->GetObject<StateMachine>(), pooled);
    EXPECT_EQ(pools->GetObject<StateA>() != nullptr, true);
}

// Stops (and frees) another machine from its Update.
class StoppingState : public StateBase {
public:
    // The machine creates the state itself, so the victim cannot be passed through a constructor.
    // It points at a local of the test, which must be set before the first Update.
    static inline std::shared_ptr<StateMachine>* victim = nullptr;
    void Update() override {
        journal.Write("Stopper.Update");
        (*victim)->Destroy();
        victim->reset();
    }
};

TEST_F(StateMachineTest, AStateStoppedDuringAFrameIsNotCalledInThatFrameNorAfter) {
    std::shared_ptr<StateMachine> stopper = pools->GetObject<StateMachine>();
    std::shared_ptr<StateMachine> victim = pools->GetObject<StateMachine>();
    StoppingState::victim = &victim;
    stopper->ChangeState<StoppingState>(1);
    victim->ChangeState<StateA>(1); // hooked after the stopper
    Take();
    // A's fixed update runs, then the stopper's Update ends the victim, which writes A.Exit and
    // A.UnInit. A's Update was due later in the same pass and must be skipped even though that
    // pass has already begun.
    RunFrames(1);
    // The fixed step comes first; after the stop, neither A's Update nor its LateUpdate.
    EXPECT_EQ(Take(), (std::vector<std::string>{"A.FixedUpdate", "Stopper.Update", "A.Exit", "A.UnInit"}));
    EXPECT_EQ(victim, nullptr);
    // Needed before the next frame: the stopper's Update would otherwise call through the victim
    // pointer, which is now null.
    stopper->Stop();
    RunFrames(1);
    EXPECT_TRUE(Take().empty());
}

TEST_F(StateMachineTest, StopOnAMachineThatNeverEnteredAStateDoesNothing) {
    machine.Stop();
    EXPECT_EQ(machine.CurrStatType, -1);
    EXPECT_TRUE(Take().empty());
}

TEST_F(StateMachineTest, DestroyStopsAndForgetsTheOwnerSoTheMachineCanServeAnother) {
    machine.ChangeState<StateA>(1);
    machine.Destroy();
    // Destroy also clears the owner, so Init has to be called again before states can receive one.
    EXPECT_EQ(machine.owner, nullptr);
    EXPECT_EQ(machine.CurrStatType, -1);
    Owner next;
    machine.Init(&next);
    Take();
    machine.ChangeState<StateB>(3);
    EXPECT_EQ(Current<StateB>()->initOwner, &next);
}

class FailingEnter : public StateBase {
public:
    void Enter() override { throw std::runtime_error("enter failed"); }
};

TEST_F(StateMachineTest, AFailingEnterReachesTheCallerWithTheMachineAsFarAsItGot) {
    machine.ChangeState<StateA>(1);
    Take();
    // A has been left and the number is already 2 when Enter throws. The change is not rolled
    // back, so a caller that catches the exception finds the machine in the new number with no
    // running hooks.
    EXPECT_THROW(machine.ChangeState<FailingEnter>(2), std::runtime_error);
    EXPECT_EQ(Take(), (std::vector<std::string>{"A.Exit"}));
    EXPECT_EQ(machine.CurrStatType, 2);
    RunFrames(1);
    EXPECT_TRUE(Take().empty()) << "A was unhooked, the failed state never hooked";
}

TEST_F(StateMachineTest, AMachineFreedInAStateUnhooksIt) {
    auto scoped = std::make_unique<StateMachine>();
    scoped->ChangeState<StateA>(1);
    scoped.reset();
    // Discards whatever entering and freeing wrote, so that only calls made after the machine is
    // gone would show.
    Take();
    RunFrames(1); // would reach the freed state (caught by the address sanitizer)
    EXPECT_TRUE(Take().empty());
}

} // namespace
