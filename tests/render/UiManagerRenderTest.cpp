/*
 * Tests the game's UIManager with its real block prefabs by rendering panels and reading pixels
 * where their layout puts them. The fixture builds the object tree the manager expects, a pool, a
 * canvas and five layers, before calling Init; tests then show and hide prefabs through the
 * manager. A separate test composes a sample screen straight from the blocks and saves it at two
 * sizes, only when an environment variable asks for it. That test replaces the shared renderer for
 * a while, so it must release GL objects and restore the old context in a fixed order.
 */
#include "RenderTestSupport.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/reflect/Instantiate.h"
#include "engine/run/FrameLoop.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSystem.h"
#include "src/CorvoStudio/Frame/02_Manager/04_Pool/PoolManager.h"
#include "src/CorvoStudio/Frame/02_Manager/07_UI/UIManager.h"
#include "src/CorvoStudio/FrameworkTypes.h"

#include <SDL2/SDL.h>
#include <cstdlib>
#include <filesystem>
#include <string>

using namespace Engine;
using namespace RenderTest;
using CorvoStudio::Frame::_02_Manager::PanelDisplayLayer;
using CorvoStudio::Frame::_02_Manager::UIManager;

namespace {

const glm::vec4 kSky{0.612f, 0.796f, 0.855f, 1.0f};
// The size the UI blocks are laid out for.
const glm::vec2 kDesignResolution{1080.0f, 1920.0f};

void RegisterTypes() { CorvoStudio::RegisterFrameworkTypes(); }

// Gives a new instance under parent, or null when the prefab does not load.
GameObject* Block(const char* name, Transform* parent) {
    GameObject* prefab = AssetDatabase::LoadPrefab(std::string("prefabs/ui/blocks/") + name);
    return prefab ? Instantiate(prefab, parent) : nullptr;
}

RectTransform* RectOf(GameObject* object) {
    return object->GetComponent<RectTransform>();
}
// The path is followed from child to child, as in \"Body/Title\", and must exist because the
// result is used at once. The same holds for Find below.
RectTransform* RectOf(GameObject* object, const char* path) {
    return object->transform()->Find(path)->gameObject()->GetComponent<RectTransform>();
}
template <class T> T* Find(GameObject* object, const char* path) {
    return object->transform()->Find(path)->gameObject()->GetComponent<T>();
}

// Corners 0 and 2 are opposite, bottom-left and top-right, so a fraction of (0, 0) to (1, 1) spans
// the rectangle. Values beyond that reach outside it: a y of 1.08 is 8% of the height above the
// top edge.
glm::vec2 ScreenPointOf(RectTransform* rect, glm::vec2 fraction) {
    const auto corners = rect->GetWorldCorners();
    return glm::vec2(corners[0]) + (glm::vec2(corners[2]) - glm::vec2(corners[0])) * fraction;
}

// The tolerance is in steps of the 0 to 255 scale for each channel; alpha is not compared.
bool Near(const glm::u8vec4& pixel, const glm::vec4& color, float tolerance = 4.0f) {
    return std::abs(pixel.r - color.r * 255.0f) <= tolerance &&
           std::abs(pixel.g - color.g * 255.0f) <= tolerance &&
           std::abs(pixel.b - color.b * 255.0f) <= tolerance;
}

// The panel manager over a screen-space canvas laid out at the blocks' design resolution
// (the test frame is small), with the game's block prefabs.
class UiManagerRenderTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // The base's skip does not end this function, and nothing below should run without a
        // renderer.
        if (IsSkipped()) return;
        AssetDatabase::Reset();
        AssetDatabase::SetRoot({});
        RegisterTypes();
        UiSystem::Install(nullptr);
        AddCamera({0.0f, 0.0f, -10.0f}, glm::vec3(0.0f))->clearColor = kSky;
        GameObject* root = GameObject::Create("GameRoot");
        auto* pools = root->AddComponent<CorvoStudio::Frame::_02_Manager::PoolManager>();
        // The pool gets its root before its Init, and the whole pool is set up before the
        // UIManager is added.
        pools->PoolRoot = GameObject::Create("PoolRoot", root->transform());
        pools->Init();
        ui = root->AddComponent<UIManager>();
        GameObject* canvas = GameObject::Create("Canvas", root->transform());
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<CanvasScaler>();
        ui->_canvas = canvas;
        // Pointers to the five fields let one loop fill them, so i = 0 sets layer01 with an object
        // named \"layer01\". The layers are made in rising order as siblings under the canvas, and
        // each is stretched over it so that panels are laid out against the full screen.
        Ref<GameObject>* layers[] = {&ui->layer01, &ui->layer02, &ui->layer03, &ui->layer04, &ui->layer05};
        for (int i = 0; i < 5; ++i) {
            *layers[i] = GameObject::Create("layer0" + std::to_string(i + 1), canvas->transform());
            (*layers[i])->AddComponent<RectTransform>()->StretchToParent();
        }
        ui->Init();
        // Set after Init, so this value has the last word on the scaler. The frame is 160 pixels
        // wide, so one design unit is 160 / 1080, about 0.148 pixels.
        canvas->GetComponent<CanvasScaler>()->referenceResolution = kDesignResolution;
    }
    // Undoes SetUp from the inside out: the UI system and the assets go first, then the base
    // resets the world.
    void TearDown() override {
        UiSystem::Uninstall();
        AssetDatabase::Reset();
        RenderFixture::TearDown();
    }
    static Image Render() {
        Renderer::RenderFrame();
        return Renderer::ReadPixels();
    }

    // The component belongs to the GameRoot object in the world, so the pointer is good only until
    // TearDown.
    UIManager* ui = nullptr;
};

