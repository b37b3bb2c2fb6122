/*
 * Drives TweenRunner through hand-made time steps, and in two tests through FrameLoop, and checks
 * when tweens start, loop, complete and die. Most tests use Count10, a linear count whose value
 * shows directly how much time its tween has received. Tweens are advanced in creation order, each
 * running its own callbacks before the next one moves, and several tests rely on that order. The
 * rest covers killing and completing by handle or by target, destroyed targets, and input that
 * can't start a tween.
 */
#include "TweenTestSupport.h"

#include "engine/core/Log.h"
#include "engine/run/FrameLoop.h"
#include "engine/tween/TweenTo.h"

#include <string>
#include <vector>

using namespace Engine;

namespace {

class TweenRunnerTest : public EngineTest::TweenTest {
protected:
    void TearDown() override {
        // Some tests install the runner in the frame loop, which outlives the fixture; without the
        // reset, that would carry over into the next test.
        FrameLoop::Reset();
        EngineTest::TweenTest::TearDown();
    }

    // A linear 0..10 count over one second into value.
    Tween Count10(float& value, Ref<Object> owner = nullptr) {
        // The setter keeps a reference to value, so the variable has to outlive the tween. The
        // count moves 2.5 for each quarter second, and the tests take their numbers from that.
        return TweenValue(owner, 0.0f, 10.0f, 1.0f, [&value](float v) { value = v; }).SetEase(Ease::Linear);
    }
};

TEST_F(TweenRunnerTest, DelayWaitsAndStartValueIsReadWhenTheTweenStarts) {
    float value = 1.0f;
    int reads = 0;
    TweenTo<float>(
        nullptr,
        [&] {
            ++reads;
            return value;
        },
        [&value](float v) { value = v; }, 5.0f, 1.0f)
        .SetDelay(0.5f)
        .SetEase(Ease::Linear);
    Advance(0.25f);
    // The getter must not run during the delay, since the value it returned could be out of date
    // by the start.
    EXPECT_EQ(reads, 0);
    // Something else moves the value during the delay: the tween starts from there.
    value = 3.0f;
    Advance(0.5f); // 0.25 s of delay left, then 0.25 s of the tween
    EXPECT_EQ(reads, 1);
    // Starting from 3, a quarter of the remaining distance of 2 gives 3.5. Had the 1 been read
    // when the tween was created, the result would be 2.
    EXPECT_FLOAT_EQ(value, 3.5f);
    Advance(0.75f);
    EXPECT_EQ(value, 5.0f);
    // One read serves the whole tween. Reading again while it runs would pick up the tween's own
    // output.
    EXPECT_EQ(reads, 1);
}

// A loop setting with the values it should produce step by step. A loop count of -1 runs without
// end.
struct LoopCase {
    std::string name;
    int loops;
    LoopType type;
    std::vector<float> expectedEveryQuarter; // the value after each 0.25 s step
    bool activeAtTheEnd;
    float finalValue;
};

class LoopTest : public TweenRunnerTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(LoopTest, LoopsRunAsAsked) {
    float value = -1.0f;
    int completions = 0;
    Tween tween =
        Count10(value).SetLoops(GetParam().loops, GetParam().type).OnComplete([&] { ++completions; });
    for (size_t i = 0; i < GetParam().expectedEveryQuarter.size(); ++i) {
        Advance(0.25f);
        EXPECT_FLOAT_EQ(value, GetParam().expectedEveryQuarter[i]) << "after step " << i + 1;
    }
    EXPECT_EQ(tween.IsActive(), GetParam().activeAtTheEnd);
    // Completion is reported once after the last loop, not after each one, and not at all for an
    // endless tween.
    EXPECT_EQ(completions, GetParam().activeAtTheEnd ? 0 : 1);
    EXPECT_EQ(value, GetParam().finalValue);
}

// At the full second, RestartTwice reads 0 and not 10: a step that lands on the boundary already
// belongs to the next loop, and only the last loop shows its end value. Yoyo reads 10 there
// because its second loop starts from the end. YoyoForever takes 17 steps, so four loops pass and
// the fifth has climbed to 2.5.
INSTANTIATE_TEST_SUITE_P(
    All, LoopTest,
    ::testing::Values(
        LoopCase{"Once", 1, LoopType::Restart, {2.5f, 5.0f, 7.5f, 10.0f}, false, 10.0f},
        LoopCase{"RestartTwice",
                 2,
                 LoopType::Restart,
                 {2.5f, 5.0f, 7.5f, 0.0f, 2.5f, 5.0f, 7.5f, 10.0f},
                 false,
                 10.0f},
        // Two Yoyo loops go there and back and end on the start value.
        LoopCase{
            "YoyoTwice", 2, LoopType::Yoyo, {2.5f, 5.0f, 7.5f, 10.0f, 7.5f, 5.0f, 2.5f, 0.0f}, false, 0.0f},
        // 0.25 s steps on a 1 s tween: 2.5 apart, back and forth for as long as it runs.
        LoopCase{"YoyoForever",
                 -1,
                 LoopType::Yoyo,
                 {2.5f, 5.0f, 7.5f, 10.0f, 7.5f, 5.0f, 2.5f, 0.0f, 2.5f, 5.0f, 7.5f, 10.0f, 7.5f, 5.0f, 2.5f,
                  0.0f, 2.5f},
                 true,
                 2.5f}),
    [](const auto& info) { return info.param.name; });

TEST_F(TweenRunnerTest, FrameTimesThatAddUpToTheDelayAndDurationEndThemOnTime) {
    // 50 steps of 0.02 s fall a hair short of 1 s in float arithmetic.
    float value = -1.0f;
    Tween tween = Count10(value).SetDelay(1.0f);
    // 0.98 s, still inside the delay, so the setter has not been called and the -1 remains.
    Advance(0.02f, 49);
    EXPECT_EQ(value, -1.0f);
    Advance(0.02f);
    EXPECT_EQ(value, 0.0f); // started, nothing of the step left over
    Advance(0.02f, 49);
    EXPECT_TRUE(tween.IsActive());
    // The runner has to accept a sum that is a rounding error short of the duration. Otherwise the
    // tween would end one frame late.
    Advance(0.02f);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(value, 10.0f);
}

TEST_F(TweenRunnerTest, YoyoForeverRunsOnAfterManyLoops) {
    float value = 0.0f;
    Tween tween = Count10(value).SetLoops(-1, LoopType::Yoyo);
    // 4004 steps add up to 1001 s, enough for a growing rounding error in the elapsed time to show
    // in the value.
    Advance(0.25f, 4 * 1001); // 1001 loops: an odd count ends at the end value
    EXPECT_TRUE(tween.IsActive());
    EXPECT_NEAR(value, 10.0f, 1e-3f);
    // The next loop runs backwards, so half a second later the value is halfway down.
    Advance(0.5f);
    EXPECT_NEAR(value, 5.0f, 1e-3f);
}

TEST_F(TweenRunnerTest, DestroyedTargetKillsTheTweenWithoutCompletion) {
    GameObject* owner = GameObject::Create("Owner");
    float value = 0.0f;
    bool completed = false;
    Tween tween = Count10(value, owner).OnComplete([&] { completed = true; });
    Advance(0.5f);
    EXPECT_FLOAT_EQ(value, 5.0f);
    // Only marks the object, so a frame has to pass before the tween can notice that its target is
    // gone.
    Object::Destroy(owner);
    EngineTest::StepFrame(); // the destroy lands at the end of the frame
    Advance(0.25f);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(TweenRunner::Count(), 0);
    EXPECT_FLOAT_EQ(value, 5.0f);
    // Kill(true) would normally jump to the end and run the completion. On a tween that is already
    // dead it must do neither.
    tween.Kill(true); // a dead tween stays dead
    EXPECT_FALSE(completed);
}

TEST_F(TweenRunnerTest, TargetDestroyedBeforeStartIsNeverRead) {
    GameObject* owner = GameObject::Create("Owner");
    int reads = 0;
    TweenTo<float>(
        Ref<Object>(owner),
        [&reads] {
            ++reads;
            return 0.0f;
        },
        [](float) {}, 1.0f, 1.0f)
        .SetDelay(0.5f);
    // Destroyed while the tween is still waiting. The getter may use the target, so it must not
    // run when the step below passes the end of the delay.
    Object::DestroyImmediate(owner);
    Advance(1.0f);
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(TweenRunner::Count(), 0);
}

// One step covers both durations, so everything happens in a single pass. Putting the values into
// the completion entries shows that 1.0 had been written before the callback ran.
TEST_F(TweenRunnerTest, CompletionsRunInCreationOrderAfterTheLastValue) {
    std::vector<std::string> journal;
    float a = 0.0f;
    float b = 0.0f;
    TweenValue(nullptr, 0.0f, 1.0f, 0.5f, [&](float v) {
        a = v;
        journal.push_back("a.value");
    }).OnUpdate([&] {
          journal.push_back("a.update");
      }).OnComplete([&] { journal.push_back("a.complete=" + std::to_string(a)); });
    TweenValue(nullptr, 0.0f, 1.0f, 0.5f, [&](float v) {
        b = v;
        journal.push_back("b.value");
    }).OnComplete([&] { journal.push_back("b.complete=" + std::to_string(b)); });
    Advance(0.5f);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.value", "a.update", "a.complete=1.000000", "b.value",
                                                 "b.complete=1.000000"}));
}

