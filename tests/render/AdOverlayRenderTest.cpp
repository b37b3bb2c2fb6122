/*
 * Shows a rewarded video of the local ad network over an otherwise white screen and reads pixels
 * back to see what covers it. The fixture sets up assets, types, the UI system and a camera, in
 * that order, on top of the render fixture. The test then loads and shows the video, runs one
 * frame of the loop, renders, and samples the close button, the backdrop and the ad body. The
 * three brightness ranges do not overlap, so no part can pass for another.
 */
#include "RenderTestSupport.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/automation/EngineTypes.h"
#include "engine/run/FrameLoop.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "sdk/SdkTypes.h"
#include "sdk/ads/LocalAdNetwork.h"

using namespace Engine;
using namespace RenderTest;

namespace {

// What a player sees of the local network's rewarded video: the whole screen dark but for
// the "ad", its countdown and the close button.
class AdOverlayRenderTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // A skip in the base SetUp ends only that function, so it has to be asked for here before
        // going on.
        if (IsSkipped()) return;
        AssetDatabase::Reset();
        AssetDatabase::SetRoot({});
        RegisterEngineTypes();
        Sdk::RegisterSdkTypes();
        UiSystem::Install(nullptr);
        // White behind everything: a dark pixel in the test can then come only from something
        // drawn over it.
        AddCamera({0.0f, 0.0f, -10.0f}, glm::vec3(0.0f))->clearColor = {1.0f, 1.0f, 1.0f, 1.0f};
    }
    void TearDown() override {
        // The network goes first, while the UI system and the assets behind its overlay are still
        // there. After a skipped SetUp it is null and reset() does nothing.
        network.reset();
        UiSystem::Uninstall();
        AssetDatabase::Reset();
        RenderFixture::TearDown();
    }
    // A point of the rectangle at path, as fractions of its width and height from its bottom left.
    static glm::vec2 PointOf(const char* path, glm::vec2 fraction) {
        // Corner 0 is the bottom left and corner 2 the top right. With corners (10, 20) and (110,
        // 60), the fraction (0.1, 0.5) gives (20, 40). The object at path must exist and have a
        // RectTransform.
        const auto corners = GameObject::Find(path)->GetComponent<RectTransform>()->GetWorldCorners();
        return glm::vec2(corners[0]) + (glm::vec2(corners[2]) - glm::vec2(corners[0])) * fraction;
    }

    std::unique_ptr<Sdk::Ads::LocalAdNetwork> network;
};

TEST_F(AdOverlayRenderTest, AShownVideoCoversTheScreenAndDrawsItsCloseButton) {
    Sdk::Ads::LocalAdNetworkConfig config;
    // Without a delay the video is ready straight after the load call, with no frame run in
    // between.
    config.loadDelaySeconds = 0.0f;
    config.videoOverlay = AssetDatabase::LoadPrefab("prefabs/sdk/AdVideoOverlay");
    network = std::make_unique<Sdk::Ads::LocalAdNetwork>(config);
    network->Init("app", "key");
    network->LoadRewardedVideo("rv", {});
    ASSERT_TRUE(network->IsRewardedVideoReady("rv"));
    network->ShowRewardedVideo("rv");
    FrameLoop::RunFrame(Time::fixedDeltaTime);

    Renderer::RenderFrame();
    const Image frame = Renderer::ReadPixels();
    EXPECT_GT(Luminance(frame.PixelAtScreenPoint(PointOf("AdVideoOverlay/CloseBtn", {0.12f, 0.5f}))), 200.0f) << "the close button";
    EXPECT_LT(Luminance(frame.PixelAtScreenPoint({4.0f, 4.0f})), 40.0f) << "the backdrop over the game";
    const float adLuminance = Luminance(frame.PixelAtScreenPoint(PointOf("AdVideoOverlay/AdBody", {0.1f, 0.7f})));
    EXPECT_GT(adLuminance, 60.0f) << "the ad itself, blue";
    EXPECT_LT(adLuminance, 200.0f) << "the ad itself, blue";
}

} // namespace
