/*
 * Sends hand-made SDL events through the translator and checks what Input reports afterwards, then
 * checks the shared headless platform's size, time step and graphics. Input is shared static
 * state, so the fixture resets it around each test and opens a first frame. Further BeginFrame
 * calls in a test part one frame's events from the next, which matters for states that last a
 * single frame, such as a press or a release.
 */
#include "RenderTestSupport.h"

#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SdlEventTranslator.h"

#include <cstring>

using namespace Engine;
using namespace RenderTest;

namespace {

// A high-DPI window: 100x200 points, 200x400 pixels.
class SdlEventTranslatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        Input::BeginFrame();
        // Two pixels to a point in both directions. Mouse events arrive in points and finger
        // events as fractions of the window, so both need these sizes to become pixels.
        translator.SetWindowMetrics({100, 200}, {200, 400});
    }
    void TearDown() override { Input::Reset(); }

    SdlEventTranslator::Outcome Send(SDL_Event event) { return translator.Translate(event); }
    // The defaults describe a left button on a real mouse. SDL sets which to SDL_TOUCH_MOUSEID on
    // mouse events that it makes from touches.
    void MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event event{};
        event.type = type;
        event.button.button = button;
        event.button.which = which;
        event.button.x = x;
        event.button.y = y;
        Send(event);
    }
    // SDL gives x and y as fractions from 0 to 1, measured from the top left, and its finger ids
    // can be any number.
    void Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.fingerId = finger;
        event.tfinger.x = x;
        event.tfinger.y = y;
        Send(event);
    }
    void Key(SDL_Keycode code, bool repeat = false) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = code;
        event.key.repeat = repeat ? 1 : 0;
        Send(event);
    }

    SdlEventTranslator translator;
};

TEST_F(SdlEventTranslatorTest, LeftMouseIsPointerZeroInDrawablePixelsFromTheBottom) {
    MouseButton(SDL_MOUSEBUTTONDOWN, 0, 0); // top-left point
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // A point maps to the middle of its 2x2 pixels, and y is flipped: x is (0 + 0.5) * 2 = 1 and y
    // is 400 - (0 + 0.5) * 2 = 399.
    EXPECT_EQ(Input::mousePosition(), glm::vec2(1.0f, 399.0f));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);

    Input::BeginFrame();
    MouseButton(SDL_MOUSEBUTTONUP, 99, 199); // bottom-right point
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // The far corner works the same way: (99 + 0.5) * 2 = 199 and 400 - (199 + 0.5) * 2 = 1.
    EXPECT_EQ(Input::mousePosition(), glm::vec2(199.0f, 1.0f));
}

TEST_F(SdlEventTranslatorTest, OtherButtonsAndMouseEventsMadeFromTouchesAreIgnored) {
    MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT);
    // A touch also arrives as a finger event, so taking this one as well would count a single tap
    // twice.
    MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(SdlEventTranslatorTest, FingersGetTheLowestFreeIdAndPixelPositions) {
    Finger(SDL_FINGERDOWN, 7001, 0.25f, 0.25f);
    Finger(SDL_FINGERDOWN, 7002, 0.5f, 1.0f);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    // x is 0.25 * 200 = 50 and y is (1 - 0.25) * 400 = 300. The second finger's y of 1.0 is the
    // bottom edge and becomes 0.
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(50.0f, 300.0f));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).position, glm::vec2(100.0f, 0.0f));
    EXPECT_TRUE(Input::GetMouseButtonDown(0)); // the first finger is the primary pointer

    Input::BeginFrame();
    Finger(SDL_FINGERMOTION, 7001, 0.3f, 0.25f);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // From 0.25 to 0.3 of 200 pixels is 50 to 60. The tolerance is there because 0.3 has no exact
    // float value.
    EXPECT_NEAR(Input::GetTouch(0).deltaPosition.x, 10.0f, 1e-3f);
    Finger(SDL_FINGERUP, 7001, 0.3f, 0.25f);

    // Lets the released touch leave the list before the next finger lands, so that just two
    // touches are counted.
    Input::BeginFrame();
    Input::BeginFrame();
    Finger(SDL_FINGERDOWN, 7003, 0.9f, 0.9f); // id 0 is free again; 1 is still held
    ASSERT_EQ(Input::touchCount(), 2);
    // The list keeps the order of landing, not of ids: the new finger stands second although it
    // got id 0.
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
}

TEST_F(SdlEventTranslatorTest, FocusLossCancelsHeldPointers) {
    Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
    // Moves to a new frame, so the finger is already held and not just pressed when focus goes.
    Input::BeginFrame();
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Send(focus);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    // The mouse button that follows the first finger must be let go as well, or it would stay down
    // with no release event to end it.
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(SdlEventTranslatorTest, KeysTextAndQuit) {
    Key(SDLK_AC_BACK);
    Key(SDLK_RETURN, true); // key repeat is not a new press
    Key(SDLK_BACKSPACE);
    // The enum needs its full name here, because the fixture's own Key method hides it.
    EXPECT_TRUE(Input::GetKeyDown(Engine::Key::Escape));
    EXPECT_FALSE(Input::GetKeyDown(Engine::Key::Enter));
    EXPECT_TRUE(Input::GetKeyDown(Engine::Key::Backspace));

    SDL_Event editing{};
    editing.type = SDL_TEXTEDITING;
    std::strcpy(editing.edit.text, "zhong");
    Send(editing);
    EXPECT_EQ(Input::compositionString(), "zhong");
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "中");
    Send(text);
    EXPECT_EQ(Input::TakeTypedText(), "中");

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_TRUE(Send(quit).quitRequested);
    // The quit request belongs to the outcome of one event and is not carried over to the next.
    EXPECT_FALSE(Send(text).quitRequested);
}

TEST(HeadlessPlatformTest, HasTheAskedSizeAFixedStepAndAContext) {
    Platform* platform = SharedPlatform();
    EXPECT_TRUE(platform->IsHeadless());
    EXPECT_EQ(platform->DrawableSizePixels(), glm::ivec2(kWidthPixels, kHeightPixels));
    EXPECT_EQ(Screen::sizePixels(), glm::ivec2(kWidthPixels, kHeightPixels));
    EXPECT_DOUBLE_EQ(platform->TakeFrameDeltaSeconds(), 1.0 / 60.0);
    platform->SetFixedDeltaSeconds(0.05);
    EXPECT_DOUBLE_EQ(platform->TakeFrameDeltaSeconds(), 0.05);
    // The platform is shared with the other tests, so the usual step is put back.
    platform->SetFixedDeltaSeconds(1.0 / 60.0);
    EXPECT_TRUE(platform->HasGraphics()) << "this machine is expected to give a GL ES context offscreen";
}

} // namespace
