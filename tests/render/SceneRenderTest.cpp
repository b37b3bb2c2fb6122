/*
 * Draws small 3D scenes through the whole renderer and judges them by the pixels read back and by
 * the counts in the last frame's stats. Most tests share a scene of one box on a ground slab:
 * Render draws a frame and reads it, then PixelOf projects a world point through the camera to
 * find the pixel to test. Colours are mostly compared as ratios or with margins, because lighting
 * changes them. The remaining tests build their own world to check batching, changed meshes and a
 * missing camera.
 */
#include "RenderTestSupport.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshBuilder.h"

#include <SDL2/SDL_image.h>
#include <epoxy/gl.h>
#include <filesystem>

using namespace Engine;
using namespace RenderTest;

namespace {

const glm::vec4 kRed{0.9f, 0.1f, 0.1f, 1.0f};
const glm::vec4 kGrey{0.6f, 0.6f, 0.6f, 1.0f};
const glm::vec4 kSky{0.2f, 0.4f, 0.8f, 1.0f};
// Light travels right, down and away from the camera: the box's -z and top faces are
// lit, its +x face is in its own shadow, and it casts a shadow towards +x, +z.
const glm::vec3 kLightDirection{1.0f, -2.0f, 1.5f};

// A red unit box standing on a grey ground, seen from the front right and above.
class BoxSceneTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // A skip in the base SetUp only returns from that function, so this one has to stop by
        // itself before it uses the renderer.
        if (IsSkipped()) return;
        camera = AddCamera({4.0f, 6.0f, -8.0f}, {0.0f, 0.5f, 0.0f});
        camera->clearColor = kSky;
        AddLight(kLightDirection);
        // The slab is 0.2 thick and centred at y = -0.1, so its top lies at y = 0, just where the
        // unit box centred at y = 0.5 ends.
        AddRenderer("Ground", Mesh::CreateBox({10.0f, 0.2f, 10.0f}, kGrey), {0.0f, -0.1f, 0.0f});
        box = AddRenderer("Box", Mesh::CreateBox(glm::vec3(1.0f), kRed), {0.0f, 0.5f, 0.0f});
    }

    Image Render() {
        Renderer::RenderFrame();
        return Renderer::ReadPixels();
    }
    glm::u8vec4 PixelOf(const Image& image, const glm::vec3& world) const {
        return image.PixelAtScreenPoint(glm::vec2(camera->WorldToScreenPoint(world)));
    }

    Camera* camera = nullptr;
    MeshRenderer* box = nullptr;
};

TEST_F(BoxSceneTest, BoxShowsItsColourAndTheSkyShowsTheClearColour) {
    const Image image = Render();
    ASSERT_EQ(image.widthPixels, kWidthPixels);
    ASSERT_EQ(image.heightPixels, kHeightPixels);

    const glm::u8vec4 boxPixel = PixelOf(image, box->transform()->position());
    EXPECT_GT(boxPixel.r, 2 * boxPixel.g);
    EXPECT_GT(boxPixel.r, 2 * boxPixel.b);
    EXPECT_GT(boxPixel.r, 60);

    // Top-left corner looks over the ground into the sky.
    const glm::u8vec4 corner = image.PixelAt(0, 0);
    // The clear colour is not lit, so it can be checked almost exactly: 0.2, 0.4 and 0.8 become
    // 51, 102 and 204.
    EXPECT_NEAR(corner.r, 0.2f * 255.0f, 2.0f);
    EXPECT_NEAR(corner.g, 0.4f * 255.0f, 2.0f);
    EXPECT_NEAR(corner.b, 0.8f * 255.0f, 2.0f);
    EXPECT_EQ(corner.a, 255);
}

TEST_F(BoxSceneTest, FaceAwayFromTheLightIsDarkerThanTheLitFace) {
    const Image image = Render();
    const glm::u8vec4 litFront = PixelOf(image, {0.0f, 0.5f, -0.5f});
    const glm::u8vec4 shadedSide = PixelOf(image, {0.5f, 0.5f, 0.0f});
    EXPECT_GT(Luminance(litFront), Luminance(shadedSide) + 15.0f);
    // The dark side is still the red box, not the ground behind it.
    EXPECT_GT(shadedSide.r, 2 * shadedSide.g);
}

