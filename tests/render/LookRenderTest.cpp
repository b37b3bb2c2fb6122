/*
 * Draws game tiles offscreen and judges the frame by the colours of its pixels and by its draw
 * call count. The fixture places a camera close above the origin under the game's sky and light; a
 * test adds tiles, renders once, projects world points to the screen and classifies the pixels it
 * finds there. Sampling uses the camera's current pose, so the camera must not move between
 * rendering and sampling.
 */
#include "RenderTestSupport.h"

#include "engine/core/Transform.h"
#include "src/Scripts/Look/AttachLook.h"
#include "src/Scripts/Look/HexGeometry.h"
#include "src/Scripts/Look/LookLighting.h"

#include <array>
#include <glm/glm.hpp>

using namespace Engine;
using namespace RenderTest;
using S = SideType;

namespace {

// The margins leave room for light and shading to shift the colour. (60, 110, 150) passes, while
// (120, 150, 155) fails because blue leads red by only 35. The sums are made as int, so adding 40
// to a bright channel does not wrap.
bool LooksLikeWater(const glm::u8vec4& pixel) {
    return pixel.b > pixel.r + 40 && pixel.b > pixel.g + 10;
}
// The ratio holds for lit and shaded slopes alike, and the floor of 60 keeps out near-black
// pixels, where a ratio means little: (70, 30, 30) passes, (10, 2, 2) does not.
bool LooksLikeRoof(const glm::u8vec4& pixel) {
    return pixel.r > 60 && pixel.r > 2 * pixel.g;
}
// Accepts a bright, near-white pixel. No pixel can count as both roof and wall: a roof's green is
// at most 127, and a wall needs more than 185.
bool LooksLikeWall(const glm::u8vec4& pixel) {
    return pixel.r > 200 && pixel.g > 185 && pixel.b > 150;
}

// One tile at the origin, lit as in the game, seen from close above.
class LookRenderTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // A skip in the base SetUp returns only from that function, so this one must stop by
        // itself before it builds a scene that cannot be drawn.
        if (IsSkipped()) return;
        camera = AddCamera({0.0f, 2.2f, -0.9f}, {0.0f, 0.0f, 0.0f});
        Look::ApplyGameSky(*camera);
        Look::ApplyGameLight(*AddLight(Look::kSunDirection));
    }

    GameObject* AddTile(const std::array<SideType, 6>& sides, TileType type, const glm::vec3& position) {
        GameObject* tile = GameObject::Create("Tile");
        tile->transform()->SetPosition(position);
        AttachTileLook(tile, sides, type);
        return tile;
    }

    Image Render() {
        Renderer::RenderFrame();
        return Renderer::ReadPixels();
    }
    glm::u8vec4 PixelOf(const Image& image, const glm::vec3& world) const {
        return image.PixelAtScreenPoint(glm::vec2(camera->WorldToScreenPoint(world)));
    }
    // A point of a side's wedge on the drawn tile at the origin.
    static glm::vec3 WedgeWorld(int side, float along, float across, float y) {
        glm::vec3 point = Look::WedgePoint(side, along, across, y) * Look::kTileDrawScale;
        // The draw scale is meant for the position in the plane. Putting y back after the
        // multiplication lets callers pass the final world height, such as kWaterSurfaceY.
        point.y = y;
        return point;
    }

    struct WedgeCount {
        int pixels = 0;
        int matching = 0;
        // A wedge that covers no pixels gives 0 rather than a division by zero.
        double Fraction() const { return pixels ? static_cast<double>(matching) / pixels : 0.0; }
    };
    // Pixels inside the screen image of a side's wedge that pass a test.
    template <class Test> WedgeCount CountInWedge(const Image& image, int side, Test&& test) const {
        // The wedge is taken as a flat triangle at ground height, from the tile's centre to the
        // two corners of the side, with each point projected to the screen.
        const glm::vec2 a(camera->WorldToScreenPoint({0.0f, Look::kGroundY, 0.0f}));
        const glm::vec2 b(camera->WorldToScreenPoint(Look::CornerDirection(side) * Look::kCornerRadius *
                                                         Look::kTileDrawScale +
                                                     glm::vec3(0.0f, Look::kGroundY, 0.0f)));
        const glm::vec2 c(camera->WorldToScreenPoint(Look::CornerDirection(side + 1) * Look::kCornerRadius *
                                                         Look::kTileDrawScale +
                                                     glm::vec3(0.0f, Look::kGroundY, 0.0f)));
        // Gives twice the signed area of the triangle u, v, p: its sign tells on which side of the
        // line from u to v the point lies, and 0 means on the line. For u (0, 0), v (2, 0) and p
        // (1, 1) it is 2 * 1 - 0 * 1 = 2.
        auto edge = [](glm::vec2 u, glm::vec2 v, glm::vec2 p) {
            return (v.x - u.x) * (p.y - u.y) - (v.y - u.y) * (p.x - u.x);
        };
        WedgeCount count;
        for (int y = 0; y < image.heightPixels; ++y)
            for (int x = 0; x < image.widthPixels; ++x) {
                // Tests the centre of the pixel, so pixel 0 is judged at 0.5.
                const glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                const float e0 = edge(a, b, p), e1 = edge(b, c, p), e2 = edge(c, a, p);
                // Inside means that the three signs agree. Both signs are accepted, so the result
                // does not depend on which way round the corners land on the screen.
                if (!((e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0))) continue;
                ++count.pixels;
                count.matching += test(image.PixelAtScreenPoint(p)) ? 1 : 0;
            }
        return count;
    }

    Camera* camera = nullptr;
};