TEST_F(UiManagerRenderTest, ABlockPanelShownOnItsLayerDrawsWhereItsLayoutSays) {
    GameObject* prefab = AssetDatabase::LoadPrefab("prefabs/ui/blocks/Panel");
    ASSERT_NE(prefab, nullptr);
    GameObject* panel = ui->ShowPanel(prefab, PanelDisplayLayer::layer02);
    ASSERT_NE(panel, nullptr);
    RectOf(panel)->SetAnchoredPosition({0.0f, 300.0f});
    Text* title = Find<Text>(panel, "Body/Title");
    title->text = "每日奖励";
    title->fontSize = 110;
    RectOf(panel, "Body/Title")->SetSizeDelta({-60.0f, 160.0f});

    const Image image = Render();
    ASSERT_FALSE(image.empty());
    RectTransform* body = RectOf(panel, "Body");
    const glm::vec2 center = ScreenPointOf(body, {0.5f, 0.5f});
    EXPECT_NEAR(center.x, kWidthPixels / 2.0f, 0.5f);
    // 300 units are 300 * 160 / 1080 = 44.4 pixels, so the centre should be near y = 144 + 44.4 =
    // 188.4, counted from the bottom.
    EXPECT_NEAR(center.y, kHeightPixels / 2.0f + 300.0f * kWidthPixels / kDesignResolution.x, 0.5f)
        << "300 design units above the middle";
    EXPECT_TRUE(Near(image.PixelAtScreenPoint(ScreenPointOf(body, {0.5f, 0.3f})), glm::vec4(1.0f)))
        << "white body";
    EXPECT_TRUE(Near(image.PixelAtScreenPoint(ScreenPointOf(body, {0.5f, 1.08f})), kSky)) << "sky above it";
    EXPECT_TRUE(Near(image.PixelAtScreenPoint(ScreenPointOf(body, {0.0f, 0.0f})), kSky)) << "rounded corner";
    // Slightly below the body, by 1.5% of its height, where the shadow sticks out. It is compared
    // with the sky's brightness because its exact shade depends on blending.
    const glm::u8vec4 shadow = image.PixelAtScreenPoint(ScreenPointOf(body, {0.5f, -0.015f}));
    EXPECT_LT(Luminance(shadow), Luminance(glm::u8vec4(kSky * 255.0f)) - 10.0f)
        << "the shadow below the bottom edge";

    // The title band holds dark glyph pixels on the white.
    const glm::vec2 low = ScreenPointOf(RectOf(panel, "Body/Title"), {0.1f, 0.1f});
    const glm::vec2 high = ScreenPointOf(RectOf(panel, "Body/Title"), {0.9f, 0.9f});
    int dark = 0, band = 0;
    // Samples pixel centres, hence the added 0.5, and counts every one in band. Text should darken
    // more than 1/25 of them, or it is missing, and fewer than half, or the area is filled instead
    // of written on.
    for (int y = static_cast<int>(low.y); y < static_cast<int>(high.y); ++y)
        for (int x = static_cast<int>(low.x); x < static_cast<int>(high.x); ++x, ++band)
            if (Luminance(image.PixelAtScreenPoint({x + 0.5f, y + 0.5f})) < 150.0f) ++dark;
    EXPECT_GT(dark, band / 25) << dark << " dark pixels of " << band;
    EXPECT_LT(dark, band / 2) << dark << " dark pixels of " << band;
}

