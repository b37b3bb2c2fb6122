/*
 * Tests how the UI draws images, text, sprites and materials by reading pixels at points derived
 * from each graphic's own rectangle. The fixture lays a panel and its label on a scaled canvas; a
 * test changes them or adds graphics, renders one frame and compares colours there. Asking the
 * layout for the points keeps the checks independent of the canvas scale. Glyph shapes are judged
 * by how many pixels they cover, not one by one. The UI system is installed for each test and
 * removed before the world is reset.
 */
#include "RenderTestSupport.h"

#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Material.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSystem.h"

using namespace Engine;
using namespace RenderTest;

namespace {

const glm::vec4 kBackground{0.10f, 0.12f, 0.30f, 1.0f};
const glm::vec4 kPanelRed{0.85f, 0.15f, 0.15f, 1.0f};

// A portrait screen-space canvas laid out at 270 x 480 over the test frame: a red rounded
// panel with a white "开始游戏" label, over a camera that clears to dark blue.
class UiRenderTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // Needed although the base has already skipped, because its skip returns only from its own
        // SetUp.
        if (IsSkipped()) return;
        AddCamera({0.0f, 0.0f, -10.0f}, glm::vec3(0.0f))->clearColor = kBackground;
        UiSystem::Install(nullptr);
        auto* canvasObject = GameObject::Create("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
        auto* scaler = canvasObject->AddComponent<CanvasScaler>();
        scaler->referenceResolution = {270.0f, 480.0f};
        // The frame's two ratios, 160 / 270 = 0.593 and 288 / 480 = 0.6, are nearly equal, so any
        // blend of them makes the panel about 119 x 71 pixels.
        scaler->matchWidthOrHeight = 0.5f;

        panel = AddImage("Panel", canvasObject, {0.0f, 0.0f}, {200.0f, 120.0f});
        panel->color = kPanelRed;
        // Its effect is tested 3 units in from both sides of a corner. The rounding's centre is 30
        // units in from each side, so that point is 27 * 1.414 = 38 units away from it, beyond the
        // radius of 30, and shows the background.
        panel->cornerRadius = 30.0f;
        auto* labelObject = GameObject::Create("Label", panel->transform());
        // The label fills the panel, so its centred text sits in the panel's middle.
        labelObject->AddComponent<RectTransform>()->StretchToParent();
        label = labelObject->AddComponent<Text>();
        label->text = "开始游戏";
        label->fontSize = 40;
        label->horizontalAlignment = HorizontalAlignment::Center;
        label->verticalAlignment = VerticalAlignment::Middle;
    }
    void TearDown() override {
        UiSystem::Uninstall();
        RenderFixture::TearDown();
    }

    static UiImage* AddImage(const char* name, GameObject* parent, glm::vec2 position, glm::vec2 size) {
        auto* object = GameObject::Create(name, parent->transform());
        auto* rect = object->AddComponent<RectTransform>();
        rect->anchoredPosition = position;
        rect->sizeDelta = size;
        return object->AddComponent<UiImage>();
    }
    static Image Render() {
        Renderer::RenderFrame();
        return Renderer::ReadPixels();
    }
    // A point of a graphic's rectangle given as fractions of it (0, 0 bottom-left), in screen pixels.
    static glm::vec2 ScreenPointOf(Graphic* graphic, glm::vec2 fraction) {
        // Corners 0 and 2 are diagonal, so fractions outside 0 to 1 give points beyond the
        // rectangle, as 1.04 does for a spot right of the panel.
        const auto corners = graphic->rectTransform()->GetWorldCorners();
        return glm::vec2(corners[0]) + (glm::vec2(corners[2]) - glm::vec2(corners[0])) * fraction;
    }
    // Allows 3 steps out of 255 per channel and ignores alpha; where tells failures apart.
    static void ExpectColor(const glm::u8vec4& pixel, const glm::vec4& color, const char* where) {
        EXPECT_NEAR(pixel.r, color.r * 255.0f, 3.0f) << where;
        EXPECT_NEAR(pixel.g, color.g * 255.0f, 3.0f) << where;
        EXPECT_NEAR(pixel.b, color.b * 255.0f, 3.0f) << where;
    }

    Canvas* canvas = nullptr;
    UiImage* panel = nullptr;
    Text* label = nullptr;
};