TEST_F(TweenRunnerTest, TweenStartedFromACallbackWaitsForTheNextStep) {
    float first = 0.0f;
    float second = 0.0f;
    // Declared outside so that the callback can store the new handle where the test can reach it.
    Tween chained;
    Count10(first).OnComplete([&] {
        chained = TweenValue(nullptr, 100.0f, 200.0f, 1.0f, [&second](float v) {
                      second = v;
                  }).SetEase(Ease::Linear);
    });
    Advance(1.0f);
    EXPECT_EQ(first, 10.0f);
    EXPECT_TRUE(chained.IsActive());
    // Even a step of no length would have written the start value of 100, so 0 shows that the
    // setter was not called.
    EXPECT_EQ(second, 0.0f); // not advanced in the step that created it
    EXPECT_EQ(TweenRunner::Count(), 1);
    Advance(0.5f);
    EXPECT_FLOAT_EQ(second, 150.0f);
}

TEST_F(TweenRunnerTest, CallbackMayKillOtherTweensAndItself) {
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    // Declared before it is assigned, because the callback captures the handle by reference and
    // needs it filled in only when it runs.
    Tween tweenA;
    Tween tweenC = Count10(c);
    tweenA = Count10(a).OnUpdate([&] {
        // Kills one tween the step has already passed and then the one whose callback is running,
        // so the runner's list must cope with both in the middle of a step.
        tweenC.Kill();
        tweenA.Kill();
    });
    Tween tweenB = Count10(b);
    // c comes first and moves once; a kills c and itself; b carries on.
    Advance(0.5f);
    Advance(0.25f);
    // At 0.75 s in all, a tween still running reads 7.5, and the two killed after the first step
    // stay at 5.
    EXPECT_FLOAT_EQ(c, 5.0f);
    EXPECT_FLOAT_EQ(a, 5.0f);
    EXPECT_FLOAT_EQ(b, 7.5f);
    EXPECT_FALSE(tweenA.IsActive());
    EXPECT_FALSE(tweenC.IsActive());
    EXPECT_TRUE(tweenB.IsActive());
    EXPECT_EQ(TweenRunner::Count(), 1);
}

