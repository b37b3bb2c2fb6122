/*
 * Checks the curves that shape a tween's progress, first as plain functions and then through
 * running tweens. Evaluate is sampled at its ends and at known points, and KeyframeCurve is read
 * between, on and outside its keys. The tween tests then step TweenRunner by hand and look at the
 * value the setter wrote, which shows that the curve is applied between start and end and that the
 * last SetEase call decides.
 */
#include "TweenTestSupport.h"
#include "tests/RowName.h"

#include "engine/core/Log.h"
#include "engine/tween/Ease.h"
#include "engine/tween/KeyframeCurve.h"
#include "engine/tween/TweenTo.h"

#include <cmath>
#include <string>

using namespace Engine;

namespace {

// The end-point and landing tests run once for each entry, so a new Ease gets that coverage only
// when it is added here.
constexpr Ease kAllEases[] = {
    Ease::Linear,    Ease::InSine,   Ease::OutSine,   Ease::InOutSine,   Ease::InQuad, Ease::OutQuad,
    Ease::InOutQuad, Ease::InCubic,  Ease::OutCubic,  Ease::InOutCubic,  Ease::InBack, Ease::OutBack,
    Ease::InOutBack, Ease::InBounce, Ease::OutBounce, Ease::InOutBounce,
};

// GoogleTest puts this into the test's name, so each ease name has to be unique and made of
// letters, digits or underscores.
std::string NameOf(const ::testing::TestParamInfo<Ease>& info) {
    return std::string(EaseName(info.param));
}

class EveryEaseTest : public EngineTest::TweenTest, public ::testing::WithParamInterface<Ease> {};

TEST_P(EveryEaseTest, CurveIsPinnedAtBothEnds) {
    // Compared exactly, because a curve that misses 0 or 1 by a rounding error would leave a
    // finished tween beside its end value.
    EXPECT_EQ(Evaluate(GetParam(), 0.0f), 0.0f);
    EXPECT_EQ(Evaluate(GetParam(), 1.0f), 1.0f);
    // Progress outside 0..1 is clamped, not extrapolated.
    EXPECT_EQ(Evaluate(GetParam(), -0.5f), 0.0f);
    EXPECT_EQ(Evaluate(GetParam(), 1.5f), 1.0f);
}

TEST_P(EveryEaseTest, TweenLandsExactlyOnTheEndValue) {
    // Odd values and a frame time that does not divide the duration: no rounding may show.
    glm::vec3 value{0.3f, -7.1f, 2.0f};
    // The three parts differ in size, sign and direction, so an end value computed as start plus
    // difference could easily be off in the last bit.
    const glm::vec3 end{0.7f, 13.9f, -0.1f};
    TweenTo<glm::vec3>(
        nullptr, [&value] { return value; }, [&value](glm::vec3 v) { value = v; }, end, 0.5f)
        .SetEase(GetParam());
    // 31 steps make 0.496 s, just short of the 0.5 s duration; the next one reaches 0.512 s and
    // has to end the tween on the value itself, not beyond it.
    Advance(0.016f, 31);
    EXPECT_EQ(TweenRunner::Count(), 1);
    Advance(0.016f);
    EXPECT_EQ(TweenRunner::Count(), 0);
    EXPECT_EQ(value, end);
}

INSTANTIATE_TEST_SUITE_P(All, EveryEaseTest, ::testing::ValuesIn(kAllEases), NameOf);

// One point on a curve: the eased value expected at a given progress. Expected values may lie
// outside 0..1.
struct SampleCase {
    Ease ease;
    float progress;
    float expected;
};

class EaseSampleTest : public ::testing::TestWithParam<SampleCase> {};

TEST_P(EaseSampleTest, MatchesTheKnownCurveValue) {
    EXPECT_NEAR(Evaluate(GetParam().ease, GetParam().progress), GetParam().expected, 1e-4f)
        << EaseName(GetParam().ease) << " at " << GetParam().progress;
}

// The mirrored forms can be checked against each other. InBounce at 0.5 is 1 - 0.765625 =
// 0.234375, and InOutBounce at 0.25 is half of that, 0.1171875. InOutQuad at 0.25 is 2 * 0.25 *
// 0.25 = 0.125.
INSTANTIATE_TEST_SUITE_P(
    Known, EaseSampleTest,
    ::testing::Values(SampleCase{Ease::Linear, 0.5f, 0.5f}, SampleCase{Ease::Linear, 0.3f, 0.3f},
                      SampleCase{Ease::InQuad, 0.5f, 0.25f}, SampleCase{Ease::OutQuad, 0.5f, 0.75f},
                      SampleCase{Ease::InOutQuad, 0.25f, 0.125f}, SampleCase{Ease::InCubic, 0.5f, 0.125f},
                      SampleCase{Ease::OutCubic, 0.5f, 0.875f}, SampleCase{Ease::InOutCubic, 0.25f, 0.0625f},
                      SampleCase{Ease::InSine, 0.5f, 0.2928932f}, SampleCase{Ease::OutSine, 0.5f, 0.7071068f},
                      SampleCase{Ease::InOutSine, 0.5f, 0.5f},
                      // The Back curves overshoot the range.
                      SampleCase{Ease::InBack, 0.5f, -0.0876975f},
                      SampleCase{Ease::OutBack, 0.5f, 1.0876975f}, SampleCase{Ease::InOutBack, 0.5f, 0.5f},
                      SampleCase{Ease::OutBounce, 0.5f, 0.765625f},
                      SampleCase{Ease::InBounce, 0.5f, 0.234375f},
                      SampleCase{Ease::InOutBounce, 0.25f, 0.1171875f}),
    [](const auto& info) {
        // Linear is sampled twice, so the progress has to be part of the name to keep the names
        // unique.
        return TestRows::RowName(std::string(EaseName(info.param.ease)) + " at " + TestRows::Number(info.param.progress));
    });

TEST(EaseTest, BounceHoldsItsShapeForANonZeroStart) {
    float value = 2.0f;
    TweenTo<float>(
        nullptr, [&value] { return value; }, [&value](float v) { value = v; }, 4.0f, 1.0f)
        .SetEase(Ease::OutBounce);
    TweenRunner::Step(0.5f, 0.5f);
    // The eased share applies to the distance of 2 and is added to the start of 2, giving 3.53125.
    EXPECT_NEAR(value, 2.0f + 2.0f * 0.765625f, 1e-3f);
    // The tween is only halfway and its setter refers to a local variable, so it has to go before
    // the test returns.
    TweenRunner::KillAll();
}

// A time to read the curve at and the value expected there, for one way of interpolating.
struct CurveCase {
    KeyframeCurve::Interpolation interpolation;
    float time;
    float expected;
};

class KeyframeCurveTest : public ::testing::TestWithParam<CurveCase> {};

TEST_P(KeyframeCurveTest, InterpolatesBetweenKeysAndHoldsTheEnds) {
    // Keys given out of order: the curve sorts them.
    const KeyframeCurve curve({{1.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 2.0f}}, GetParam().interpolation);
    EXPECT_NEAR(curve(GetParam().time), GetParam().expected, 1e-5f) << "at " << GetParam().time;
}

using Interp = KeyframeCurve::Interpolation;
// Linear at 0.875 is three quarters of the way from 2 down to 0, so 0.5. Smooth at 0.125 is a
// quarter of the way along the first segment: 3 * 0.0625 - 2 * 0.015625 = 0.15625, times the rise
// of 2. Times -1 and 2 lie outside the keys and read the nearest end.
INSTANTIATE_TEST_SUITE_P(
    Both, KeyframeCurveTest,
    ::testing::Values(CurveCase{Interp::Linear, -1.0f, 0.0f}, CurveCase{Interp::Linear, 0.25f, 1.0f},
                      CurveCase{Interp::Linear, 0.5f, 2.0f}, CurveCase{Interp::Linear, 0.875f, 0.5f},
                      CurveCase{Interp::Linear, 2.0f, 0.0f},
                      // Smooth: 3t^2 - 2t^3 of the way between keys.
                      CurveCase{Interp::Smooth, 0.125f, 2.0f * 0.15625f},
                      CurveCase{Interp::Smooth, 0.25f, 1.0f}, CurveCase{Interp::Smooth, 0.75f, 1.0f}),
    [](const auto& info) {
        return TestRows::RowName(std::string(info.param.interpolation == Interp::Linear ? "Linear" : "Smooth") + " at " +
                                 TestRows::Number(info.param.time));
    });

TEST(KeyframeCurveEdgeTest, EmptyCurveReadsZeroAndBadKeysAreLeftOut) {
    KeyframeCurve curve;
    EXPECT_EQ(curve.Evaluate(0.5f), 0.0f);
    ScopedLogCapture log;
    // A NaN time has no place in a sorted list of keys, so the key is refused with a warning and
    // the curve stays empty.
    curve.AddKey(std::nanf(""), 1.0f);
    EXPECT_TRUE(curve.Keys().empty());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "non-finite"));
    curve.AddKey(0.0f, 1.0f);
    curve.AddKey(0.0f, 3.0f); // same time: replaces the value
    ASSERT_EQ(curve.Keys().size(), 1u);
    // With a single key, its value holds at later times as well.
    EXPECT_EQ(curve.Evaluate(0.7f), 3.0f);
}

