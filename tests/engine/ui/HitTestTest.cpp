/*
 * Asks UiEventSystem which graphic lies under a screen point and checks the answer as the scene
 * changes. The fixture overlaps three squares so that each test can remove, reorder or filter the
 * top one and see the next take its place. Raycast answers for a point at once, while
 * HitUnderPointer reports what Process found for a fed pointer. Filters exist on the event system,
 * on a canvas and beside a graphic, and a refusal lets the search go on below. The mask hole and a
 * world-space canvas are checked separately.
 */
#include "UiTestSupport.h"

#include "engine/ui/GraphicHitFilter.h"
#include "engine/ui/Material.h"
#include "engine/ui/UiSystem.h"

using namespace Engine;
using namespace UiTest;

namespace {

// Three overlapping 200 x 200 squares on one canvas, drawn back to front: back spans
// x -100..100 from the screen centre, middle -50..150, front 0..200.
class HitTestTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        canvas = MakeCanvas();
        back = MakeImage("Back", canvas->gameObject(), {0.0f, 0.0f}, {200.0f, 200.0f});
        middle = MakeImage("Middle", canvas->gameObject(), {50.0f, 0.0f}, {200.0f, 200.0f});
        front = MakeImage("Front", canvas->gameObject(), {100.0f, 0.0f}, {200.0f, 200.0f});
    }
    // Offsets from the screen centre in pixels, which equal canvas units here because the canvas
    // has no scaler.
    static glm::vec2 At(float x, float y) { return ScreenCenter() + glm::vec2(x, y); }

    Canvas* canvas = nullptr;
    UiImage* back = nullptr;
    UiImage* middle = nullptr;
    UiImage* front = nullptr;
};

TEST_F(HitTestTest, TopmostInHierarchyOrderWins) {
    EXPECT_EQ(UiEventSystem::Raycast(At(50.0f, 0.0f)), front);  // all three overlap here
    // Front begins at x 0, so at -20 it is out of reach and Middle, drawn after Back, wins.
    EXPECT_EQ(UiEventSystem::Raycast(At(-20.0f, 0.0f)), middle);  // back and middle
    EXPECT_EQ(UiEventSystem::Raycast(At(-80.0f, 0.0f)), back);   // back only
    EXPECT_EQ(UiEventSystem::Raycast(At(-150.0f, 0.0f)), nullptr);

    // Moving the back square last in its parent puts it on top.
    back->transform()->SetAsLastSibling();
    EXPECT_EQ(UiEventSystem::Raycast(At(-20.0f, 0.0f)), back);
}

TEST_F(HitTestTest, ChildrenLieOverTheirParent) {
    UiImage* badge = MakeImage("Badge", back->gameObject(), {0.0f, 0.0f}, {40.0f, 40.0f});
    back->transform()->SetAsLastSibling();
    // Back was moved last, since Middle also covers this point and would otherwise hide both Back
    // and its child.
    EXPECT_EQ(UiEventSystem::Raycast(At(0.0f, 0.0f)), badge);
    // The badge spans -20..20, so this point lies outside it and falls to the parent.
    EXPECT_EQ(UiEventSystem::Raycast(At(-60.0f, 0.0f)), back);
}

TEST_F(HitTestTest, SkipsWhatCannotTakeThePointer) {
    const glm::vec2 all = At(50.0f, 0.0f);
    // Each step takes the current top square out by a different means: the raycast flag, an
    // inactive object, then a disabled component.
    front->raycastTarget = false;
    EXPECT_EQ(UiEventSystem::Raycast(all), middle);
    middle->gameObject()->SetActive(false);
    EXPECT_EQ(UiEventSystem::Raycast(all), back);
    back->SetEnabled(false);
    EXPECT_EQ(UiEventSystem::Raycast(all), nullptr);
    // An inactive parent hides its whole subtree.
    back->SetEnabled(true);
    // Back is enabled again first and would be hit, so the null result below comes from the canvas
    // being inactive.
    canvas->gameObject()->SetActive(false);
    EXPECT_EQ(UiEventSystem::Raycast(all), nullptr);
}

TEST_F(HitTestTest, HigherSortingOrderCanvasIsAbove) {
    Canvas* popup = MakeCanvas("Popup", 5);
    UiImage* dialog = MakeImage("Dialog", popup->gameObject(), {-100.0f, 0.0f}, {100.0f, 100.0f});
    popup->transform()->SetAsFirstSibling(); // earlier in the hierarchy, but sorted above
    // The point is the centre of the dialog and also lies exactly on Back's left edge, which
    // counts as inside. Back is therefore the answer once the popup sorts below.
    EXPECT_EQ(UiEventSystem::Raycast(At(-100.0f, 0.0f)), dialog);
    popup->sortingOrder = -1;
    EXPECT_EQ(UiEventSystem::Raycast(At(-100.0f, 0.0f)), back);
}

TEST_F(HitTestTest, FiltersLetPointersThroughToWhatLiesBelow) {
    const glm::vec2 all = At(50.0f, 0.0f);
    UiEventSystem::SetHitTestFilter([this](const Graphic& graphic, glm::vec2) { return &graphic != front; });
    EXPECT_EQ(UiEventSystem::Raycast(all), middle);
    // Both filters apply together: the global one refuses Front and the canvas's own refuses
    // Middle, which leaves Back.
    canvas->SetHitTestFilter([this](const Graphic& graphic, glm::vec2) { return &graphic != middle; });
    EXPECT_EQ(UiEventSystem::Raycast(all), back);
    UiEventSystem::SetHitTestFilter(nullptr);
    // Clearing the global filter brings Front back. The canvas filter is still set but refuses
    // just Middle.
    EXPECT_EQ(UiEventSystem::Raycast(all), front);
}