TEST_F(TweenRunnerTest, KillAllFromACallbackStopsEveryTween) {
    float a = 0.0f;
    float b = 0.0f;
    Count10(a).OnUpdate([] { TweenRunner::KillAll(); });
    Count10(b);
    Advance(0.5f);
    EXPECT_FLOAT_EQ(a, 5.0f);
    // b was created after a, so the step had not reached it yet when everything was killed.
    EXPECT_EQ(b, 0.0f);
    EXPECT_EQ(TweenRunner::Count(), 0);
}

// What Kill should leave behind, depending on whether it completes the tween and whether the delay
// was still running.
struct KillCase {
    std::string name;
    bool complete;
    float delaySeconds;
    float expectedValue;
    int expectedCompletions;
};

class KillTest : public TweenRunnerTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(KillTest, KillStopsAndCompletesOnlyWhenAsked) {
    float value = -1.0f;
    int completions = 0;
    Tween tween = Count10(value).SetDelay(GetParam().delaySeconds).OnComplete([&] {
        ++completions;
        // The tween is taken out of the count before its completion runs, so a callback that
        // checks for running tweens doesn't find its own.
        EXPECT_FALSE(TweenRunner::Count() > 0); // already inactive while its callback runs
    });
    Advance(0.25f);
    tween.Kill(GetParam().complete);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(value, GetParam().expectedValue);
    EXPECT_EQ(completions, GetParam().expectedCompletions);
    Advance(1.0f);
    // A second Kill, this time asking for completion, must not move the value or run the callback
    // again.
    tween.Kill(true);
    EXPECT_EQ(value, GetParam().expectedValue);
    EXPECT_EQ(completions, GetParam().expectedCompletions);
}

// The last two cases are killed 0.25 s into a one-second delay. Without completion the value is
// still the untouched -1; with it, the tween jumps to 10 although it never started.
INSTANTIATE_TEST_SUITE_P(All, KillTest,
                         ::testing::Values(KillCase{"Running", false, 0.0f, 2.5f, 0},
                                           KillCase{"RunningCompleted", true, 0.0f, 10.0f, 1},
                                           KillCase{"WaitingOutItsDelay", false, 1.0f, -1.0f, 0},
                                           KillCase{"WaitingOutItsDelayCompleted", true, 1.0f, 10.0f, 1}),
                         [](const auto& info) { return info.param.name; });

