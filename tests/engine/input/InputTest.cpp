/*
 * Checks how pointer, text and key events become the mouse, touch and keyboard state that game
 * code polls. Each test plays the platform's part: BeginFrame starts a frame, the Feed calls
 * deliver its events, and the queries then report what that frame shows. Down, up and phase
 * results belong to a single frame, so the order of these calls decides the outcome. All state is
 * static in Input, so the fixture resets it around each test.
 */
#include "engine/input/Input.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Engine;

namespace {

class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }

    // Lists the phases in touch index order, so one comparison checks both how many touches there
    // are and what each is doing.
    static std::vector<TouchPhase> Phases() {
        std::vector<TouchPhase> phases;
        for (int i = 0; i < Input::touchCount(); ++i)
            phases.push_back(Input::GetTouch(i).phase);
        return phases;
    }
};

struct ButtonFrame {
    bool down;
    bool up;
    bool held;
};

// What button 0 reports over frames of: press, hold, release, nothing.
TEST_F(InputTest, PrimaryButtonReportsDownHeldUpOnTheirFrames) {
    const glm::vec2 at{10.0f, 20.0f};
    std::vector<ButtonFrame> seen;
    // Samples all three queries at once. It must run after the frame's events are fed and before
    // the next BeginFrame, which clears the down and up reports.
    auto record = [&] {
        seen.push_back({Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0), Input::GetMouseButton(0)});
    };
    Input::BeginFrame();
    Input::FeedPointerDown(0, at);
    record();
    Input::BeginFrame();
    record();
    Input::BeginFrame();
    Input::FeedPointerUp(0, at);
    record();
    Input::BeginFrame();
    record();

    const std::vector<ButtonFrame> expected = {
        {true, false, true}, {false, false, true}, {false, true, false}, {false, false, false}};
    // Stops here on a mismatch, because the loop below indexes both lists by the same frame
    // number.
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t frame = 0; frame < expected.size(); ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        EXPECT_EQ(seen[frame].down, expected[frame].down);
        EXPECT_EQ(seen[frame].up, expected[frame].up);
        EXPECT_EQ(seen[frame].held, expected[frame].held);
    }
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
}

TEST_F(InputTest, TapWithinOneFrameIsSeenAsDownUpAndBothPhases) {
    Input::BeginFrame();
    Input::FeedPointerDown(0, {5.0f, 5.0f});
    Input::FeedPointerUp(0, {7.0f, 5.0f});
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec2(7.0f, 5.0f));
    // The button reports both edges at once, but a touch has a single phase per frame. Began is
    // shown first and Ended is held over to the next frame, so code that watches phases misses
    // neither.
    EXPECT_EQ(Phases(), std::vector<TouchPhase>{TouchPhase::Began});

    Input::BeginFrame();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Phases(), std::vector<TouchPhase>{TouchPhase::Ended});
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, TouchPhasesAndDeltasFollowTheFinger) {
    Input::BeginFrame();
    Input::FeedPointerDown(3, {100.0f, 100.0f});
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);

    Input::BeginFrame();
    Input::FeedPointerMove(3, {104.0f, 101.0f});
    // The second move adds to the first: x gives 4 + 6 = 10 and y gives 1 - 3 = -2. The position
    // is simply the latest one.
    Input::FeedPointerMove(3, {110.0f, 98.0f});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(110.0f, 98.0f));
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(10.0f, -2.0f)); // summed over the frame

    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(0.0f));

    Input::BeginFrame();
    // The release also carries a position, so the final step from 110 to 111 counts as movement in
    // the Ended frame.
    Input::FeedPointerUp(3, {111.0f, 98.0f});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(1.0f, 0.0f));
    // An ended touch stays listed for its last frame and is dropped when the next one begins.
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, MouseIsTheFirstTouchAndHoverOnlyMovesThePosition) {
    Input::BeginFrame();
    Input::FeedPointerMove(0, {30.0f, 40.0f}); // hovering: no touch
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::mousePosition(), glm::vec2(30.0f, 40.0f));

    Input::FeedPointerDown(0, {31.0f, 41.0f});
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(31.0f, 41.0f));
}