TEST_F(UiManagerRenderTest, APanelOnAHigherLayerCoversOneBelowUntilHidden) {
    GameObject* panelPrefab = AssetDatabase::LoadPrefab("prefabs/ui/blocks/Panel");
    GameObject* buttonPrefab = AssetDatabase::LoadPrefab("prefabs/ui/blocks/PrimaryButton");
    ASSERT_TRUE(panelPrefab && buttonPrefab);
    // The button is shown first, on the higher layer: layers, not the order shown, decide.
    GameObject* button = ui->ShowPanel(buttonPrefab, PanelDisplayLayer::layer04);
    ui->ShowPanel(panelPrefab, PanelDisplayLayer::layer02);
    // Taken from the prefab's own image, so the test does not depend on a particular shade.
    const glm::vec4 green = Find<UiImage>(button, "Body")->color;
    // Worked out while the button exists, as the same screen point is tested again after it has
    // gone.
    const glm::vec2 middle = ScreenPointOf(RectOf(button, "Body"), {0.5f, 0.2f});
    EXPECT_TRUE(Near(Render().PixelAtScreenPoint(middle), green));

    ui->HidePanel(buttonPrefab);
    // Drawing alone does not end a frame, so the hidden button must still be visible here.
    // RunFrame below does end it and lets the removal happen.
    Renderer::RenderFrame();
    EXPECT_TRUE(Near(Renderer::ReadPixels().PixelAtScreenPoint(middle), green))
        << "still there until the frame ends";
    FrameLoop::RunFrame(Time::fixedDeltaTime);
    EXPECT_TRUE(Near(Render().PixelAtScreenPoint(middle), glm::vec4(1.0f))) << "the white panel shows again";
}

// ---- The blocks sample, written as screenshots when HEXVALE_WRITE_SCREENSHOTS is set
// (to that folder, or to docs/screenshots when it is "1").

GameObject* Place(GameObject* block, glm::vec2 anchor, glm::vec2 position) {
    // Both anchors at one point make the position an offset from that point of the parent: anchor
    // (0, 1) with (205, -110) is 205 units right of and 110 below the top-left corner. The block
    // is returned so that calls can be nested.
    RectTransform* rect = RectOf(block);
    rect->anchorMin = rect->anchorMax = anchor;
    rect->anchoredPosition = position;
    return block;
}

void SetIcon(GameObject* block, const char* path, const char* icon) {
    Transform* at = block->transform()->Find(path);
    // Switched on first, so an icon that the block keeps hidden shows as well.
    at->gameObject()->SetActive(true);
    at->gameObject()->GetComponent<UiImage>()->sprite =
        AssetDatabase::Load<Sprite>(std::string("icons/") + icon);
}