TEST_F(UiRenderTest, PanelLabelAndRoundedCornersShowAsDrawn) {
    const Image image = Render();
    ASSERT_FALSE(image.empty());
    // This point and the next lie close to the panel's edges, away from the centred text.
    ExpectColor(image.PixelAtScreenPoint(ScreenPointOf(panel, {0.06f, 0.5f})), kPanelRed, "inside the panel");
    ExpectColor(image.PixelAtScreenPoint(ScreenPointOf(panel, {0.5f, 0.95f})), kPanelRed, "top edge of the panel");
    ExpectColor(image.PixelAt(2, 2), kBackground, "outside the panel");
    ExpectColor(image.PixelAtScreenPoint(ScreenPointOf(panel, {1.04f, 0.5f})), kBackground, "right of the panel");
    // The corner of the rectangle lies outside its rounding.
    ExpectColor(image.PixelAtScreenPoint(ScreenPointOf(panel, {0.015f, 0.025f})), kBackground, "rounded corner");

    // The label's middle band holds bright (white) glyph pixels on the red.
    const glm::vec2 low = ScreenPointOf(panel, {0.1f, 0.3f});
    const glm::vec2 high = ScreenPointOf(panel, {0.9f, 0.7f});
    int bright = 0;
    int band = 0;
    for (int y = static_cast<int>(low.y); y < static_cast<int>(high.y); ++y)
        for (int x = static_cast<int>(low.x); x < static_cast<int>(high.x); ++x) {
            // The added 0.5 hits the pixel's centre.
            const glm::u8vec4 pixel = image.PixelAtScreenPoint({x + 0.5f, y + 0.5f});
            ++band;
            // All three channels must be high, since red alone is also high on the bare panel.
            if (pixel.r > 220 && pixel.g > 220 && pixel.b > 220) ++bright;
        }
    // More than 1/20 bright proves that glyphs were drawn; fewer than half rules out a solid white
    // block.
    EXPECT_GT(bright, band / 20) << bright << " bright pixels of " << band;
    EXPECT_LT(bright, band / 2) << bright << " bright pixels of " << band;
    // Panel and label: one batch each.
    EXPECT_EQ(UiRenderer::lastDrawCalls(), 2);
}

TEST_F(UiRenderTest, EmptyLabelLeavesThePanelPlain) {
    label->text.clear();
    const Image image = Render();
    const glm::u8vec4 middle = image.PixelAtScreenPoint(ScreenPointOf(panel, {0.5f, 0.5f}));
    ExpectColor(middle, kPanelRed, "panel middle without a label");
    // An empty text adds no batch, which leaves just the panel's.
    EXPECT_EQ(UiRenderer::lastDrawCalls(), 1);
}

TEST_F(UiRenderTest, SpriteShowsUprightAndTintedByColour) {
    // Yellow over cyan: red is high only in the top row and blue only in the bottom one, so a
    // flipped sprite fails all four checks. The samples at 0.9 and 0.1 of the height stay clear of
    // the line between the rows.
    Image pixels;
    pixels.widthPixels = 1;
    pixels.heightPixels = 2;
    pixels.rgba = {255, 255, 0, 255, /* top row */ 0, 255, 255, 255 /* bottom row */};
    Sprite sprite(pixels);
    UiImage* icon = AddImage("Icon", canvas->gameObject(), {0.0f, 150.0f}, {80.0f, 80.0f});
    icon->sprite = Ref<Sprite>(&sprite);
    icon->color = {1.0f, 1.0f, 1.0f, 1.0f};
    const Image image = Render();
    const glm::u8vec4 top = image.PixelAtScreenPoint(ScreenPointOf(icon, {0.5f, 0.9f}));
    const glm::u8vec4 bottom = image.PixelAtScreenPoint(ScreenPointOf(icon, {0.5f, 0.1f}));
    EXPECT_GT(top.r, 200);
    EXPECT_LT(top.b, 60);
    EXPECT_LT(bottom.r, 60);
    EXPECT_GT(bottom.b, 200);
}

