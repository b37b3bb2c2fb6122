/*
 * Pins down what Euler angles in degrees mean: which way a turn goes, the order in which the axes
 * apply, and the range in which angles read back. The forward conversion is checked against known
 * vectors and a hand-built product. The read-back table then runs both conversions in a row, so
 * its rows mean little unless the forward tests pass.
 */
#include "engine/math/Euler.h"
#include "tests/RowName.h"

#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

using namespace Engine;

namespace {

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(EulerTest, PositiveTurnAboutYTakesForwardToRight) {
    ExpectNear(QuatFromEulerDegrees({0.0f, 90.0f, 0.0f}) * glm::vec3(0.0f, 0.0f, 1.0f), {1.0f, 0.0f, 0.0f});
}

TEST(EulerTest, AppliesZThenXThenY) {
    // z first turns +x to +y; x then tips +y to +z; y finally turns +z to +x.
    const glm::quat q = QuatFromEulerDegrees({90.0f, 90.0f, 90.0f});
    ExpectNear(q * glm::vec3(1.0f, 0.0f, 0.0f), {1.0f, 0.0f, 0.0f});
    const glm::quat expected = glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f)) *
                               glm::angleAxis(glm::radians(90.0f), glm::vec3(1.0f, 0.0f, 0.0f)) *
                               glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 0.0f, 1.0f));
    // q and -q are the same rotation, so a dot product of -1 is as good as 1. The single vector
    // above would miss an extra spin about its own result.
    EXPECT_NEAR(std::abs(glm::dot(q, expected)), 1.0f, 1e-5f);
}

struct ReadBackCase {
    glm::vec3 degrees;
    glm::vec3 expected;
};

class EulerReadBackTest : public ::testing::TestWithParam<ReadBackCase> {};

TEST_P(EulerReadBackTest, ReadsAnglesBackInZeroTo360) {
    // Compared as plain numbers without wrapping, so 359.99 fails against 0. Triples are not
    // unique either: (30, 45, 0) and (150, 225, 180) turn alike, and only the first is accepted.
    ExpectNear(EulerDegreesFromQuat(QuatFromEulerDegrees(GetParam().degrees)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Angles, EulerReadBackTest,
                         ::testing::Values(ReadBackCase{{0.0f, 120.0f, 0.0f}, {0.0f, 120.0f, 0.0f}},
                                           ReadBackCase{{0.0f, -60.0f, 0.0f}, {0.0f, 300.0f, 0.0f}},
                                           ReadBackCase{{30.0f, 45.0f, 0.0f}, {30.0f, 45.0f, 0.0f}},
                                           ReadBackCase{{-30.0f, 200.0f, 10.0f}, {330.0f, 200.0f, 10.0f}},
                                           ReadBackCase{{10.0f, 20.0f, 30.0f}, {10.0f, 20.0f, 30.0f}},
                                           ReadBackCase{{0.0f, 720.0f, 0.0f}, {0.0f, 0.0f, 0.0f}}),
                         [](const auto& info) {
                             const glm::vec3 d = info.param.degrees;
                             return TestRows::RowName(TestRows::Number(d.x) + " " + TestRows::Number(d.y) + " " +
                                                      TestRows::Number(d.z));
                         });

TEST(EulerTest, NormalizeDegreesWrapsIntoRange) {
    EXPECT_FLOAT_EQ(NormalizeDegrees(-60.0f), 300.0f);
    EXPECT_FLOAT_EQ(NormalizeDegrees(360.0f), 0.0f);
    EXPECT_FLOAT_EQ(NormalizeDegrees(725.0f), 5.0f);
    // Floats near 360 lie about 3e-5 apart, so simply adding 360 to -1e-6 rounds to 360 itself,
    // outside the range.
    EXPECT_LT(NormalizeDegrees(-1e-6f), 360.0f);
    EXPECT_FALSE(std::signbit(NormalizeDegrees(-0.0f))) << "-0 reads as 0";
    // std::fmod(-720, 360) is -0, so the sign has to be dropped for wrapped multiples too.
    EXPECT_FALSE(std::signbit(NormalizeDegrees(-720.0f)));
}

} // namespace