// Colours the body and its shadow separately and leaves the button unplaced; callers pass it on to
// Place.
GameObject* IconButton(Transform* parent, const char* icon, glm::vec4 body, glm::vec4 shadow) {
    GameObject* button = Block("IconButton", parent);
    SetIcon(button, "Body/Icon", icon);
    Find<UiImage>(button, "Body")->color = body;
    Find<UiImage>(button, "Shadow")->color = shadow;
    return button;
}

// A game-like screen made only of the blocks: counters and settings on top, a toast, a
// reward panel with its button and close button, the booster row and a start button.
void BuildBlocksSample() {
    // Expects an empty world with the UI system installed, since it adds its own camera and
    // canvas.
    AddCamera({0.0f, 0.0f, -10.0f}, glm::vec3(0.0f))->clearColor = kSky;
    GameObject* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<Canvas>();
    canvasObject->AddComponent<CanvasScaler>()->referenceResolution = kDesignResolution;
    Transform* canvas = canvasObject->transform();

    GameObject* tiles = Place(Block("Counter", canvas), {0.0f, 1.0f}, {205.0f, -110.0f});
    SetIcon(tiles, "Icon", "tile");
    Find<Text>(tiles, "Num")->text = "<b>36</b>";
    GameObject* stars = Place(Block("Counter", canvas), {0.0f, 1.0f}, {570.0f, -110.0f});
    Find<Text>(stars, "Num")->text = "<b>128</b>";
    Place(IconButton(canvas, "settings", {0.3f, 0.63f, 0.88f, 1.0f}, {0.17f, 0.43f, 0.69f, 1.0f}),
          {1.0f, 1.0f}, {-110.0f, -110.0f});

    GameObject* toast = Block("Toast", canvas);
    Find<Text>(toast, "Body/Label")->text = "完成任务，获得 5 个地块！";
    auto* animator = toast->GetComponent<Animator>();
    // Empty handlers are in place before Play, so the events the clip raises while it advances
    // have something to call.
    animator->SetEventCallback("StartShowAnimationEvent", [] {});
    animator->SetEventCallback("EndShowAnimationEvent", [] {});
    animator->Play("Show");
    // No frame loop runs for the screenshot, so the animation is moved on by hand, one second into
    // \"Show\".
    animator->Advance(1.0f);

    GameObject* panel = Place(Block("Panel", canvas), {0.5f, 0.5f}, {0.0f, 20.0f});
    RectOf(panel)->SetSizeDelta({900.0f, 780.0f});
    Find<Text>(panel, "Body/Title")->text = "<b>每日奖励</b>";
    Transform* body = panel->transform()->Find("Body");
    // The gift picture and the line of text are put together by hand under the panel's body, so
    // they move with it.
    GameObject* gift = GameObject::Create("Gift", body);
    auto* giftRect = gift->AddComponent<RectTransform>();
    giftRect->anchoredPosition = {0.0f, 60.0f};
    giftRect->sizeDelta = {240.0f, 240.0f};
    gift->AddComponent<UiImage>()->sprite = AssetDatabase::Load<Sprite>("icons/gift");
    GameObject* line = GameObject::Create("Line", body);
    auto* lineRect = line->AddComponent<RectTransform>();
    lineRect->anchoredPosition = {0.0f, -120.0f};
    lineRect->sizeDelta = {760.0f, 80.0f};
    auto* lineText = line->AddComponent<Text>();
    lineText->text = "连续登录 7 天，奖励翻倍";
    lineText->fontSize = 42;
    lineText->color = {0.45f, 0.5f, 0.6f, 1.0f};
    lineText->horizontalAlignment = HorizontalAlignment::Center;
    lineText->verticalAlignment = VerticalAlignment::Middle;
    GameObject* claim = Place(Block("PrimaryButton", body), {0.5f, 0.0f}, {0.0f, 130.0f});
    Find<Text>(claim, "Body/Label")->text = "<b>领取</b>";
    Place(IconButton(panel->transform(), "close", {0.94f, 0.45f, 0.37f, 1.0f}, {0.75f, 0.3f, 0.25f, 1.0f}),
          {1.0f, 1.0f}, {-20.0f, -20.0f});

    const char* boosters[] = {"undo", "refresh", "eliminate", "tilepack"};
    // Subtracting 1.5 centres the four buttons: with a step of 210 their x offsets are -315, -105,
    // 105 and 315.
    for (int i = 0; i < 4; ++i)
        Place(IconButton(canvas, boosters[i], {0.3f, 0.63f, 0.88f, 1.0f}, {0.17f, 0.43f, 0.69f, 1.0f}),
              {0.5f, 0.0f}, {(static_cast<float>(i) - 1.5f) * 210.0f, 210.0f});
    GameObject* start = Place(Block("PrimaryButton", canvas), {0.5f, 0.0f}, {0.0f, 440.0f});
    Find<Text>(start, "Body/Label")->text = "<b>开始游戏</b>";
    Find<UiImage>(start, "Body")->color = {1.0f, 0.64f, 0.2f, 1.0f};
    Find<UiImage>(start, "Shadow")->color = {0.86f, 0.44f, 0.1f, 1.0f};
    SetIcon(start, "Body/Icon", "tile");
}

