/*
 * Runs coroutine routines, delayed calls and work posted from other threads through whole frames,
 * and checks when each runs and what stops it. Scheduler::Start runs a routine up to its first
 * wait, and FrameLoop::RunFrame then resumes it as its waits come due. Frame lengths are passed in
 * by hand, so timing doesn't depend on the speed of the machine. The routines write into variables
 * of the tests by reference, so those variables must outlive them.
 */
#include "engine/core/Log.h"
#include "engine/run/FrameLoop.h"
#include "engine/run/Scheduler.h"
#include "tests/engine/core/CoreTestSupport.h"

#include <gtest/gtest.h>
#include <thread>

using namespace Engine;
using namespace EngineTest;

namespace {

class SchedulerTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        FrameLoop::Reset();
        journal.clear();
    }
    void TearDown() override {
        FrameLoop::Reset();
        WorldTest::TearDown();
    }
    // Runs frames of the given length, logging the frame number before each.
    void RunFrames(int count, double seconds = 0.1) {
        for (int i = 0; i < count; ++i) FrameLoop::RunFrame(seconds);
    }
    static inline std::vector<std::string> journal;
};

class Owner : public Behaviour {
public:
    void Update() override { journal().push_back("Update"); }
    void LateUpdate() override { journal().push_back("LateUpdate"); }
    static std::vector<std::string>& journal() {
        static std::vector<std::string> lines;
        return lines;
    }
};

// The coroutine keeps only a reference to the list, so the caller's list must live as long as the
// routine may still be resumed.
Routine Steps(std::vector<std::string>& out) {
    out.push_back("start");
    co_await NextFrame{};
    out.push_back("next frame");
    co_await WaitSeconds{0.25f};
    out.push_back("after 0.25 s");
    co_return;
}

TEST_F(SchedulerTest, RoutineRunsToFirstWaitAtOnceThenResumesAfterUpdate) {
    auto* owner = GameObject::Create("Owner")->AddComponent<Owner>();
    Owner::journal().clear();
    // The routine and its owner write to the same list, which makes their order within a frame
    // visible.
    std::vector<std::string>& out = Owner::journal();
    Scheduler::Start(owner, Steps(out));
    EXPECT_EQ(out, (std::vector<std::string>{"start"}));
    RunFrames(1);
    EXPECT_EQ(out, (std::vector<std::string>{"start", "Update", "next frame", "LateUpdate"}));
    out.clear();
    RunFrames(2); // 0.2 s of 0.25 s
    EXPECT_EQ(std::count(out.begin(), out.end(), "after 0.25 s"), 0);
    // The third frame brings the wait to 0.3 s, past the 0.25 s asked for.
    RunFrames(1);
    EXPECT_EQ(std::count(out.begin(), out.end(), "after 0.25 s"), 1);
}

Routine CountFrames(int& frames) {
    for (;;) {
        ++frames;
        co_await NextFrame{};
    }
}

TEST_F(SchedulerTest, RoutinesStopWithTheirOwner) {
    struct Case {
        const char* name;
        std::function<void(GameObject*, Owner*)> stop;
        bool keepsRunning;
    };
    // Switching an object off ends its routines for good: switching it on again in the same moment
    // doesn't bring them back. Disabling just the behaviour leaves them running.
    const Case cases[] = {
        {"deactivated object", [](GameObject* o, Owner*) { o->SetActive(false); }, false},
        {"deactivated then reactivated", [](GameObject* o, Owner*) { o->SetActive(false); o->SetActive(true); }, false},
        {"destroyed object", [](GameObject* o, Owner*) { Object::Destroy(o); }, false},
        {"behaviour disabled only", [](GameObject*, Owner* b) { b->SetEnabled(false); }, true},
    };
    for (const Case& c : cases) {
        GameObject* object = GameObject::Create("Owner");
        auto* owner = object->AddComponent<Owner>();
        int frames = 0;
        const auto id = Scheduler::Start(owner, CountFrames(frames));
        RunFrames(2);
        // One count comes from Start, which runs to the first wait at once, and one from each of
        // the two frames.
        EXPECT_EQ(frames, 3) << c.name;
        c.stop(object, owner);
        RunFrames(3);
        EXPECT_EQ(frames > 3, c.keepsRunning) << c.name;
        EXPECT_EQ(Scheduler::IsRunning(id), c.keepsRunning) << c.name;
        // The routine that is still running refers to frames, a local of this loop, so it must be
        // dropped before the next case.
        Scheduler::Reset();
        World::Reset();
    }
}

