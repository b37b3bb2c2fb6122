/*
 * Drives the spin component frame by frame and compares the object's final rotation with one
 * computed from factor, speed and time. The helpers carry the flow: MakeSpin builds a tilted
 * object with the component, RunSeconds advances the frame loop in fixed steps, Tilted gives the
 * expected pose and SameRotation compares the two. The spin is off until StartRotate is called, so
 * a case that forgets the call measures no turn at all. The last test leaves rotation aside and
 * checks how the factors are chosen, by replaying the random generator from the same seed.
 */
#include "ToolTestSupport.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/math/Euler.h"
#include "src/CorvoStudio/Tools/02_SimpleUtils/SimpleRotate.h"

#include <cmath>

using namespace Engine;

namespace {

// The two rotations turn things the same way (q and -q are one rotation).
::testing::AssertionResult SameRotation(const glm::quat& actual, const glm::quat& expected) {
    // For unit quaternions the absolute dot product is the cosine of half the angle between them,
    // so 0.99999 lets through a difference of about half a degree.
    if (std::fabs(glm::dot(actual, expected)) > 0.99999f) return ::testing::AssertionSuccess();
    const glm::vec3 degrees = EulerDegreesFromQuat(actual);
    return ::testing::AssertionFailure()
           << "turned to (" << degrees.x << ", " << degrees.y << ", " << degrees.z << ")";
}

class SimpleRotateTest : public ToolTest::ToolFixture {
protected:
    // The spin on an object tilted 90 degrees about x, so turns about its own axes differ
    // from turns about the world's.
    SimpleRotate* MakeSpin(glm::vec3 factors, float speed = 30.0f, bool random = false) {
        GameObject* tile = GameObject::Create("Tile");
        tile->transform()->SetLocalEulerAngles(kTilt);
        auto* spin = tile->AddComponent<SimpleRotate>();
        spin->x = factors.x;
        spin->y = factors.y;
        spin->z = factors.z;
        spin->rotateSpeed = speed;
        spin->needRandom = random;
        return spin;
    }
    // Frames of 0.25 s, a step a float holds exactly.
    static void RunSeconds(float seconds) {
        // A length that is no multiple of 0.25 rounds up to the next whole frame: 0.5 gives two
        // frames, 0.3 would give two as well.
        for (float run = 0.0f; run < seconds; run += 0.25f)
            FrameLoop::RunFrame(0.25);
    }
    static glm::quat Tilted(glm::vec3 ownDegrees) {
        // The tilt stands on the left, so the second rotation is applied in the tilted object's
        // own frame. Swapping the factors would describe a turn about the world's axes.
        return QuatFromEulerDegrees(kTilt) * QuatFromEulerDegrees(ownDegrees);
    }

    static constexpr glm::vec3 kTilt{90.0f, 0.0f, 0.0f};
};

TEST_F(SimpleRotateTest, SpinsAboutItsOwnAxesAtFactorTimesSpeedDegreesPerSecond) {
    struct Case {
        const char* name;
        glm::vec3 factors;
        float speed;
        float seconds;
        // Factor times speed times seconds on each axis: 2 * 45 * 1 = 90 about z, and -1 * 60 *
        // 0.5 = -30 about x.
        glm::vec3 expectedOwnDegrees;
    };
    const Case cases[] = {
        {"default speed about y", {0.0f, 1.0f, 0.0f}, 30.0f, 1.0f, {0.0f, 30.0f, 0.0f}},
        {"two seconds", {0.0f, 1.0f, 0.0f}, 30.0f, 2.0f, {0.0f, 60.0f, 0.0f}},
        {"factor and speed multiply", {0.0f, 0.0f, 2.0f}, 45.0f, 1.0f, {0.0f, 0.0f, 90.0f}},
        {"backwards about x", {-1.0f, 0.0f, 0.0f}, 60.0f, 0.5f, {-30.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SimpleRotate* spin = MakeSpin(c.factors, c.speed);
        // One frame gets start-up out of the way; the pose is then put back to the bare tilt, so
        // only the time after StartRotate counts.
        RunSeconds(0.25f); // Start
        spin->transform()->SetLocalEulerAngles(kTilt);
        spin->StartRotate();
        RunSeconds(c.seconds);
        EXPECT_TRUE(SameRotation(spin->transform()->localRotation(), Tilted(c.expectedOwnDegrees))) << c.name;
        Object::DestroyImmediate(spin->gameObject());
    }
}

TEST_F(SimpleRotateTest, StoppingFreezesTheAngleAndStartingResumesFromIt) {
    SimpleRotate* spin = MakeSpin({0.0f, 1.0f, 0.0f});
    RunSeconds(1.0f);
    EXPECT_FALSE(spin->isRotate());
    EXPECT_TRUE(SameRotation(spin->transform()->localRotation(), Tilted({0.0f, 0.0f, 0.0f})))
        << "off at first";

    spin->StartRotate();
    RunSeconds(0.5f);
    spin->StopRotate();
    // The half second before the stop gives 0.5 * 30 = 15 degrees. If this stopped second counted
    // too, the angle would be 45.
    RunSeconds(1.0f);
    EXPECT_TRUE(SameRotation(spin->transform()->localRotation(), Tilted({0.0f, 15.0f, 0.0f})));
    spin->StartRotate();
    RunSeconds(0.5f);
    EXPECT_TRUE(SameRotation(spin->transform()->localRotation(), Tilted({0.0f, 30.0f, 0.0f})));
}

TEST_F(SimpleRotateTest, RandomFactorsAreDrawnWithinEachAxisRangeInAxisOrder) {
    const glm::vec3 bounds{10.0f, 20.0f, 0.0f};
    // The expected values are drawn first and the same seed is set again, so the component must
    // repeat the sequence: x first, then y. Any other draw in between would shift it.
    Random::InitState(1234);
    const float expectedX = Random::Range(-bounds.x, bounds.x);
    const float expectedY = Random::Range(-bounds.y, bounds.y);
    Random::InitState(1234);
    SimpleRotate* spin = MakeSpin(bounds, 30.0f, true);
    RunSeconds(0.25f);
    EXPECT_FLOAT_EQ(spin->rotateDir().x, expectedX);
    EXPECT_FLOAT_EQ(spin->rotateDir().y, expectedY);
    EXPECT_FLOAT_EQ(spin->rotateDir().z, 0.0f) << "a zero range draws zero";

    // Without needRandom the factors are used as they stand, so an exact comparison holds.
    SimpleRotate* fixed = MakeSpin(bounds, 30.0f, false);
    RunSeconds(0.25f);
    EXPECT_EQ(fixed->rotateDir(), bounds);
}

} // namespace