TEST(UiBlocksScreenshot, WritesTheBlocksAtBothPortraitSizes) {
    const char* wanted = std::getenv("HEXVALE_WRITE_SCREENSHOTS");
    if (!wanted) GTEST_SKIP() << "set HEXVALE_WRITE_SCREENSHOTS to write docs/screenshots/ui-blocks-*.png";
    if (!SharedPlatform()->HasGraphics()) GTEST_SKIP() << "no GL ES context on this machine";
    AssetDatabase::Reset();
    AssetDatabase::SetRoot({});
    // The value \"1\" picks docs/screenshots beside the asset root; anything else is taken as the
    // target folder itself.
    const std::filesystem::path folder = std::string(wanted) == "1"
                                             ? AssetDatabase::Root().parent_path() / "docs" / "screenshots"
                                             : std::filesystem::path(wanted);
    RegisterTypes();
    // Each size needs its own frame and context; the shared one comes back afterwards. GL
    // objects are freed in the context that made them.
    SDL_Window* sharedWindow = SDL_GL_GetCurrentWindow();
    // Window and context are remembered before another platform is created, which makes a
    // different context current.
    SDL_GLContext sharedContext = SDL_GL_GetCurrentContext();
    // Both calls must come while the shared context is still current, because their GL objects
    // live in it.
    UiRenderer::Release();
    Renderer::Shutdown();
    // The first size is exactly half the design resolution and the second equals it, so the layout
    // is scaled by 0.5 and by 1 with no change of proportions.
    for (const glm::ivec2 size : {glm::ivec2(540, 960), glm::ivec2(1080, 1920)}) {
        auto platform = Platform::Create(true, size.x, size.y);
        ASSERT_TRUE(platform->HasGraphics() && Renderer::Initialise(*platform));
        World::Reset();
        UiSystem::Install(nullptr);
        BuildBlocksSample();
        Renderer::RenderFrame();
        const auto file =
            folder / ("ui-blocks-" + std::to_string(size.x) + "x" + std::to_string(size.y) + ".png");
        EXPECT_TRUE(Renderer::SaveScreenshot(file)) << file;
        // Objects go before the UI system, and the GL resources are released last, while this
        // size's platform is still in scope.
        World::Reset();
        UiSystem::Uninstall();
        UiRenderer::Release();
        Renderer::Shutdown();
    }
    // The shared context has to be current again before the renderer is initialised, or its new GL
    // objects would not be made there.
    SDL_GL_MakeCurrent(sharedWindow, sharedContext);
    Renderer::Initialise(*SharedPlatform());
    AssetDatabase::Reset();
}

} // namespace
