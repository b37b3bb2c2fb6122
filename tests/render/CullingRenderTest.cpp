#include "RenderTestSupport.h"

#include "engine/core/Transform.h"

#include <string>
#include <vector>

using namespace Engine;
using namespace RenderTest;

namespace {

const glm::vec4 kSky{0.2f, 0.4f, 0.8f, 1.0f};
// Tints of neighbouring tiles differ, so a tile left out shows the sky or another colour.
const glm::vec4 kTints[3] = {{1.0f, 0.2f, 0.2f, 1.0f}, {0.2f, 1.0f, 0.2f, 1.0f}, {1.0f, 1.0f, 0.2f, 1.0f}};
// Light reaching faces when no directional light is in the scene.
constexpr float kAmbientOnly = 0.8f;

// A board of flat white tiles spread over many cells, seen slanted from above as the game
// sees its board, lit by ambient light only so every visible top shows its tint.
class CullingTest : public RenderFixture {
protected:
    struct Tile {
        glm::vec3 top;
        glm::vec4 tint;
    };

    void SetUp() override {
        RenderFixture::SetUp();
        if (IsSkipped()) return;
        const auto prism = Mesh::CreateHexPrism(0.5f, 0.3f, glm::vec4(1.0f));
        for (int x = -40; x <= 40; ++x)
            for (int z = -40; z <= 40; ++z) {
                const glm::vec3 where{static_cast<float>(x), 0.0f, static_cast<float>(z)};
                const glm::vec4 tint = kTints[((x % 3) + (z % 3) + 6) % 3];
                AddRenderer("Tile", prism, where)->SetTint(tint);
                tiles.push_back({where + glm::vec3(0.0f, 0.3f, 0.0f), tint});
            }
    }

    // Every tile whose top shows in the frame has its colour there; false, with the first
    // tile that does not, otherwise. Counts the tiles checked.
    ::testing::AssertionResult EveryTileInViewIsDrawn(const Camera& camera, int& checked) {
        Renderer::RenderFrame();
        const Image image = Renderer::ReadPixels();
        checked = 0;
        for (const Tile& tile : tiles) {
            const glm::vec3 screen = camera.WorldToScreenPoint(tile.top);
            if (screen.z <= 0.0f || screen.z > 25.0f || screen.x < 2.0f || screen.y < 2.0f || screen.x > kWidthPixels - 3.0f ||
                screen.y > kHeightPixels - 3.0f)
                continue;
            ++checked;
            const glm::u8vec4 pixel = image.PixelAtScreenPoint(glm::vec2(screen));
            const glm::vec3 expected = glm::vec3(tile.tint) * kAmbientOnly * 255.0f;
            if (glm::any(glm::greaterThan(glm::abs(glm::vec3(pixel) - expected), glm::vec3(12.0f))))
                return ::testing::AssertionFailure()
                       << "the tile at (" << tile.top.x << ", " << tile.top.z << ") shows (" << int(pixel.r) << ", "
                       << int(pixel.g) << ", " << int(pixel.b) << ")";
        }
        return ::testing::AssertionSuccess();
    }

