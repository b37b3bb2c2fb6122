#include "engine/automation/EngineReset.h"

#include "engine/core/Clock.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

TEST(EngineResetTest, TheLocalClockGoesBackToTheSystemsAndChanceIsNoLongerSeeded) {
    Random::InitState(7);
    const float firstOfSeven = Random::Value();
    Random::InitState(7);
    Clock::SetNow(*LocalDateTime::Parse("2001-02-03"));

    ResetEngineState();
    EXPECT_GT(Clock::Now().year, 2020) << "a reset run no longer starts on the day set before";
    // Seeded from the time again: the seeded sequence does not carry over (one draw in 2^24
    // could match by chance).
    EXPECT_NE(Random::Value(), firstOfSeven);
}

} // namespace
