/*
 * Runs the Transform tweens on a child object and compares position, rotation and scale with the
 * expected values after hand-made time steps. The shared fixture builds a parent and child whose
 * world and local values differ, so a tween that drives the wrong space gives the wrong numbers.
 * Beyond the plain motion, the tests cover which way a rotation turns, whether the final value is
 * exact, and what happens to the tweens when their object is destroyed, their target is killed or
 * the transform is null.
 */
#include "TweenTestSupport.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Euler.h"
#include "engine/tween/TransformTweens.h"

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <string>
#include <vector>

using namespace Engine;
using EngineTest::ExpectNear;

namespace {

// A child under a moved, turned and scaled parent, so world and local values differ.
class TransformTweensTest : public EngineTest::TweenTest {
protected:
    void SetUp() override {
        // The base setup goes first, so the objects are created in the state it prepares.
        EngineTest::TweenTest::SetUp();
        parent = GameObject::Create("Parent");
        parent->transform()->SetLocalPosition({10.0f, 0.0f, 0.0f});
        parent->transform()->SetLocalEulerAngles({0.0f, 30.0f, 0.0f});
        parent->transform()->SetLocalScale(glm::vec3(2.0f));
        // Creating the child under the parent after the parent has been placed means the values
        // set below are local to a moved, turned and doubled space.
        child = GameObject::Create("Child", parent->transform());
        child->transform()->SetLocalPosition({1.0f, 1.0f, 0.0f});
        child->transform()->SetLocalScale({1.0f, 0.5f, 2.0f});
    }

    Transform* Subject() const { return child->transform(); }