TEST_F(TweenRunnerTest, KillTweensOfKillsOnlyThatTargetsTweens) {
    GameObject* first = GameObject::Create("First");
    GameObject* second = GameObject::Create("Second");
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    bool completed = false;
    Count10(a, first).OnComplete([&] { completed = true; });
    Count10(b, second);
    Count10(c);
    TweenRunner::KillTweensOf(first);
    // The third tween has no target, and a null argument must not be taken to mean tweens like
    // that one.
    TweenRunner::KillTweensOf(nullptr);
    EXPECT_EQ(TweenRunner::Count(), 2);
    Advance(1.0f);
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(b, 10.0f);
    EXPECT_EQ(c, 10.0f);
    EXPECT_FALSE(completed);
}

TEST_F(TweenRunnerTest, CompleteTweensOfFinishesOnlyThatTargetsTweensAndRunsTheirCompletion) {
    GameObject* first = GameObject::Create("First");
    GameObject* second = GameObject::Create("Second");
    float a = 0.0f;
    float b = 0.0f;
    int completions = 0;
    Count10(a, first).OnComplete([&] { ++completions; });
    Count10(b, second);
    Advance(0.25f);
    // Takes effect at once, without a step: a goes from 2.5 to 10 and its completion runs inside
    // this call.
    TweenRunner::CompleteTweensOf(first);
    EXPECT_EQ(a, 10.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_NEAR(b, 2.5f, 1e-4f);
    EXPECT_EQ(TweenRunner::Count(), 1);
    Advance(1.0f);
    EXPECT_EQ(completions, 1) << "completed once";
}

TEST_F(TweenRunnerTest, UnscaledTweenIgnoresTimeScaleInTheFrameLoop) {
    TweenRunner::Install();
    TweenRunner::Install(); // a second install must not step tweens twice a frame
    Time::SetTimeScale(0.5f);
    float scaled = 0.0f;
    float unscaled = 0.0f;
    Count10(scaled);
    Count10(unscaled).SetUpdate(true);
    FrameLoop::RunFrame(0.25);
    // Half speed turns 0.25 s into 0.125 s, so the value is 1.25. A runner hooked in twice would
    // show 2.5.
    EXPECT_FLOAT_EQ(scaled, 1.25f);
    EXPECT_FLOAT_EQ(unscaled, 2.5f);
    Time::SetTimeScale(0.0f);
    FrameLoop::RunFrame(0.25);
    // At time scale 0 the scaled tween stands still, while the unscaled one goes on to 5.
    EXPECT_FLOAT_EQ(scaled, 1.25f);
    EXPECT_FLOAT_EQ(unscaled, 5.0f);
}

TEST_F(TweenRunnerTest, InstallAgainAfterFrameLoopResetStepsTweens) {
    TweenRunner::Install();
    FrameLoop::Reset();
    // The reset empties the loop, so Install can't skip its work just because it has run before.
    TweenRunner::Install();
    float value = 0.0f;
    Count10(value);
    FrameLoop::RunFrame(0.25);
    EXPECT_FLOAT_EQ(value, 2.5f);
}

TEST_F(TweenRunnerTest, ZeroDurationEndsOnItsFirstStepAndBadDurationIsReported) {
    float value = 0.0f;
    bool completed = false;
    ScopedLogCapture log;
    TweenValue(nullptr, 0.0f, 3.0f, -1.0f, [&value](float v) { value = v; }).OnComplete([&] {
        completed = true;
    });
    // A negative duration is reported and then handled like zero, so the tween still starts.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "duration"));
    // Even a step of no length is enough to write the end value and complete.
    Advance(0.0f);
    EXPECT_EQ(value, 3.0f);
    EXPECT_TRUE(completed);
}

TEST_F(TweenRunnerTest, EmptyHandleAndMissingHooksAreSafe) {
    Tween empty;
    EXPECT_FALSE(empty.IsActive());
    // A default handle refers to no tween, so each setting does nothing and returns a handle for
    // the next call in the chain.
    empty.SetDelay(1.0f).SetEase(Ease::InQuad).SetLoops(-1).OnComplete([] {}).Kill(true);

    ScopedLogCapture log;
    EXPECT_FALSE(TweenValue(nullptr, 0.0f, 1.0f, 1.0f, nullptr).IsActive());
    EXPECT_FALSE(TweenTo<float>(
                     nullptr, nullptr, [](float) {}, 1.0f, 1.0f)
                     .IsActive());
    EXPECT_FALSE(StartTween(nullptr, 1.0f, TweenDriver{}).IsActive());
    // One error each for the missing setter, the missing getter and the empty driver. None of them
    // leaves a tween in the runner.
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_EQ(TweenRunner::Count(), 0);
}

} // namespace