TEST_F(InputTest, SecondFingerIsATouchButNotThePrimaryPointer) {
    Input::BeginFrame();
    Input::FeedPointerDown(1, {10.0f, 10.0f});
    // Finger 1 went down first and acts as the mouse. The second finger adds a touch but leaves
    // the mouse position alone.
    Input::FeedPointerDown(2, {50.0f, 50.0f});
    EXPECT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::mousePosition(), glm::vec2(10.0f, 10.0f));

    Input::BeginFrame();
    Input::FeedPointerMove(2, {60.0f, 60.0f});
    Input::FeedPointerUp(2, {60.0f, 60.0f});
    EXPECT_FALSE(Input::GetMouseButtonUp(0)); // the primary finger is still down
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec2(10.0f, 10.0f));

    Input::BeginFrame();
    // Only the release of the primary finger counts as the button going up, even though its id is
    // 1 and not 0.
    Input::FeedPointerUp(1, {12.0f, 10.0f});
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, CancelEndsTheTouchWithoutAButtonUp) {
    Input::BeginFrame();
    Input::FeedPointerDown(0, {1.0f, 1.0f});
    Input::BeginFrame();
    // Cancelling shows up as a phase of its own, and the button stops being held without an up
    // report, so an interrupted press does not read as a click.
    Input::CancelAllPointers();
    EXPECT_EQ(Phases(), std::vector<TouchPhase>{TouchPhase::Canceled});
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, GetTouchOutOfRangeLogsAndReturnsAnEmptyTouch) {
    ScopedLogCapture log;
    // No pointer was fed, so even index 0 is out of range. The returned touch has finger id -1,
    // which no finger in these tests uses.
    const Touch touch = Input::GetTouch(0);
    EXPECT_EQ(touch.fingerId, -1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "GetTouch"));
}

TEST_F(InputTest, PointerOverUiAsksTheQueryAtThePointersPosition) {
    EXPECT_FALSE(Input::IsPointerOverUi()); // no UI installed
    std::vector<glm::vec2> asked;
    // Records each position it is asked about, so the test can count the calls as well as check
    // the answers.
    Input::SetPointerOverUiQuery([&](glm::vec2 pixel) {
        asked.push_back(pixel);
        return pixel.y > 100.0f;
    });
    Input::BeginFrame();
    Input::FeedPointerDown(0, {5.0f, 150.0f});
    Input::FeedPointerDown(4, {5.0f, 20.0f});
    // Without an argument the primary pointer is meant, here finger 0 at y = 150, which is over
    // the limit of 100. Finger 4 at y = 20 is not.
    EXPECT_TRUE(Input::IsPointerOverUi());
    EXPECT_TRUE(Input::IsPointerOverUi(0));
    EXPECT_FALSE(Input::IsPointerOverUi(4));
    EXPECT_FALSE(Input::IsPointerOverUi(9)); // no such pointer: the query is not asked
    // One call without an id, one for finger 0 and one for finger 4 make three.
    EXPECT_EQ(asked.size(), 3u);
}

TEST_F(InputTest, TextAndKeysAreHandedOutOnce) {
    Input::BeginFrame();
    Input::FeedComposition("ni");
    EXPECT_EQ(Input::compositionString(), "ni");
    Input::FeedText("你好");
    // Text fed in pieces within a frame is joined in order until it is taken.
    Input::FeedText("!");
    Input::FeedKeyDown(Key::Backspace);
    EXPECT_TRUE(Input::compositionString().empty()); // committing ends the composition
    EXPECT_EQ(Input::TakeTypedText(), "你好!");
    // The first take emptied the buffer, so a second reader in the same frame gets nothing. Key
    // presses differ: asking does not use them up, and they last until the next BeginFrame.
    EXPECT_EQ(Input::TakeTypedText(), "");
    EXPECT_TRUE(Input::GetKeyDown(Key::Backspace));
    EXPECT_FALSE(Input::GetKeyDown(Key::Enter));
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKeyDown(Key::Backspace));
}

} // namespace