TEST_F(LookRenderTest, RiverTileShowsWaterAtTheCentreAndAlongItsChannel) {
    AddTile({S::River, S::Land, S::Land, S::River, S::Tree, S::Tree}, TileType::Hex_River, glm::vec3(0.0f));
    const Image image = Render();
    EXPECT_TRUE(LooksLikeWater(PixelOf(image, {0.0f, Look::kWaterSurfaceY, 0.0f})));
    // Sides 0 and 3 are the two River entries above. An across value of 0 keeps the samples on the
    // middle line of the channel.
    for (int side : {0, 3})
        for (float along : {0.12f, 0.24f, 0.36f, 0.46f}) {
            const glm::u8vec4 pixel = PixelOf(image, WedgeWorld(side, along, 0.0f, Look::kWaterSurfaceY));
            EXPECT_TRUE(LooksLikeWater(pixel)) << "side " << side << " at " << along << ": " << int(pixel.r)
                                               << "," << int(pixel.g) << "," << int(pixel.b);
        }
    // The open meadow beside it (clear of its stones and bush) is green, not water.
    const glm::u8vec4 meadow = PixelOf(image, WedgeWorld(1, 0.36f, 0.13f, Look::kGroundY));
    EXPECT_FALSE(LooksLikeWater(meadow));
    EXPECT_GT(meadow.g, meadow.b + 40) << int(meadow.r) << "," << int(meadow.g) << "," << int(meadow.b);
}

TEST_F(LookRenderTest, HouseSideShowsRoofsAndWallsInItsWedgeOnly) {
    AddTile({S::House, S::Land, S::Land, S::Land, S::Land, S::Land}, TileType::Hex_Base, glm::vec3(0.0f));
    const Image image = Render();
    const WedgeCount roofs = CountInWedge(image, 0, LooksLikeRoof);
    const WedgeCount walls = CountInWedge(image, 0, LooksLikeWall);
    // Guards the fractions below against a tiny sample: at 300 pixels, the roof limit of 0.08
    // already stands for 24 pixels.
    ASSERT_GT(roofs.pixels, 300) << "the wedge covers a good part of the frame";
    EXPECT_GT(roofs.Fraction(), 0.08) << roofs.matching << " of " << roofs.pixels;
    EXPECT_GT(walls.Fraction(), 0.04) << walls.matching << " of " << walls.pixels;
    // The limit is not zero because the wedges are measured at ground height, and a roof standing
    // above the ground can cover a few pixels of a neighbour in this slanted view.
    for (int side = 1; side < Look::kSideCount; ++side)
        EXPECT_LT(CountInWedge(image, side, LooksLikeRoof).Fraction(), 0.01) << "side " << side;
}

TEST_F(LookRenderTest, AllTilesOfOneDesignGoOutInOneDrawCall) {
    const std::array<SideType, 6> village{S::House, S::Tree, S::Land, S::Land, S::Farm, S::House};
    const std::array<SideType, 6> river{S::River, S::Land, S::Land, S::River, S::Tree, S::Tree};
    // Ten village tiles fill two rows of five, as i / 5 is a whole-number division, and six river
    // tiles form a third row. Two designs must give 2 draw calls for 10 + 6 = 16 instances.
    for (int i = 0; i < 10; ++i)
        AddTile(village, TileType::Hex_Base,
                {static_cast<float>(i % 5) - 2.0f, 0.0f, static_cast<float>(i / 5)});
    for (int i = 0; i < 6; ++i)
        AddTile(river, TileType::Hex_River, {static_cast<float>(i) - 2.5f, 0.0f, -1.0f});
    Render();
    const RenderStats& stats = Renderer::lastFrameStats();
    EXPECT_EQ(stats.drawCalls, 2);
    EXPECT_EQ(stats.instances, 16);
}

} // namespace