    // Plain pointers for the test's convenience. Once a test destroys the parent, both of them
    // dangle.
    GameObject* parent = nullptr;
    GameObject* child = nullptr;
};

// Pairs a tween function with the getter for the value it should move, so one test body serves
// them all. The plain function pointer leaves out default arguments, so every call passes all
// three.
struct VectorCase {
    std::string name;
    Tween (*start)(Transform*, glm::vec3, float);
    glm::vec3 (*read)(const Transform*);
};

class VectorTweenTest : public TransformTweensTest, public ::testing::WithParamInterface<VectorCase> {};

TEST_P(VectorTweenTest, MovesTheRightValueFromItsStartToTheEnd) {
    const glm::vec3 start = GetParam().read(Subject());
    // The end is relative to the value read, so the same offsets work for world position, local
    // position and scale. A different change on each axis shows up swapped axes.
    const glm::vec3 end = start + glm::vec3(4.0f, 2.0f, -2.0f);
    bool completed = false;
    GetParam().start(Subject(), end, 1.0f).SetEase(Ease::Linear).OnComplete([&] { completed = true; });
    Advance(0.5f);
    ExpectNear(GetParam().read(Subject()), start + glm::vec3(2.0f, 1.0f, -1.0f));
    Advance(0.5f);
    ExpectNear(GetParam().read(Subject()), end);
    EXPECT_TRUE(completed);
}

INSTANTIATE_TEST_SUITE_P(
    All, VectorTweenTest,
    ::testing::Values(VectorCase{"Move", TweenMove, [](const Transform* t) { return t->position(); }},
                      VectorCase{"LocalMove", TweenLocalMove,
                                 [](const Transform* t) { return t->localPosition(); }},
                      VectorCase{"Scale", TweenScale, [](const Transform* t) { return t->localScale(); }}),
    [](const auto& info) { return info.param.name; });

// A turn about y from one yaw to another, in world or local space, with the yaw expected after
// each quarter of the way.
struct RotateCase {
    std::string name;
    bool world;
    RotateMode mode;
    float startYawDegrees;
    float endYawDegrees;
    std::vector<float> expectedYawEveryQuarter; // after each 0.25 s of a 1 s linear tween
};

class RotateTweenTest : public TransformTweensTest, public ::testing::WithParamInterface<RotateCase> {};

// Where +z ends up after a turn about y; compares angles without caring about 0 versus 360.
glm::vec3 ForwardAtYaw(float degrees) {
    const float radians = glm::radians(degrees);
    // Yaw 0 gives +z and yaw 90 gives +x.
    return {std::sin(radians), 0.0f, std::cos(radians)};
}

TEST_P(RotateTweenTest, TurnsTheWayTheModeSays) {
    const RotateCase& c = GetParam();
    Transform* t = Subject();
    const glm::quat start = QuatFromEulerDegrees({0.0f, c.startYawDegrees, 0.0f});
    if (c.world) {
        // The start is set in the same space that the tween drives. Under the turned parent, a
        // world yaw of 350 is a different local yaw.
        t->SetRotation(start);
        TweenRotate(t, {0.0f, c.endYawDegrees, 0.0f}, 1.0f, c.mode).SetEase(Ease::Linear);
    } else {
        t->SetLocalRotation(start);
        TweenLocalRotate(t, {0.0f, c.endYawDegrees, 0.0f}, 1.0f, c.mode).SetEase(Ease::Linear);
    }
    for (size_t i = 0; i < c.expectedYawEveryQuarter.size(); ++i) {
        Advance(0.25f);
        const glm::quat rotation = c.world ? t->rotation() : t->localRotation();
        SCOPED_TRACE("after step " + std::to_string(i + 1));
        // Comparing the turned forward vector also avoids a false mismatch between a quaternion
        // and its negative, which stand for the same rotation.
        ExpectNear(rotation * glm::vec3(0.0f, 0.0f, 1.0f), ForwardAtYaw(c.expectedYawEveryQuarter[i]), 1e-3f);
    }
    // Each case lists four quarters, so the one-second tween must be finished by now.
    EXPECT_EQ(TweenRunner::Count(), 0);
}

// Fast from 350 to 10 covers 20 degrees, 5 per quarter: 355, 0, 5, 10. FastBeyond360 takes the
// plain difference of -340, which is -85 per quarter: 265, 180, 95, 10.
INSTANTIATE_TEST_SUITE_P(
    All, RotateTweenTest,
    ::testing::Values(
        // The short way from 350 to 10 crosses 0, never 180.
        RotateCase{"FastShortWay", true, RotateMode::Fast, 350.0f, 10.0f, {355.0f, 0.0f, 5.0f, 10.0f}},
        RotateCase{"LocalFastShortWay", false, RotateMode::Fast, 350.0f, 10.0f, {355.0f, 0.0f, 5.0f, 10.0f}},
        // 360 is where it started: the short way does not move at all.
        RotateCase{"FastFullCircleStaysPut", true, RotateMode::Fast, 0.0f, 360.0f, {0.0f, 0.0f, 0.0f, 0.0f}},
        RotateCase{"Beyond360FullTurn",
                   true,
                   RotateMode::FastBeyond360,
                   0.0f,
                   360.0f,
                   {90.0f, 180.0f, 270.0f, 0.0f}},
        RotateCase{"LocalBeyond360FullTurn",
                   false,
                   RotateMode::FastBeyond360,
                   0.0f,
                   360.0f,
                   {90.0f, 180.0f, 270.0f, 0.0f}},
        // Through the angle as given: 350 down to 10 goes the long way, past 180.
        RotateCase{"Beyond360TakesTheAngleGiven",
                   true,
                   RotateMode::FastBeyond360,
                   350.0f,
                   10.0f,
                   {265.0f, 180.0f, 95.0f, 10.0f}}),
    [](const auto& info) { return info.param.name; });

TEST_F(TransformTweensTest, RotateLandsExactlyOnTheTargetRotation) {
    const glm::vec3 endDegrees{20.0f, 75.0f, -10.0f};
    // OutBack goes past the target and comes back, so stopping on the exact rotation depends on
    // how the end is handled, not on a gentle approach.
    TweenLocalRotate(Subject(), endDegrees, 0.3f).SetEase(Ease::OutBack);
    // 20 steps make 0.32 s, a little over the 0.3 s duration.
    Advance(0.016f, 20);
    // The same rotation, bit for bit, as setting the angles directly.
    GameObject* reference = GameObject::Create("Reference");
    reference->transform()->SetLocalEulerAngles(endDegrees);
    EXPECT_EQ(Subject()->localRotation(), reference->transform()->localRotation());
}

// One elasticity setting and whether the scale should dip below its original value on the way
// back.
struct PunchCase {
    std::string name;
    float elasticity;
    bool swingsPastTheOriginal;
};

class PunchScaleTest : public TransformTweensTest, public ::testing::WithParamInterface<PunchCase> {};

TEST_P(PunchScaleTest, SwingsAroundTheOriginalScaleAndReturnsToItExactly) {
    const glm::vec3 original{1.5f, 0.7f, 2.0f};
    // A decoy: a tween that stored the scale when it was created would swing around 9 and fail the
    // checks below.
    Subject()->SetLocalScale({9.0f, 9.0f, 9.0f});
    // The original is read when the tween starts, after the delay.
    TweenPunchScale(Subject(), {0.5f, 0.5f, 0.0f}, 1.0f, 10, GetParam().elasticity).SetDelay(0.1f);
    Advance(0.05f);
    Subject()->SetLocalScale(original);
    // This uses up the rest of the 0.1 s delay with nothing left over, so the punch begins from
    // the original scale and the loop below covers its own time only.
    Advance(0.05f);

    float highest = 0.0f;
    float lowest = 0.0f;
    // 99 steps of 0.01 s stop just before the end of the one-second punch, so each sample is taken
    // while it is still running.
    for (int i = 0; i < 99; ++i) {
        Advance(0.01f);
        const glm::vec3 offset = Subject()->localScale() - original;
        // x and y start from different scales but get the same punch. Equal offsets show that it
        // is added to the scale and not multiplied into it.
        EXPECT_NEAR(offset.x, offset.y, 1e-5f);
        // No punch was asked for on z, so that axis may not move by even a rounding error.
        EXPECT_EQ(offset.z, 0.0f);
        highest = std::max(highest, offset.x);
        lowest = std::min(lowest, offset.x);
    }
    EXPECT_GT(highest, 0.3f);
    // The offset never exceeds the punch that was passed in.
    EXPECT_LE(highest, 0.5f);
    if (GetParam().swingsPastTheOriginal) {
        EXPECT_LT(lowest, -0.2f);
    } else {
        EXPECT_GE(lowest, 0.0f);
    }
    // The hundredth step completes the second. The final scale is then compared exactly, because
    // an error left by each punch would add up over repeated ones.
    Advance(0.01f);
    EXPECT_EQ(TweenRunner::Count(), 0);
    EXPECT_EQ(Subject()->localScale(), original);
}

INSTANTIATE_TEST_SUITE_P(All, PunchScaleTest,
                         ::testing::Values(PunchCase{"Elastic", 1.0f, true}, PunchCase{"Stiff", 0.0f, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(TransformTweensTest, DestroyingTheGameObjectKillsItsTransformTweens) {
    bool completed = false;
    TweenLocalMove(Subject(), {5.0f, 0.0f, 0.0f}, 1.0f).OnComplete([&] { completed = true; });
    TweenScale(parent->transform(), glm::vec3(3.0f), 1.0f);
    Advance(0.5f);
    // The parent goes too, and takes the child with it.
    Object::DestroyImmediate(parent);
    // Longer than the half second that was left, so a surviving tween would have completed and set
    // the flag.
    Advance(1.0f);
    EXPECT_EQ(TweenRunner::Count(), 0);
    EXPECT_FALSE(completed);
}

TEST_F(TransformTweensTest, KillTweensOfTheTransformStopsOnlyItsTweens) {
    TweenLocalMove(Subject(), {5.0f, 0.0f, 0.0f}, 1.0f);
    TweenScale(Subject(), glm::vec3(3.0f), 1.0f);
    TweenScale(parent->transform(), glm::vec3(3.0f), 1.0f);
    // Killed before the first step, so the child must still have the position from SetUp, while
    // the parent's tween runs to its end.
    TweenRunner::KillTweensOf(Subject());
    Advance(1.0f);
    ExpectNear(Subject()->localPosition(), {1.0f, 1.0f, 0.0f});
    ExpectNear(parent->transform()->localScale(), glm::vec3(3.0f));
}

TEST_F(TransformTweensTest, NullTransformIsReportedAndStartsNothing) {
    ScopedLogCapture log;
    // Each call hands back an inactive handle, so a caller can go on chaining settings without
    // checking for null.
    EXPECT_FALSE(TweenMove(nullptr, {}, 1.0f).IsActive());
    EXPECT_FALSE(TweenRotate(nullptr, {}, 1.0f).IsActive());
    EXPECT_FALSE(TweenPunchScale(nullptr, {}, 1.0f).IsActive());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "TweenPunchScale: no transform"));
    EXPECT_EQ(TweenRunner::Count(), 0);
}

} // namespace
