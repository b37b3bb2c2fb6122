/*
 * Feeds pointer input to two buttons on one canvas and checks which clicks, tints and listener
 * calls result. Simulated presses go through Input and UiEventSystem, which finds the graphic
 * under the pointer and hands the press to its button, while Click calls a button directly. Both
 * routes end in onClick, where the fixture's listeners record a name in a shared list. The buttons
 * lie 400 pixels apart, so a press can begin on one and end on the other.
 */
#include "UiTestSupport.h"

#include <vector>

using namespace Engine;
using namespace UiTest;

namespace {

class ButtonTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        canvas = MakeCanvas();
        ok = MakeButton("Ok", canvas->gameObject(), {-200.0f, 0.0f}, {200.0f, 100.0f});
        cancel = MakeButton("Cancel", canvas->gameObject(), {200.0f, 0.0f}, {200.0f, 100.0f});
        ok->onClick.AddListener([this] { clicks.push_back("ok"); });
        cancel->onClick.AddListener([this] { clicks.push_back("cancel"); });
    }
    // The canvas has no scaler, so one unit is one screen pixel and the button's offset from the
    // centre can be added directly.
    static glm::vec2 OkAt() { return ScreenCenter() + glm::vec2(-200.0f, 0.0f); }
    static glm::vec2 CancelAt() { return ScreenCenter() + glm::vec2(200.0f, 0.0f); }

    Canvas* canvas = nullptr;
    Button* ok = nullptr;
    Button* cancel = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(ButtonTest, ClickIsDownAndUpOverTheSameButton) {
    Tap(OkAt());
    EXPECT_EQ(clicks, std::vector<std::string>{"ok"});

    // Down on one, up on the other: neither clicks.
    PointerDown(OkAt());
    PointerUp(CancelAt());
    IdleFrame();
    // Down on empty screen, up on a button: no click either.
    PointerDown(ScreenCenter() + glm::vec2(0.0f, 600.0f));
    // The buttons reach just 50 pixels above the centre, so the press at 600 began on nothing. A
    // release over Cancel alone must not count as a click.
    PointerUp(CancelAt());
    IdleFrame();
    EXPECT_EQ(clicks, std::vector<std::string>{"ok"});
}

TEST_F(ButtonTest, DownAndUpWithinOneFrameClicks) {
    // Drives the frame by hand, since both the down and the up must arrive between one BeginFrame
    // and its Process.
    Input::BeginFrame();
    Input::FeedPointerDown(0, CancelAt());
    Input::FeedPointerUp(0, CancelAt());
    UiEventSystem::Process();
    EXPECT_TRUE(clicks.empty()); // the touch shows Began this frame, Ended the next
    IdleFrame();
    EXPECT_EQ(clicks, std::vector<std::string>{"cancel"});
}

TEST_F(ButtonTest, OnlyInteractableEnabledButtonsClick) {
    ok->SetInteractable(false);
    Tap(OkAt());
    // Calling Click directly respects the interactable flag too, so code cannot bypass it.
    ok->Click();
    EXPECT_TRUE(clicks.empty());
    // A disabled button still covers what lies below it.
    UiImage* below = MakeImage("Below", canvas->gameObject(), {-200.0f, 0.0f}, {400.0f, 400.0f});
    // Puts the image behind both buttons. The raycast must still return the Ok graphic, as
    // otherwise a press on a non-interactable button would fall through to what it covers.
    below->transform()->SetAsFirstSibling();
    EXPECT_EQ(UiEventSystem::Raycast(OkAt()), ok->gameObject()->GetComponent<Graphic>());

    ok->SetInteractable(true);
    // Disabling the component is a separate switch from interactable, so that flag is turned back
    // on first to test this one alone.
    ok->SetEnabled(false);
    Tap(OkAt());
    EXPECT_TRUE(clicks.empty());
    ok->SetEnabled(true);
    Tap(OkAt());
    EXPECT_EQ(clicks, std::vector<std::string>{"ok"});
}