TEST_F(BoxSceneTest, BoxCastsAShadowOnTheGroundThatGoesWithIt) {
    // Followed back against the light to the height of the box's top, y = 1, this ground point
    // moves by (-0.5, 1, -0.75) to (0.3, 1, 0.25). That is inside the top face, which spans -0.5
    // to 0.5, so the box blocks the light. The point below goes to (-2, 1, -2.25) and misses the
    // box.
    const glm::vec3 inShadow{0.8f, 0.0f, 1.0f};
    const glm::vec3 inLight{-1.5f, 0.0f, -1.5f};
    const Image image = Render();
    const float shadowed = Luminance(PixelOf(image, inShadow));
    const float open = Luminance(PixelOf(image, inLight));
    EXPECT_LT(shadowed, open - 20.0f);

    box->SetCastsShadows(false);
    const Image withoutShadow = Render();
    // Compared with the lit point of the first frame: both lie on the same flat top, so without
    // the shadow they should be nearly equally bright.
    EXPECT_NEAR(Luminance(PixelOf(withoutShadow, inShadow)), open, 6.0f);
}

TEST_F(BoxSceneTest, TintColoursEachInstanceOfASharedMesh) {
    auto* second = AddRenderer("Second", box->mesh(), {-2.0f, 0.5f, 0.0f});
    second->SetTint({0.0f, 1.0f, 1.0f, 1.0f}); // removes the red
    const Image image = Render();
    EXPECT_EQ(Renderer::lastFrameStats().drawCalls, 2); // ground, boxes
    const glm::u8vec4 tinted = PixelOf(image, second->transform()->position() + glm::vec3(0.0f, 0.0f, -0.5f));
    const glm::u8vec4 plain = PixelOf(image, box->transform()->position() + glm::vec3(0.0f, 0.0f, -0.5f));
    EXPECT_LT(tinted.r, 10);
    EXPECT_GT(plain.r, 60);
}

TEST_F(BoxSceneTest, HiddenObjectsAreNotDrawn) {
    box->gameObject()->SetActive(false);
    const Image image = Render();
    // The middle of the box's footprint, which the box would hide from this camera if it were
    // drawn. Grey has equal red and green, while the box's red is far above its green.
    const glm::u8vec4 where = PixelOf(image, {0.0f, 0.0f, 0.0f});
    EXPECT_NEAR(where.r, where.g, 3); // grey ground, no red box
    EXPECT_EQ(Renderer::lastFrameStats().instances, 1);
}

TEST_F(BoxSceneTest, ScreenshotIsAPngOfTheFrame) {
    const Image image = Render();
    const auto path = std::filesystem::path(::testing::TempDir()) / "hexvale_box_scene.png";
    ASSERT_TRUE(Renderer::SaveScreenshot(path));
    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    // Converting made a separate surface, so the loaded one can go before the check, which may
    // leave the test early.
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, image.widthPixels);
    EXPECT_EQ(rgba->h, image.heightPixels);
    const glm::ivec2 boxPoint = glm::ivec2(camera->WorldToScreenPoint(box->transform()->position()));
    // Screen points count y up from the bottom but image rows count down from the top, so in a
    // frame 288 high y = 0 is row 287.
    const int row = image.heightPixels - 1 - boxPoint.y;
    // Rows are stepped by pitch, not by width times 4, because SDL may pad them.
    const auto* bytes = static_cast<const uint8_t*>(rgba->pixels) + row * rgba->pitch + boxPoint.x * 4;
    EXPECT_EQ(glm::u8vec4(bytes[0], bytes[1], bytes[2], bytes[3]), image.PixelAt(boxPoint.x, row));
    SDL_FreeSurface(rgba);
    std::filesystem::remove(path);
}

TEST_F(BoxSceneTest, ScreenshotToAnUnwritablePathIsReported) {
    // A frame has to exist first, or saving would fail for lack of one and not because of the
    // path.
    Render();
    ScopedLogCapture log;
    EXPECT_FALSE(Renderer::SaveScreenshot("/nonexistent-dir/shot.png"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "/nonexistent-dir/shot.png"));
}