    std::vector<Tile> tiles;
};

TEST_F(CullingTest, DrawsEveryTileInViewAndLeavesTheRestOut) {
    struct ViewCase {
        const char* name;
        glm::vec3 position;
        glm::vec3 target;
    };
    const ViewCase views[] = {
        {"the middle of the board", {0.0f, 12.0f, -10.0f}, {0.0f, 0.0f, 0.0f}},
        {"a corner, across cell edges", {33.0f, 9.0f, 25.0f}, {37.0f, 0.0f, 36.0f}},
        {"low along the board", {-20.0f, 5.0f, -38.0f}, {-14.0f, 0.0f, -10.0f}},
    };
    Camera* camera = AddCamera(views[0].position, views[0].target);
    camera->clearColor = kSky;
    for (const ViewCase& view : views) {
        PlaceLookingAt(camera->gameObject(), view.position, view.target);
        int checked = 0;
        EXPECT_TRUE(EveryTileInViewIsDrawn(*camera, checked)) << view.name;
        EXPECT_GT(checked, 20) << view.name;
        EXPECT_LT(Renderer::lastFrameStats().instances, static_cast<int>(tiles.size()) / 2) << view.name;
    }
}

TEST_F(CullingTest, ATileMovedIntoViewIsDrawnAndOnlyChangedBatchesAreSentAgain) {
    Camera* camera = AddCamera({0.0f, 12.0f, -10.0f}, glm::vec3(0.0f));
    camera->clearColor = kSky;
    Renderer::RenderFrame();
    Renderer::RenderFrame();
    EXPECT_EQ(Renderer::lastFrameStats().instanceUploads, 0);

    // A lone tile far off, brought into the middle of the view over another cell's tiles.
    GameObject* far = AddRenderer("Far", Mesh::CreateBox(glm::vec3(1.0f), glm::vec4(1.0f)), {200.0f, 0.0f, 200.0f})
                          ->gameObject();
    far->GetComponent<MeshRenderer>()->SetTint({0.1f, 0.1f, 1.0f, 1.0f});
    Renderer::RenderFrame();
    const glm::vec3 middle{0.0f, 0.3f, 0.0f}; // the top of the red tile at the origin
    EXPECT_GT(Renderer::ReadPixels().PixelAtScreenPoint(glm::vec2(camera->WorldToScreenPoint(middle))).r, 100);
    far->transform()->SetPosition({0.0f, 0.5f, 0.0f});
    Renderer::RenderFrame();
    const glm::u8vec4 moved = Renderer::ReadPixels().PixelAtScreenPoint(glm::vec2(camera->WorldToScreenPoint(middle)));
    EXPECT_GT(moved.b, 150);
    EXPECT_LT(moved.r, 60);
    EXPECT_LE(Renderer::lastFrameStats().instanceUploads, 2); // the box left one batch for another
    Renderer::RenderFrame();
    EXPECT_EQ(Renderer::lastFrameStats().instanceUploads, 0);
}

// A tall post in a cell out of view throws its shadow into the view: the shadow pass still
// draws it, and the shadow map reaches far enough towards the light to hold it.
TEST_F(RenderFixture, ACasterOutsideTheViewStillShadowsWhatIsInIt) {
    Camera* camera = AddCamera({0.0f, 6.0f, -4.0f}, glm::vec3(0.0f));
    AddLight({0.0f, -1.0f, 1.2f}); // from behind the camera, throwing shadows away from it
    AddRenderer("Ground", Mesh::CreateBox({8.0f, 0.2f, 8.0f}, glm::vec4(0.8f, 0.8f, 0.8f, 1.0f)), {0.0f, -0.1f, 0.0f});
    const glm::vec2 spot(camera->WorldToScreenPoint({0.0f, 0.0f, -1.0f}));
    Renderer::RenderFrame();
    const float open = Luminance(Renderer::ReadPixels().PixelAtScreenPoint(spot));

    AddRenderer("Post", Mesh::CreateBox({0.6f, 17.0f, 0.6f}, glm::vec4(1.0f)), {0.0f, 8.5f, -20.0f});
    Renderer::RenderFrame();
    EXPECT_EQ(Renderer::lastFrameStats().instances, 1) << "the post must stay out of view";
    EXPECT_LT(Luminance(Renderer::ReadPixels().PixelAtScreenPoint(spot)), open - 20.0f);
}

// A layer left out of the camera's mask is neither drawn nor shadows the rest; clearing and
// setting its bit sends no instance again, and an object moved to a shown layer is drawn at once.
TEST_F(RenderFixture, ALayerLeftOutOfTheCullingMaskIsNotDrawnAndCastsNoShadow) {
    constexpr int kHiddenLayer = 10;
    Camera* camera = AddCamera({0.0f, 6.0f, -4.0f}, glm::vec3(0.0f));
    AddLight({0.0f, -1.0f, 1.2f});
    AddRenderer("Ground", Mesh::CreateBox({8.0f, 0.2f, 8.0f}, glm::vec4(0.8f, 0.8f, 0.8f, 1.0f)),
                {0.0f, -0.1f, 0.0f});
    const glm::vec2 shaded(camera->WorldToScreenPoint({0.0f, 0.0f, -1.0f}));
    const glm::vec2 marked(camera->WorldToScreenPoint({2.0f, 0.3f, 0.0f}));
    Renderer::RenderFrame();
    const float open = Luminance(Renderer::ReadPixels().PixelAtScreenPoint(shaded));

    MeshRenderer* post =
        AddRenderer("Post", Mesh::CreateBox({0.6f, 17.0f, 0.6f}, glm::vec4(1.0f)), {0.0f, 8.5f, -20.0f});
    MeshRenderer* marker =
        AddRenderer("Marker", Mesh::CreateBox({0.6f, 0.6f, 0.6f}, glm::vec4(1.0f)), {2.0f, 0.3f, 0.0f});
    marker->SetTint({1.0f, 0.0f, 0.0f, 1.0f});
    post->gameObject()->SetLayer(kHiddenLayer);
    marker->gameObject()->SetLayer(kHiddenLayer);
    Renderer::RenderFrame();
    ASSERT_LT(Luminance(Renderer::ReadPixels().PixelAtScreenPoint(shaded)), open - 20.0f)
        << "the post shadows";
    ASSERT_LT(Renderer::ReadPixels().PixelAtScreenPoint(marked).g, 60) << "the red marker shows";

    camera->cullingMask &= ~(1u << kHiddenLayer);
    Renderer::RenderFrame();
    const Image hidden = Renderer::ReadPixels();
    EXPECT_NEAR(Luminance(hidden.PixelAtScreenPoint(shaded)), open, 3.0f)
        << "a hidden caster throws no shadow";
    EXPECT_GT(hidden.PixelAtScreenPoint(marked).g, 100) << "the hidden marker is not drawn";
    EXPECT_EQ(Renderer::lastFrameStats().instances, 1) << "only the ground";
    EXPECT_EQ(Renderer::lastFrameStats().instanceUploads, 0);

    marker->gameObject()->SetLayer(0);
    Renderer::RenderFrame();
    EXPECT_LT(Renderer::ReadPixels().PixelAtScreenPoint(marked).g, 60) << "moved to a shown layer";

    camera->cullingMask = 0xFFFFFFFFu;
    Renderer::RenderFrame();
    EXPECT_LT(Luminance(Renderer::ReadPixels().PixelAtScreenPoint(shaded)), open - 20.0f) << "shown again";
    EXPECT_EQ(Renderer::lastFrameStats().instanceUploads, 0);
}

} // namespace
