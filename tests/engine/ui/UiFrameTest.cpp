/*
 * Checks how canvases, images, texts and buttons turn into the quads and batches of a UiFrame, how
 * a Text lays itself out, and which of two objects comes first in the hierarchy. The frame tests
 * build objects with the fixture's helpers, call BuildUiFrame once and read the draw list, where
 * four vertices in a row make one quad, so a quad's index is its place in the drawing order. The
 * layout test calls Layout directly with a scale factor and builds no frame. The hierarchy tests
 * make one fixed tree for each row of a table and look up both objects by path.
 */
#include "UiTestSupport.h"

#include "engine/ui/Text.h"
#include "engine/ui/UiFrameBuilder.h"

using namespace Engine;
using namespace UiTest;

namespace {

// Colour of the first vertex of quad index.
glm::vec4 QuadColor(const UiDrawList& list, size_t index) { return list.vertices()[index * 4].color; }

TEST_F(UiFixture, QuadsComeInHierarchyOrderAndShareBatchesByTexture) {
    Canvas* canvas = MakeCanvas();
    constexpr int kPanels = 200;
    for (int i = 0; i < kPanels; ++i) {
        UiImage* panel = MakeImage("Panel", canvas->gameObject(), {0.0f, static_cast<float>(i)}, {50.0f, 20.0f});
        // Red carries the panel's index, so the loop at the end can read the order from colour
        // alone: panel 50 gives 0.25.
        panel->color = {static_cast<float>(i) / kPanels, 0.0f, 0.0f, 1.0f};
        panel->cornerRadius = static_cast<float>(i % 7); // rounding is per vertex: no new batch
    }
    UiFrame frame;
    BuildUiFrame(frame);
    // Has to stop the test on a mismatch, because QuadColor indexes the vertices without a bounds
    // check.
    ASSERT_EQ(frame.drawList.quadCount(), static_cast<size_t>(kPanels));
    EXPECT_EQ(frame.drawList.batches().size(), 1u);
    for (int i = 0; i < kPanels; ++i) EXPECT_FLOAT_EQ(QuadColor(frame.drawList, i).r, static_cast<float>(i) / kPanels);
}

TEST_F(UiFixture, GraphicsOfTheSameKindInARowShareABatch) {
    Canvas* canvas = MakeCanvas();
    // Ten buttons, each a panel with a label: panel, text, panel, text ...
    for (int i = 0; i < 10; ++i) {
        UiImage* panel = MakeImage("Button", canvas->gameObject(), {0.0f, 100.0f * static_cast<float>(i)}, {300.0f, 80.0f});
        Text* label = MakeRect("Label", panel->gameObject(), {0.0f, 0.0f}, {280.0f, 60.0f})->gameObject()->AddComponent<Text>();
        // Two characters make two glyph quads. With the panel's one quad that gives the 3 quads
        // per button counted below, and 2 quads of 6 indices give the 12 of the label's batch.
        label->text = "开始";
        label->fontSize = 40;
    }
    UiFrame frame;
    BuildUiFrame(frame);
    // Order is kept, so each panel and each label starts a batch: 20, never one per glyph.
    EXPECT_EQ(frame.drawList.batches().size(), 20u);
    EXPECT_EQ(frame.drawList.quadCount(), 10u * 3u);
    // Batch 0 is the first panel, so batch 1 is the first label.
    EXPECT_EQ(frame.drawList.batches()[1].texture.kind, UiTextureKey::Kind::GlyphPage);
    EXPECT_EQ(frame.drawList.batches()[1].indexCount, 12u);
}

TEST_F(UiFixture, HiddenAndInvisibleGraphicsAddNoQuads) {
    Canvas* canvas = MakeCanvas();
    // Each image after this one differs from it in a single way, so a count above 1 means that one
    // of those ways still draws.
    MakeImage("Shown", canvas->gameObject(), {0.0f, 0.0f}, {10.0f, 10.0f});
    MakeImage("Inactive", canvas->gameObject(), {0.0f, 0.0f}, {10.0f, 10.0f})->gameObject()->SetActive(false);
    MakeImage("Disabled", canvas->gameObject(), {0.0f, 0.0f}, {10.0f, 10.0f})->SetEnabled(false);
    MakeImage("Clear", canvas->gameObject(), {0.0f, 0.0f}, {10.0f, 10.0f})->SetAlpha(0.0f);
    // Zero width alone makes it empty; the height is still 10.
    MakeImage("Empty", canvas->gameObject(), {0.0f, 0.0f}, {0.0f, 10.0f});
    UiFrame frame;
    BuildUiFrame(frame);
    EXPECT_EQ(frame.drawList.quadCount(), 1u);
}

TEST_F(UiFixture, ButtonTintAndSortingOrderReachTheDrawList) {
    // Made first but with the higher sorting order, so a frame that followed the order of creation
    // would fail the checks below.
    Canvas* top = MakeCanvas("Top", 10);
    Canvas* bottom = MakeCanvas("Bottom", 0);
    Button* button = MakeButton("Play", top->gameObject(), {0.0f, 0.0f}, {100.0f, 100.0f});
    MakeImage("Backdrop", bottom->gameObject(), {0.0f, 0.0f}, {500.0f, 500.0f})->color = {0.0f, 0.0f, 1.0f, 1.0f};
    button->pressedColor = {0.5f, 0.5f, 0.5f, 1.0f};
    // The press has to be processed before the frame is built, since it is what gives the button
    // its pressed tint. The backdrop covers this point too, but its canvas sorts lower and the
    // button gets the press.
    PointerDown(ScreenCenter());

    UiFrame frame;
    BuildUiFrame(frame);
    ASSERT_EQ(frame.canvases.size(), 2u);
    EXPECT_EQ(frame.canvases[0], bottom);
    ASSERT_EQ(frame.drawList.quadCount(), 2u);
    EXPECT_EQ(QuadColor(frame.drawList, 0), glm::vec4(0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_EQ(QuadColor(frame.drawList, 1), glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
}

TEST_F(UiFixture, TextRasterisesAtTheScreenSizeItShowsAt) {
    Canvas* canvas = MakeCanvas();
    auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {540.0f, 960.0f}; // the 1080 x 1920 screen doubles everything
    Text* label = MakeRect("Label", canvas->gameObject(), {0.0f, 0.0f}, {400.0f, 100.0f})->gameObject()->AddComponent<Text>();
    label->text = "开始游戏";
    label->fontSize = 30;
    label->horizontalAlignment = HorizontalAlignment::Center;
    label->verticalAlignment = VerticalAlignment::Middle;

    UiFrame frame;
    BuildUiFrame(frame);
    // Font size 30 in canvas units times the scale of 2 gives 60 pixels.
    EXPECT_EQ(label->Layout(canvas->scaleFactor()).fontSizePixels, 60);
    ASSERT_EQ(frame.drawList.quadCount(), 4u);
    // Centred on the screen: the glyphs straddle its middle, inside the label's box.
    glm::vec2 low(1e9f), high(-1e9f);
    // low starts far above and high far below the positions on the screen, so the first vertex
    // replaces both.
    for (const UiVertex& vertex : frame.drawList.vertices()) {
        low = glm::min(low, glm::vec2(vertex.position));
        high = glm::max(high, glm::vec2(vertex.position));
    }
    // Glyph shapes need not fill their cells evenly, so the middle is only close to 1080 / 2 and,
    // below, 1920 / 2.
    EXPECT_NEAR((low.x + high.x) * 0.5f, 540.0f, 8.0f);
    EXPECT_NEAR((low.y + high.y) * 0.5f, 960.0f, 12.0f);
    EXPECT_GT(high.x - low.x, 4 * 60.0f * 0.8f); // four full-width glyphs at 60 px
    // The box is 400 units wide, which is 800 pixels at scale 2.
    EXPECT_LT(high.x - low.x, 800.0f);
}

TEST_F(UiFixture, TextLaysOutAgainWhenTextSizeOrBoxChange) {
    Canvas* canvas = MakeCanvas();
    RectTransform* box = MakeRect("Label", canvas->gameObject(), {0.0f, 0.0f}, {1000.0f, 400.0f});
    Text* label = box->gameObject()->AddComponent<Text>();
    label->text = "今天的任务";
    label->fontSize = 40;
    // Five full-width glyphs at 40 need about 200 of the 1000 units.
    EXPECT_EQ(label->Layout(1.0f).lines.size(), 1u);
    // Layout has already run once, so a result kept from that call without a check would still say
    // 40.
    label->fontSize = 50;
    EXPECT_EQ(label->Layout(1.0f).fontSizePixels, 50);
    // At size 50 a width of 120 holds two glyphs, so five glyphs need lines of 2, 2 and 1.
    box->SetSizeDelta({120.0f, 400.0f}); // two glyphs a line
    EXPECT_GE(label->Layout(1.0f).lines.size(), 3u);
    // Two glyphs need about 100 of the 120 units and fit on one line again.
    label->text = "任务";
    EXPECT_EQ(label->Layout(1.0f).lines.size(), 1u);
    // Nothing on the label changed here, only the scale passed in: 50 times 2.
    EXPECT_EQ(label->Layout(2.0f).fontSizePixels, 100);
}

} // namespace

namespace {

// One row of the table: two paths that start at a root, and the expected answer. The name becomes
// part of the test's name, so it must be unique and hold only letters, digits or underscores.
struct HierarchyOrderCase {
    const char* name;
    const char* first;
    const char* second;
    // False stands for both "comes after" and "is the same object", because the order is strict.
    bool before;
};

// Two roots: A (children A1 with child A1a, and A2) and B after it.
class HierarchyOrderTest : public UiFixture, public ::testing::WithParamInterface<HierarchyOrderCase> {};

TEST_P(HierarchyOrderTest, ObjectsOrderByRootThenSiblingsAndHoldersComeFirst) {
    GameObject* a = GameObject::Create("A");
    GameObject* a1 = GameObject::Create("A1", a->transform());
    GameObject::Create("A1a", a1->transform());
    GameObject::Create("A2", a->transform());
    GameObject::Create("B");
    const auto find = [](const char* path) { return GameObject::Find(path); };
    const HierarchyOrderCase& row = GetParam();
    // Both lookups are checked first, as the comparison dereferences them.
    ASSERT_NE(find(row.first), nullptr);
    ASSERT_NE(find(row.second), nullptr);
    EXPECT_EQ(IsBeforeInHierarchy(*find(row.first), *find(row.second)), row.before);
}

// A1a against A2 is asked both ways round, so an order that says true to both fails.
INSTANTIATE_TEST_SUITE_P(
    Pairs, HierarchyOrderTest,
    ::testing::Values(HierarchyOrderCase{"RootBeforeALaterRoot", "A", "B", true},
                      HierarchyOrderCase{"ChildOfAnEarlierRootBeforeALaterRoot", "A/A1/A1a", "B", true},
                      HierarchyOrderCase{"LaterRootAfterAChild", "B", "A/A2", false},
                      HierarchyOrderCase{"EarlierSiblingFirst", "A/A1", "A/A2", true},
                      HierarchyOrderCase{"DeepChildBeforeItsParentsLaterSibling", "A/A1/A1a", "A/A2", true},
                      HierarchyOrderCase{"LaterSiblingAfterADeepChild", "A/A2", "A/A1/A1a", false},
                      HierarchyOrderCase{"HolderBeforeWhatItHolds", "A", "A/A1/A1a", true},
                      HierarchyOrderCase{"HeldAfterItsHolder", "A/A1/A1a", "A/A1", false},
                      HierarchyOrderCase{"NotBeforeItself", "A/A1", "A/A1", false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
