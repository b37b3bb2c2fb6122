#pragma once
#include "engine/tween/TweenRunner.h"
#include "tests/engine/core/CoreTestSupport.h"

#include <glm/vec3.hpp>

namespace EngineTest {

// A fresh world and no tweens left over from another test.
class TweenTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Engine::TweenRunner::KillAll();
    }
    void TearDown() override {
        Engine::TweenRunner::KillAll();
        WorldTest::TearDown();
    }

    // Steps the runner steps times by seconds of both scaled and unscaled time.
    static void Advance(float seconds, int steps = 1) {
        for (int i = 0; i < steps; ++i)
            Engine::TweenRunner::Step(seconds, seconds);
    }
};

inline void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

} // namespace EngineTest
