/*
 * Checks how CameraBrain moves the main camera to the pose of the live VirtualCamera. The fixture
 * makes a camera with a brain and a target to follow; the tests add virtual cameras, change them
 * or the target, and call StepFrame before looking at the result. The brain acts during that step,
 * so a change shows on the camera only after it. Covered are following with an offset, damping, a
 * virtual camera without a target, and the choice among several by priority.
 */
#include "RenderTestSupport.h"

#include "engine/core/Transform.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/VirtualCamera.h"
#include "tests/engine/core/CoreTestSupport.h"

using namespace Engine;
using namespace RenderTest;

namespace {

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraBrainTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        GameObject* cameraObject = GameObject::Create("Main Camera");
        cameraObject->AddComponent<Camera>();
        brain = cameraObject->AddComponent<CameraBrain>();
        target = GameObject::Create("Target")->transform();
    }
    VirtualCamera* AddVirtualCamera(const char* name, int priority) {
        auto* vcam = GameObject::Create(name)->AddComponent<VirtualCamera>();
        // Set after the component is already attached, so the brain has to read the priority when
        // a frame runs, not when the virtual camera appears.
        vcam->priority = priority;
        return vcam;
    }
    Transform* cameraTransform() const { return brain->transform(); }

    CameraBrain* brain = nullptr;
    Transform* target = nullptr;
};

TEST_F(CameraBrainTest, FollowPlacesTheCameraAtTargetPlusOffsetWithTheVirtualCamerasRotation) {
    VirtualCamera* vcam = AddVirtualCamera("Follow", 10);
    vcam->follow = target;
    vcam->followOffset = {0.0f, 5.0f, -5.0f};
    vcam->transform()->SetEulerAngles({45.0f, 0.0f, 0.0f});
    target->SetPosition({1.0f, 2.0f, 3.0f});
    EngineTest::StepFrame();
    // Target plus offset: (1, 2, 3) + (0, 5, -5). The offset is added along the world's axes and
    // is not tilted by the virtual camera's 45 degree pitch.
    ExpectNear(cameraTransform()->position(), {1.0f, 7.0f, -2.0f});
    ExpectNear(cameraTransform()->forward(), vcam->transform()->forward());
    EXPECT_EQ(brain->activeVirtualCamera(), vcam);
}

TEST_F(CameraBrainTest, DampingClosesTheGapOverTheDampingTime) {
    VirtualCamera* vcam = AddVirtualCamera("Follow", 10);
    vcam->follow = target;
    vcam->dampingSeconds = 1.0f;
    EngineTest::StepFrame(0.02); // the first step snaps
    ExpectNear(cameraTransform()->position(), glm::vec3(0.0f));

    target->SetPosition({10.0f, 0.0f, 0.0f});
    EngineTest::StepFrame(0.02);
    // One percent left after a second means a factor of 0.01^0.02, about 0.91, for each step of
    // 0.02 s. The first step therefore covers about 0.9 of the 10 units: neither a snap nor
    // standing still.
    const float afterOneStep = cameraTransform()->position().x;
    EXPECT_GT(afterOneStep, 0.5f);
    EXPECT_LT(afterOneStep, 2.0f);
    // Starts at 1 because one step is already done: 50 steps of 0.02 s make up the damping time of
    // one second.
    for (int frame = 1; frame < 50; ++frame)
        EngineTest::StepFrame(0.02);
    EXPECT_NEAR(cameraTransform()->position().x, 9.9f, 0.02f); // 1% left after one damping time
}

TEST_F(CameraBrainTest, FollowWinsOverMovingTheVirtualCameraByHand) {
    VirtualCamera* vcam = AddVirtualCamera("Follow", 10);
    vcam->follow = target;
    vcam->followOffset = {0.0f, 3.0f, 0.0f};
    EngineTest::StepFrame();
    vcam->transform()->Translate({4.0f, 0.0f, 0.0f}); // a pan
    EngineTest::StepFrame();
    // The pan of 4 along x is gone, as the followed position is worked out afresh from target and
    // offset.
    ExpectNear(cameraTransform()->position(), {0.0f, 3.0f, 0.0f});
}

TEST_F(CameraBrainTest, WithoutATargetTheVirtualCamerasOwnPoseIsUsed) {
    VirtualCamera* vcam = AddVirtualCamera("Pan", 10);
    vcam->transform()->SetPosition({0.0f, 8.0f, -6.0f});
    EngineTest::StepFrame();
    // Moved before it is turned, while its own axes still match the world's, so the expected
    // position is plainly (0, 8, -6) + (2, 0, 1).
    vcam->transform()->Translate({2.0f, 0.0f, 1.0f});
    vcam->transform()->SetEulerAngles({50.0f, 10.0f, 0.0f});
    EngineTest::StepFrame();
    ExpectNear(cameraTransform()->position(), {2.0f, 8.0f, -5.0f});
    ExpectNear(cameraTransform()->forward(), vcam->transform()->forward());
}

TEST_F(CameraBrainTest, HighestPriorityActiveVirtualCameraIsLive) {
    VirtualCamera* low = AddVirtualCamera("Low", 5);
    VirtualCamera* high = AddVirtualCamera("High", 20);
    low->transform()->SetPosition({1.0f, 0.0f, 0.0f});
    high->transform()->SetPosition({2.0f, 0.0f, 0.0f});
    EngineTest::StepFrame();
    EXPECT_EQ(brain->activeVirtualCamera(), high);
    ExpectNear(cameraTransform()->position(), {2.0f, 0.0f, 0.0f});

    // An inactive object drops out of the choice although its priority of 20 is still the highest.
    // It stays inactive to the end of the test, so it cannot take over later either.
    high->gameObject()->SetActive(false);
    EngineTest::StepFrame();
    EXPECT_EQ(brain->activeVirtualCamera(), low);
    ExpectNear(cameraTransform()->position(), {1.0f, 0.0f, 0.0f});

    VirtualCamera* tie = AddVirtualCamera("Tie", 5); // same priority, enabled last
    EngineTest::StepFrame();
    EXPECT_EQ(brain->activeVirtualCamera(), tie);

    Object::DestroyImmediate(low->gameObject());
    Object::DestroyImmediate(tie->gameObject());
    // Taken after both are destroyed but before the next step, so it is the pose the last live
    // virtual camera left behind. From here on low and tie must not be used.
    const glm::vec3 before = cameraTransform()->position();
    EngineTest::StepFrame();
    EXPECT_EQ(brain->activeVirtualCamera(), nullptr);
    ExpectNear(cameraTransform()->position(), before); // nothing live: the camera stays
}

} // namespace