TEST_F(UiRenderTest, MaskHoleDarkensAllButTheHole) {
    UiRenderer::Release(); // a fresh start: the mask-hole program is built for this very frame
    UiImage* mask = AddImage("Mask", canvas->gameObject(), {0.0f, 0.0f}, {0.0f, 0.0f});
    // Replaces the zero size given above, so the mask covers the whole canvas.
    mask->rectTransform()->StretchToParent();
    mask->color = {0.0f, 0.0f, 0.0f, 1.0f};
    Material& hole = mask->OwnMaterial();
    hole.shader = UiShaders::kMaskHole;
    const glm::vec2 panelMiddle = ScreenPointOf(panel, {0.5f, 0.5f});
    // The hole is given in the canvas rectangle's own space and units: a 25-pixel radius.
    const glm::vec3 panelInCanvas = canvas->transform()->InverseTransformPoint(glm::vec3(panelMiddle, 0.0f));
    hole.SetVector("_Center", glm::vec4(panelInCanvas.x, panelInCanvas.y, 0.0f, 0.0f));
    // Turns pixels into canvas units by dividing by the scale: at about 0.596 the 25 pixels are
    // some 42 units.
    hole.SetFloat("_Slider", 25.0f / canvas->scaleFactor());
    const Image image = Render();
    ExpectColor(image.PixelAtScreenPoint(ScreenPointOf(panel, {0.04f, 0.5f})), glm::vec4(0.0f), "masked panel edge");
    ExpectColor(image.PixelAt(2, 2), glm::vec4(0.0f), "masked background");
    // Inside the hole the label and panel show through.
    int unmasked = 0;
    // These 21 x 21 = 441 samples all lie in the hole, as the farthest is 14.1 pixels from its
    // centre and the radius is 25. Red is high on both the panel (217) and the white glyphs (255),
    // so either counts as unmasked.
    for (int dy = -10; dy <= 10; ++dy)
        for (int dx = -10; dx <= 10; ++dx)
            if (image.PixelAtScreenPoint(panelMiddle + glm::vec2(dx, dy)).r > 150) ++unmasked;
    EXPECT_GT(unmasked, 300);
}

TEST_F(UiRenderTest, RoundedMaterialDrawsItsBorderInTheFrameThatFirstNeedsIt) {
    UiRenderer::Release(); // a fresh start: the rounded program is built for this very frame
    Material& outlined = panel->OwnMaterial();
    outlined.shader = UiShaders::kRounded;
    outlined.SetFloat("_CornerRadius", 10.0f);
    outlined.SetFloat("_BorderWidth", 12.0f);
    outlined.SetVector("_BorderColor", glm::vec4(0.1f, 0.9f, 0.2f, 1.0f));
    // Without text the panel's middle shows only the fill colour.
    label->text.clear();
    const Image image = Render();
    ExpectColor(image.PixelAtScreenPoint(ScreenPointOf(panel, {0.5f, 0.5f})), kPanelRed, "panel middle");
    // 0.03 of the height of 120 is 3.6 units above the bottom edge, well within the border of 12.
    ExpectColor(image.PixelAtScreenPoint(ScreenPointOf(panel, {0.5f, 0.03f})), glm::vec4(0.1f, 0.9f, 0.2f, 1.0f),
                "bottom border");
}

struct SpriteSizeCase {
    // Used both as the suffix of the test's name and in failure messages, so it must be unique and
    // made of characters a test name allows.
    const char* name;
    int widthPixels;
    int heightPixels;
};

class UiSpriteMipmapTest : public UiRenderTest, public ::testing::WithParamInterface<SpriteSizeCase> {};

// A sprite drawn far smaller than its pixels samples its smaller levels: each must be there
// (a missing level samples as black) and keep the sprite's colour.
TEST_P(UiSpriteMipmapTest, SpriteDrawnSmallKeepsItsColour) {
    const SpriteSizeCase& size = GetParam();
    Image pixels;
    pixels.widthPixels = size.widthPixels;
    pixels.heightPixels = size.heightPixels;
    // Adds four bytes per pixel, so rgba ends up with width * height * 4 of them.
    for (int i = 0; i < size.widthPixels * size.heightPixels; ++i) pixels.rgba.insert(pixels.rgba.end(), {40, 200, 90, 255});
    Sprite sprite(pixels);
    // Six units are under 4 pixels on screen, so the 256-pixel sprite is shrunk about 70 times and
    // needs one of its smallest levels.
    UiImage* icon = AddImage("Icon", canvas->gameObject(), {0.0f, 150.0f}, {6.0f, 6.0f});
    icon->sprite = Ref<Sprite>(&sprite);
    icon->color = {1.0f, 1.0f, 1.0f, 1.0f};
    const Image image = Render();
    ExpectColor(image.PixelAtScreenPoint(ScreenPointOf(icon, {0.5f, 0.5f})),
                glm::vec4(40.0f, 200.0f, 90.0f, 255.0f) / 255.0f, size.name);
}

// The shapes stress the chain of halved sizes in different ways. The strip reaches width 1 after
// two halvings while its height goes on from 32 down to 1. The odd sides round down, 45, 22, 11,
// 5, 2, 1 against 13, 6, 3, 1, 1, 1.
INSTANTIATE_TEST_SUITE_P(Sizes, UiSpriteMipmapTest,
                         ::testing::Values(SpriteSizeCase{"Square", 256, 256}, SpriteSizeCase{"ThinStrip", 4, 128},
                                           SpriteSizeCase{"OddSides", 45, 13}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