// A filter beside a graphic that refuses pixels left of a line.
class RefuseLeftOf final : public Component, public GraphicHitFilter {
public:
    static constexpr std::string_view kTypeName = "RefuseLeftOf";
    // A threshold in screen pixels, not relative to the graphic or its canvas.
    float x = 0.0f;
    bool IsHitValid(glm::vec2 screenPixel) const override { return screenPixel.x >= x; }
};

TEST_F(HitTestTest, AFilterBesideAGraphicLetsRefusedPointersThrough) {
    auto* filter = front->gameObject()->AddComponent<RefuseLeftOf>();
    // Front spans 0..200 from the centre, so the line at 120 splits it: 50 is refused and 150
    // accepted.
    filter->x = At(120.0f, 0.0f).x;
    EXPECT_EQ(UiEventSystem::Raycast(At(50.0f, 0.0f)), middle) << "refused: the pointer goes below";
    EXPECT_EQ(UiEventSystem::Raycast(At(150.0f, 0.0f)), front);
    filter->SetEnabled(false);
    EXPECT_EQ(UiEventSystem::Raycast(At(50.0f, 0.0f)), front) << "a disabled filter is not asked";
}

TEST(MaskHole, HoleShapeFollowsTheSliders) {
    Material hole;
    hole.shader = UiShaders::kMaskHole;
    hole.SetVector("_Center", {100.0f, 100.0f, 0.0f, 0.0f});
    hole.SetFloat("_Slider", 50.0f);
    // The point is 30 away on both axes, about 42.4 from the centre and within 50. At 40 on both
    // axes the distance is about 56.6, outside.
    EXPECT_TRUE(MaskHoleContains(hole, {130.0f, 130.0f})) << "circle of radius 50";
    EXPECT_FALSE(MaskHoleContains(hole, {140.0f, 140.0f}));
    // Once the X and Y sliders are set, the hole is a rectangle even though _Slider still holds
    // 50.
    hole.SetFloat("_SliderX", 100.0f);
    hole.SetFloat("_SliderY", 50.0f);
    // Offsets 95 and 48 fit the half extents. The next two points miss on one axis each: 105 is
    // over 100, and 55 is over 50.
    EXPECT_TRUE(MaskHoleContains(hole, {195.0f, 148.0f})) << "rectangle of half extents 100 x 50";
    EXPECT_FALSE(MaskHoleContains(hole, {205.0f, 100.0f}));
    EXPECT_FALSE(MaskHoleContains(hole, {100.0f, 155.0f}));
    hole.shader = std::string(UiShaders::kDefault);
    // The point is the hole's own centre, so the result depends on the shader alone: without the
    // mask shader there is no hole.
    EXPECT_FALSE(MaskHoleContains(hole, {100.0f, 100.0f}));
}

TEST_F(HitTestTest, InputAsksTheUiWhetherThePointerIsOverIt) {
    // Connects Input to the UI for this test, and Uninstall at the end undoes it.
    UiSystem::Install(nullptr);
    Input::BeginFrame();
    Input::FeedPointerDown(0, At(50.0f, 0.0f));
    // Answered right after the feed, with no Process in between, so it follows pointer moves
    // within a frame.
    EXPECT_TRUE(Input::IsPointerOverUi());
    Input::FeedPointerMove(0, At(-400.0f, 0.0f));
    EXPECT_FALSE(Input::IsPointerOverUi());
    front->raycastTarget = middle->raycastTarget = back->raycastTarget = false;
    Input::FeedPointerMove(0, At(50.0f, 0.0f));
    EXPECT_FALSE(Input::IsPointerOverUi());
    UiSystem::Uninstall();
}

TEST_F(HitTestTest, EveryPointerHasItsOwnHit) {
    Input::BeginFrame();
    Input::FeedPointerDown(0, At(50.0f, 0.0f));
    Input::FeedPointerDown(1, At(-80.0f, 0.0f));
    // Hits per pointer are filled in here, so they must be read after it.
    UiEventSystem::Process();
    EXPECT_EQ(UiEventSystem::HitUnderPointer(0), front);
    EXPECT_EQ(UiEventSystem::HitUnderPointer(1), back);
    // Pointer 7 was never pressed, and asking for it gives null.
    EXPECT_EQ(UiEventSystem::HitUnderPointer(7), nullptr);
}

TEST_F(UiFixture, WorldSpaceCanvasIsHitThroughItsCamera) {
    auto* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform()->SetPosition({0.0f, 0.0f, -10.0f}); // looking along +z at the origin
    cameraObject->AddComponent<Camera>();
    Canvas* world = MakeCanvas("Sign");
    world->renderMode = CanvasRenderMode::WorldSpace;
    // Sized in world units, not pixels: the canvas spans x -2..2 at the origin.
    world->gameObject()->GetComponent<RectTransform>()->sizeDelta = {4.0f, 2.0f};
    UiImage* plate = MakeImage("Plate", world->gameObject(), {1.0f, 0.0f}, {2.0f, 2.0f});

    // The plate covers just the right half, x 0..2, so the two points also prove that left and
    // right are not swapped.
    EXPECT_EQ(UiEventSystem::Raycast(ScreenCenter() + glm::vec2(100.0f, 0.0f)), plate);
    EXPECT_EQ(UiEventSystem::Raycast(ScreenCenter() - glm::vec2(100.0f, 0.0f)), nullptr);
}

} // namespace