Routine WaitsFor(bool& flag, bool& done) {
    WaitUntil raised{[&flag] { return flag; }};
    co_await raised;
    done = true;
}

Routine WaitsRealTime(bool& done) {
    co_await WaitRealSeconds{0.5f};
    done = true;
}

TEST_F(SchedulerTest, ConditionAndRealTimeWaits) {
    auto* owner = GameObject::Create("Owner")->AddComponent<Owner>();
    bool flag = false, conditionDone = false, realDone = false;
    Scheduler::Start(owner, WaitsFor(flag, conditionDone));
    // With the time scale at 0, a wait on game time would never end, so only a wait on real time
    // can finish below.
    Time::SetTimeScale(0.0f); // game time stands still; real time goes on
    Scheduler::Start(owner, WaitsRealTime(realDone));
    // Three frames give 0.3 s, short of the 0.5 s wait; the next three bring it to 0.6 s. Real
    // time here is the sum of the frame lengths passed in, not the clock on the wall.
    RunFrames(3);
    EXPECT_FALSE(conditionDone);
    EXPECT_FALSE(realDone);
    flag = true;
    RunFrames(3);
    EXPECT_TRUE(conditionDone);
    EXPECT_TRUE(realDone);
}

// The wait comes first so that the exception is raised inside RunFrame, when the routine is
// resumed, and not inside Start.
Routine Throws() {
    co_await NextFrame{};
    throw std::runtime_error("boom");
}

TEST_F(SchedulerTest, FailingRoutineIsLoggedAndEnds) {
    auto* owner = GameObject::Create("Owner")->AddComponent<Owner>();
    ScopedLogCapture log;
    const auto id = Scheduler::Start(owner, Throws());
    RunFrames(1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "boom"));
    EXPECT_FALSE(Scheduler::IsRunning(id));
}

TEST_F(SchedulerTest, DelayedCallsRunInDueOrderAndNotForAMissingOwner) {
    GameObject* owner = GameObject::Create("Owner");
    GameObject* doomed = GameObject::Create("Doomed");
    std::vector<std::string> calls;
    // Added before "a" but due later, so running in order of adding would fail the test. It shares
    // its due time with "c", and those two run in the order they were added.
    Scheduler::Invoke(owner, 0.3f, [&] { calls.push_back("b"); });
    Scheduler::Invoke(owner, 0.1f, [&] { calls.push_back("a"); });
    Scheduler::Invoke(doomed, 0.1f, [&] { calls.push_back("doomed"); });
    // A null owner means that the call belongs to nobody and still runs, unlike a call whose owner
    // has been destroyed.
    Scheduler::Invoke(nullptr, 0.3f, [&] { calls.push_back("c"); });
    Object::DestroyImmediate(doomed);
    RunFrames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
    RunFrames(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c"}));
    Scheduler::Invoke(owner, 0.1f, [&] { calls.push_back("cancelled"); });
    Scheduler::CancelInvokes(owner);
    RunFrames(2);
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(SchedulerTest, WorkPostedFromOtherThreadsRunsOnTheNextFrame) {
    std::vector<int> seen;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&seen, t] {
            // The posted function touches the list without a lock. That works because it runs on
            // the main thread, while the worker threads only queue it.
            for (int i = 0; i < 100; ++i) Scheduler::PostToMainThread([&seen, t] { seen.push_back(t); });
        });
    // Joining first puts all 4 x 100 posts in the queue before the frame, so one frame must
    // deliver exactly 400.
    for (auto& thread : threads) thread.join();
    EXPECT_TRUE(seen.empty()) << "nothing runs until the frame drains the queue";
    RunFrames(1);
    EXPECT_EQ(seen.size(), 400u);
}

} // namespace
