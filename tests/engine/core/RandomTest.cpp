/*
 * Checks the seeded random generator for repeatable sequences and for the bounds of its integer
 * and float ranges. The generator's state is shared and static, so a test first calls InitState,
 * and the results then depend on the exact order of the draws that follow. Integer ranges leave
 * out their upper end, while float ranges may return both ends.
 */
#include "engine/core/Random.h"
#include "tests/RowName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <vector>

using namespace Engine;

namespace {

// Reseeds on each call, so two calls with the same seed can be compared whatever was drawn before.
std::vector<int> Draws(uint32_t seed, int count) {
    Random::InitState(seed);
    std::vector<int> draws;
    for (int i = 0; i < count; ++i) {
        draws.push_back(Random::Range(0, 1000000));
    }
    return draws;
}

TEST(RandomTest, SameSeedGivesSameSequence) {
    EXPECT_EQ(Draws(42, 50), Draws(42, 50));
    EXPECT_NE(Draws(42, 50), Draws(43, 50));
    // Seed 0 is a seed like any other, not a stuck state.
    const std::vector<int> zero = Draws(0, 50);
    // Fifty draws from a million values may repeat now and then, so the check asks for more than
    // 40 distinct ones instead of all 50.
    EXPECT_GT(std::set<int>(zero.begin(), zero.end()).size(), 40u);
}

TEST(RandomTest, SequenceForASeedIsFixed) {
    // Pinned so that a change to the generator, which would change every seeded game, is noticed.
    Random::InitState(12345);
    std::vector<int> ints;
    for (int i = 0; i < 6; ++i)
        ints.push_back(Random::Range(0, 100));
    // Drawn after the six integers, so the pinned float also depends on how much state those calls
    // used up.
    const float value = Random::Value();
    EXPECT_EQ(ints, (std::vector<int>{53, 58, 47, 94, 29, 11}));
    EXPECT_FLOAT_EQ(value, 0.336049825f);
}

struct IntRangeCase {
    int min;
    int max;
};

class RandomIntRangeTest : public ::testing::TestWithParam<IntRangeCase> {};

// With 2000 draws over at most six values, missing either end by chance is practically impossible.
// In the 5 to 6 row both ends are the same value, 5.
TEST_P(RandomIntRangeTest, CoversMinAndStopsBelowMax) {
    Random::InitState(7);
    const auto [min, max] = GetParam();
    bool sawMin = false;
    bool sawTop = false;
    for (int i = 0; i < 2000; ++i) {
        const int value = Random::Range(min, max);
        ASSERT_GE(value, min);
        ASSERT_LT(value, max);
        sawMin = sawMin || value == min;
        sawTop = sawTop || value == max - 1;
    }
    EXPECT_TRUE(sawMin);
    EXPECT_TRUE(sawTop);
}

INSTANTIATE_TEST_SUITE_P(Ranges, RandomIntRangeTest,
                         ::testing::Values(IntRangeCase{0, 2}, IntRangeCase{0, 6}, IntRangeCase{-3, 3},
                                           IntRangeCase{5, 6}, IntRangeCase{-10, -7}),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, and the text built here can hold spaces and minus signs.
                             return TestRows::RowName(std::to_string(info.param.min) + " to " + std::to_string(info.param.max));
                         });

TEST(RandomTest, EmptyOrInvertedIntRangeGivesMin) {
    Random::InitState(1);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(Random::Range(4, 4), 4);
        EXPECT_EQ(Random::Range(9, 2), 9);
    }
}

// The width of this range is 4294967295, which does not fit in an int, so a signed subtraction of
// the ends would overflow.
TEST(RandomTest, WidestIntRangeStaysInRange) {
    Random::InitState(3);
    bool sawNegative = false;
    bool sawPositive = false;
    for (int i = 0; i < 200; ++i) {
        const int value = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(value, INT_MAX);
        sawNegative = sawNegative || value < 0;
        sawPositive = sawPositive || value > 0;
    }
    EXPECT_TRUE(sawNegative && sawPositive);
}

TEST(RandomTest, FloatsStayWithinBothEnds) {
    Random::InitState(11);
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int i = 0; i < 5000; ++i) {
        const float value = Random::Value();
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);

        const float ranged = Random::Range(-2.5f, 7.0f);
        ASSERT_GE(ranged, -2.5f);
        ASSERT_LE(ranged, 7.0f);
        // Swapped float ends still give a value between them, unlike swapped integer ends, which
        // give the first argument.
        const float inverted = Random::Range(3.0f, 1.0f);
        ASSERT_GE(inverted, 1.0f);
        ASSERT_LE(inverted, 3.0f);
    }
    EXPECT_LT(lowest, 0.01f);
    EXPECT_GT(highest, 0.99f);
    EXPECT_EQ(Random::Range(2.0f, 2.0f), 2.0f);
}

} // namespace