class CustomEaseTest : public EngineTest::TweenTest {};

TEST_F(CustomEaseTest, KeyframeCurveDrivesATweenAndReplacesTheStandardEase) {
    // Out to the end value and back: the tween ends where the curve ends, at the start.
    const KeyframeCurve thereAndBack({{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}});
    // Lies outside the 10..20 range, so a setter that never ran would show.
    float value = -1.0f;
    TweenValue(nullptr, 10.0f, 20.0f, 1.0f, [&value](float v) { value = v; })
        .SetEase(Ease::InQuad)
        .SetEase(thereAndBack);
    Advance(0.25f);
    // A quarter of the way in, the curve reads 0.5, which gives 15. InQuad would have given
    // 10.625, so this also shows that it was replaced.
    EXPECT_FLOAT_EQ(value, 15.0f);
    Advance(0.25f);
    EXPECT_FLOAT_EQ(value, 20.0f);
    Advance(0.5f);
    // The end of the tween goes through the curve too: it reads 0 there, so the value is the
    // start, not 20.
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_EQ(TweenRunner::Count(), 0);
}

TEST_F(CustomEaseTest, SettingAStandardEaseDropsTheCustomOne) {
    float value = 0.0f;
    TweenValue(nullptr, 0.0f, 1.0f, 1.0f, [&value](float v) {
        value = v;
    }).SetEase([](float) {
          // A constant 0 would hold the value at its start, so any movement proves that this
          // function is no longer used.
          return 0.0f;
      }).SetEase(Ease::InQuad);
    Advance(0.5f);
    // InQuad at half time: 0.5 * 0.5 = 0.25.
    EXPECT_NEAR(value, 0.25f, 1e-4f);
}

} // namespace
