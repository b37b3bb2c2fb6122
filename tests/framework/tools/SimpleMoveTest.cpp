/*
 * Checks that SimpleMove brings its object to a target in MoveDuration seconds and then hands it
 * to the PoolManager once. Time advances only through RunQuarters, so each test can look at the
 * object just before and just after it is due to arrive.
 */
#include "ToolTestSupport.h"

#include "engine/core/Transform.h"
#include "src/CorvoStudio/Tools/02_SimpleUtils/SimpleMove.h"

using namespace Engine;
using CorvoStudio::Frame::_02_Manager::PoolManager;

namespace {

class SimpleMoveTest : public ToolTest::ToolFixture {
protected:
    void SetUp() override {
        ToolFixture::SetUp();
        GameObject* tile = GameObject::Create("ParadeTile");
        mover = tile->AddComponent<SimpleMove>();
        // One second, so a move takes four of the quarter frames.
        mover->MoveDuration = 1.0f;
    }
    // Frames of 0.25 s, a step a float holds exactly.
    static void RunQuarters(int count) {
        for (int i = 0; i < count; ++i)
            FrameLoop::RunFrame(0.25);
    }
    static size_t TimesPooled() {
        const auto& pools = PoolManager::Instance()->gameObjectPoolDataDic;
        const auto pool = pools.find("ParadeTile");
        // No pool under the object's name means nothing was ever put back, which counts as zero.
        return pool == pools.end() ? 0 : pool->second.poolQueue.size();
    }

    SimpleMove* mover = nullptr;
};

TEST_F(SimpleMoveTest, MovesAtAnEvenPaceAndIsPooledWhenItArrives) {
    mover->Move({4.0f, 0.0f, -8.0f});
    RunQuarters(2);
    EXPECT_EQ(mover->transform()->position(), glm::vec3(2.0f, 0.0f, -4.0f)) << "half way at half time";
    RunQuarters(1);
    EXPECT_TRUE(mover->gameObject()->activeSelf());
    EXPECT_EQ(TimesPooled(), 0u);
    RunQuarters(1);
    EXPECT_FALSE(mover->gameObject()->activeSelf()) << "back in the pool on arrival";
    EXPECT_EQ(TimesPooled(), 1u);
}

TEST_F(SimpleMoveTest, ASecondMoveReplacesTheFirstAndTheObjectIsPooledOnce) {
    mover->Move({4.0f, 0.0f, 0.0f});
    RunQuarters(2);
    // The first move was due at 1.0 s. This one starts at 0.5 s and takes a full second again, so
    // arrival shifts to 1.5 s.
    mover->Move({2.0f, 0.0f, 6.0f});
    RunQuarters(2);
    EXPECT_TRUE(mover->gameObject()->activeSelf()) << "the first move would have arrived now";
    EXPECT_EQ(TimesPooled(), 0u);
    RunQuarters(2);
    EXPECT_EQ(TimesPooled(), 1u);
    RunQuarters(4);
    EXPECT_EQ(TimesPooled(), 1u) << "pooled objects are handed out once each";
}

TEST_F(SimpleMoveTest, AnObjectDestroyedOnTheWayIsNotPooled) {
    mover->Move({4.0f, 0.0f, 0.0f});
    RunQuarters(1);
    Object::Destroy(mover->gameObject());
    // Runs past the time of arrival, when a move still going would have pooled the object.
    RunQuarters(4);
    EXPECT_EQ(TimesPooled(), 0u);
}

} // namespace