TEST_F(ButtonTest, ListenersAreAddedAndRemovedById) {
    std::vector<int> calls;
    const int first = ok->onClick.AddListener([&] { calls.push_back(1); });
    const int second = ok->onClick.AddListener([&] { calls.push_back(2); });
    EXPECT_NE(first, second);
    ok->Click();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));

    // The first removal reports true and the second false, because the id is no longer registered.
    EXPECT_TRUE(ok->onClick.RemoveListener(first));
    EXPECT_FALSE(ok->onClick.RemoveListener(first));
    ok->Click();
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));

    ok->onClick.RemoveAllListeners();
    ok->Click();
    EXPECT_EQ(calls.size(), 3u);
    // The fixture's own listener ran on the first two clicks. The third came after all listeners
    // were removed and reached nobody.
    EXPECT_EQ(clicks, (std::vector<std::string>{"ok", "ok"})); // the fixture's listener, before the removal
}

TEST_F(ButtonTest, ListenerRemovingAnotherDuringAClickStopsIt) {
    std::vector<int> calls;
    // Captured by reference, because the first listener needs this id before AddListener has
    // returned it. It is assigned before the first click.
    int second = 0;
    cancel->onClick.RemoveAllListeners();
    cancel->onClick.AddListener([&] {
        calls.push_back(1);
        cancel->onClick.RemoveListener(second);
        cancel->onClick.AddListener([&] { calls.push_back(3); });
    });
    second = cancel->onClick.AddListener([&] { calls.push_back(2); });
    cancel->Click();
    // The removed listener is skipped within the click already under way, and the one added during
    // that click waits for the next.
    EXPECT_EQ(calls, std::vector<int>{1});
    cancel->Click();
    // The second click runs the first listener and the 3 added last time. It also adds another 3,
    // which again does not run yet, so the result is 1, 1, 3.
    EXPECT_EQ(calls, (std::vector<int>{1, 1, 3}));
}

TEST_F(ButtonTest, TargetGraphicShowsNormalPressedAndDisabledTints) {
    ok->pressedColor = {0.5f, 0.5f, 0.5f, 1.0f};
    ok->disabledColor = {0.3f, 0.3f, 0.3f, 0.5f};
    Graphic* look = ok->targetGraphic.Get();
    // The button's target is the graphic on its own object without the test assigning it.
    ASSERT_EQ(look, ok->gameObject()->GetComponent<Graphic>());
    look->color = {1.0f, 0.0f, 0.0f, 1.0f};

    PointerDown(OkAt());
    EXPECT_EQ(look->tint(), ok->pressedColor);
    // Releasing over another button still ends the pressed look here, even though no click
    // follows.
    PointerUp(CancelAt());
    EXPECT_EQ(look->tint(), ok->normalColor);
    ok->SetInteractable(false);
    EXPECT_EQ(look->tint(), ok->disabledColor);
    // The tint never overwrites the graphic's own colour.
    EXPECT_EQ(look->color, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
}

TEST_F(ButtonTest, LabelOnTopPassesThePressToItsButton) {
    UiImage* icon = MakeImage("Icon", ok->gameObject(), {0.0f, 0.0f}, {50.0f, 50.0f});
    Tap(OkAt());
    EXPECT_EQ(UiEventSystem::HitUnderPointer(0), nullptr); // the pointer is gone by now
    // The icon really is the topmost hit, so the click recorded below reached Ok through its
    // child.
    EXPECT_EQ(UiEventSystem::Raycast(OkAt()), icon);
    EXPECT_EQ(clicks, std::vector<std::string>{"ok"});
}

TEST_F(ButtonTest, ButtonDestroyedWhilePressedIsForgotten) {
    PointerDown(OkAt());
    // Destroys the button between down and up, so the event system is left holding a press whose
    // target is gone. The release must neither use it nor click, and ok must not be dereferenced
    // after this.
    Object::DestroyImmediate(ok->gameObject());
    PointerUp(OkAt());
    IdleFrame();
    EXPECT_TRUE(clicks.empty());
}

} // namespace