TEST_F(BoxSceneTest, OverlayPassesDrawOverTheSceneUntilRemoved) {
    std::vector<glm::ivec2> sizes;
    // The pass holds a reference to the local sizes, so it must be removed before this test ends,
    // as the renderer lives on.
    const int passId = Renderer::AddOverlayPass([&](int width, int height) {
        sizes.emplace_back(width, height);
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 8, 8); // bottom-left corner
        glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        // Left enabled, the scissor would also limit later clears to these 8 x 8 pixels.
        glDisable(GL_SCISSOR_TEST);
    });
    const Image drawn = Render();
    EXPECT_EQ(drawn.PixelAtScreenPoint({2.0f, 2.0f}), glm::u8vec4(0, 255, 0, 255));
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0], glm::ivec2(kWidthPixels, kHeightPixels));

    Renderer::RemoveOverlayPass(passId);
    const Image after = Render();
    EXPECT_NE(after.PixelAtScreenPoint({2.0f, 2.0f}), glm::u8vec4(0, 255, 0, 255));
    // Still one entry, so the removed pass was not called for the second frame.
    EXPECT_EQ(sizes.size(), 1u);
}

TEST_F(RenderFixture, PrismsSharingAMeshInACellTakeOneDrawCall) {
    AddCamera({0.0f, 30.0f, -30.0f}, glm::vec3(0.0f));
    AddLight(kLightDirection);
    auto prism = Mesh::CreateHexPrism(0.5f, 0.3f, kGrey);
    // Twenty columns by ten rows, with x from -3 to 2.7 and z from -3 to 2.4.
    for (int i = 0; i < 200; ++i) // all within the cell around the origin
        AddRenderer("Tile", prism,
                    {0.3f * static_cast<float>(i % 20) - 3.0f, 0.0f, 0.6f * static_cast<float>(i / 20) - 3.0f});
    Renderer::RenderFrame();
    const RenderStats& stats = Renderer::lastFrameStats();
    EXPECT_EQ(stats.drawCalls, 1);
    EXPECT_EQ(stats.shadowDrawCalls, 1);
    EXPECT_EQ(stats.instances, 200);
    EXPECT_EQ(stats.triangles, 200 * static_cast<int64_t>(prism->triangleCount()));

    // A different mesh cannot join the prisms' instanced draw, so the count rises by one.
    AddRenderer("Other", Mesh::CreateBox(glm::vec3(1.0f), kRed), glm::vec3(0.0f, 2.0f, 0.0f));
    Renderer::RenderFrame();
    EXPECT_EQ(Renderer::lastFrameStats().drawCalls, 2);
}

TEST_F(RenderFixture, MeshChangesAreUploadedAgain) {
    Camera* camera = AddCamera({0.0f, 0.0f, -5.0f}, glm::vec3(0.0f));
    auto mesh = Mesh::CreateBox(glm::vec3(1.0f), kRed);
    AddRenderer("Changing", mesh, glm::vec3(0.0f));
    Renderer::RenderFrame();
    const glm::vec2 center(camera->WorldToScreenPoint(glm::vec3(0.0f)));
    EXPECT_GT(Renderer::ReadPixels().PixelAtScreenPoint(center).r, 100);

    MeshBuilder blue;
    blue.AddBox(glm::vec3(0.0f), glm::vec3(1.0f), {0.1f, 0.1f, 0.9f, 1.0f});
    // The renderer component and mesh object stay the same and only the data changes, so the new
    // colour shows only if the renderer notices that.
    ASSERT_TRUE(mesh->SetData(blue.data()));
    Renderer::RenderFrame();
    const glm::u8vec4 after = Renderer::ReadPixels().PixelAtScreenPoint(center);
    EXPECT_GT(after.b, 100);
    EXPECT_LT(after.r, 60);
}

TEST_F(RenderFixture, WithoutACameraTheFrameIsClearedToBlack) {
    // With an object in the world, zero draw calls must come from the missing camera and not from
    // an empty scene.
    AddRenderer("Box", Mesh::CreateBox(glm::vec3(1.0f), kRed), glm::vec3(0.0f));
    Renderer::RenderFrame();
    EXPECT_EQ(Renderer::lastFrameStats().drawCalls, 0);
    EXPECT_EQ(Renderer::ReadPixels().PixelAt(kWidthPixels / 2, kHeightPixels / 2), glm::u8vec4(0, 0, 0, 255));
}

} // namespace
