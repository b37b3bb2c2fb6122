/*
 * Checks that a CanvasScaler turns a screen size into a scale factor and that the canvas, laid out
 * in scaled units, still covers the screen exactly. A table of screens runs through one
 * parameterized test, which places a stretched panel and a pinned button and compares their
 * corners in screen pixels. Separate tests cover zero sizes and a resize while the canvas exists.
 * UpdatePlacement is called after layout or screen changes and before corners are read.
 */
#include "UiTestSupport.h"
#include "tests/RowName.h"

using namespace Engine;
using namespace UiTest;

namespace {

struct ScreenCase {
    glm::ivec2 screen;
    // 0 follows the width ratio, 1 the height ratio, and values between blend the two. For 540 x
    // 1200 the ratios are 540 / 1080 = 0.5 and 1200 / 1920 = 0.625.
    float match;
    float expectedScale;
};

// Reference 1080 x 1920 portrait.
const ScreenCase kScreenCases[] = {
    {{360, 640}, 0.0f, 1.0f / 3.0f},     {{360, 640}, 1.0f, 1.0f / 3.0f},   {{1080, 1920}, 0.5f, 1.0f},
    {{1440, 2560}, 0.0f, 4.0f / 3.0f},   {{1440, 2560}, 1.0f, 4.0f / 3.0f}, {{1920, 1080}, 0.0f, 1920.0f / 1080.0f},
    {{1920, 1080}, 1.0f, 1080.0f / 1920.0f}, {{1920, 1080}, 0.5f, 1.0f}, // log-blend of 16/9 and 9/16
    {{540, 1200}, 0.0f, 0.5f},           {{540, 1200}, 1.0f, 0.625f},
};

// Combines the UI fixture with the table row, so each case gets its own setup.
class CanvasScalerSizeTest : public UiFixture, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(CanvasScalerSizeTest, CanvasCoversTheScreenAtTheScaledSize) {
    const ScreenCase& screen = GetParam();
    // Set before the canvas is created, so the canvas meets this screen from the start.
    Screen::SetSizePixels(screen.screen);
    Canvas* canvas = MakeCanvas();
    auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {1080.0f, 1920.0f};
    scaler->matchWidthOrHeight = screen.match;
    EXPECT_NEAR(canvas->scaleFactor(), screen.expectedScale, 1e-4f);

    // A full-screen panel and a button pinned 150 units above the bottom edge.
    auto* background = MakeRect("Background", canvas->gameObject(), {0.0f, 0.0f}, {0.0f, 0.0f});
    background->StretchToParent();
    auto* button = MakeRect("Start", canvas->gameObject(), {0.0f, 150.0f}, {600.0f, 200.0f});
    // Anchoring to the bottom centre makes the 150 count upwards from the screen's lower edge.
    button->anchorMin = button->anchorMax = {0.5f, 0.0f};
    canvas->UpdatePlacement();

    const glm::vec2 canvasSize = canvas->gameObject()->GetComponent<RectTransform>()->rect().size();
    // Size in units times scale gives pixels back. For 540 x 1200 at 0.5 the canvas is 1080 x 2400
    // units, so it grows taller than the reference and leaves no gap.
    EXPECT_NEAR(canvasSize.x * screen.expectedScale, static_cast<float>(screen.screen.x), 1e-2f);
    EXPECT_NEAR(canvasSize.y * screen.expectedScale, static_cast<float>(screen.screen.y), 1e-2f);

    const auto full = background->GetWorldCorners();
    // Corner 0 is the bottom left and corner 2 the top right, in screen pixels with the origin at
    // the bottom left.
    EXPECT_NEAR(full[0].x, 0.0f, 1e-2f);
    EXPECT_NEAR(full[0].y, 0.0f, 1e-2f);
    EXPECT_NEAR(full[2].x, static_cast<float>(screen.screen.x), 1e-2f);
    EXPECT_NEAR(full[2].y, static_cast<float>(screen.screen.y), 1e-2f);

    const auto start = button->GetWorldCorners();
    const float scale = screen.expectedScale;
    EXPECT_NEAR((start[0].x + start[2].x) * 0.5f, static_cast<float>(screen.screen.x) * 0.5f, 1e-2f);
    // Both the offset and the size scale: at 1/3 the button's centre is 50 pixels up and its width
    // is 200 pixels.
    EXPECT_NEAR((start[0].y + start[2].y) * 0.5f, 150.0f * scale, 1e-2f);
    EXPECT_NEAR(start[2].x - start[0].x, 600.0f * scale, 1e-2f);
}

// Test names must be unique within the suite. The same screen appears with several match values,
// so the name needs both.
INSTANTIATE_TEST_SUITE_P(Screens, CanvasScalerSizeTest, ::testing::ValuesIn(kScreenCases), [](const auto& info) {
    const ScreenCase& c = info.param;
    return TestRows::RowName(std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y) + " match " +
                             TestRows::Number(c.match));
});

TEST(CanvasScaler, DegenerateSizesScaleByOne) {
    // A zero screen width would give a scale of 0, and a zero reference width a division by zero.
    // Both fall back to 1.
    EXPECT_EQ(CanvasScaler::ScaleFactorFor({0.0f, 640.0f}, {1080.0f, 1920.0f}, 0.0f), 1.0f);
    EXPECT_EQ(CanvasScaler::ScaleFactorFor({360.0f, 640.0f}, {0.0f, 1920.0f}, 0.0f), 1.0f);
}

TEST_F(UiFixture, CanvasFollowsAScreenResize) {
    Canvas* canvas = MakeCanvas();
    auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {1080.0f, 1920.0f};
    auto* corner = MakeRect("Corner", canvas->gameObject(), {0.0f, 0.0f}, {10.0f, 10.0f});
    // With anchors and pivot all at the top right, the box's corner 2 coincides with the screen's
    // corner and shows the canvas size directly.
    corner->anchorMin = corner->anchorMax = corner->pivot = {1.0f, 1.0f};
    canvas->UpdatePlacement();
    EXPECT_NEAR(corner->GetWorldCorners()[2].x, 1080.0f, 1e-2f);

    // Half the reference in both directions, so the scale is 0.5 whatever the match value, and the
    // 10 unit box becomes 5 pixels wide.
    Screen::SetSizePixels({540, 960});
    canvas->UpdatePlacement();
    const auto corners = corner->GetWorldCorners();
    EXPECT_NEAR(corners[2].x, 540.0f, 1e-2f);
    EXPECT_NEAR(corners[2].y, 960.0f, 1e-2f);
    EXPECT_NEAR(corners[2].x - corners[0].x, 5.0f, 1e-2f);
}

} // namespace
