/*
 * Builds a popup by hand and drives its Animator with explicit time steps, checking poses, events
 * and state changes after each step. SetUp gives the Animator two states, Show leading into
 * looping Idle, and registers callbacks that append each event name to a shared list. Play selects
 * a state and shows its pose at time zero, then Advance moves the state's clock, samples its
 * tracks and fires the events it passes. The expected numbers are linear blends between the keys
 * set in SetUp, so changing a key means recomputing them.
 */
#include "UiTestSupport.h"

#include "engine/core/Log.h"
#include "engine/ui/Animator.h"

#include "tests/engine/core/CoreTestSupport.h"

#include <vector>

using namespace Engine;
using namespace UiTest;

namespace {

// Takes the path and keys by value and moves them into the track, so callers can pass temporaries
// without an extra copy.
AnimationTrack Track(std::string path, AnimatedProperty property, std::vector<AnimationKey> keys) {
    AnimationTrack track;
    track.path = std::move(path);
    track.property = property;
    track.keys = std::move(keys);
    return track;
}

// A popup that slides up and fades in over 0.5 s, then idles in a 1 s loop that pulses its
// badge and hides/shows its glow.
class AnimatorTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Canvas* canvas = MakeCanvas();
        panel = MakeImage("Popup", canvas->gameObject(), {0.0f, 0.0f}, {400.0f, 300.0f});
        badge = MakeRect("Badge", panel->gameObject(), {0.0f, 0.0f}, {50.0f, 50.0f});
        glow = MakeImage("Glow", panel->gameObject(), {0.0f, 0.0f}, {60.0f, 60.0f});
        animator = panel->gameObject()->AddComponent<Animator>();

        AnimatorState show;
        show.name = "Show";
        show.durationSeconds = 0.5f;
        show.next = "Idle";
        // An empty path targets the object that carries the Animator, here the popup. Position
        // uses just x and y of the four-component key value.
        show.tracks.push_back(Track("", AnimatedProperty::AnchoredPosition,
                                    {{0.0f, {0.0f, -100.0f, 0.0f, 0.0f}}, {0.5f, {0.0f, 0.0f, 0.0f, 0.0f}}}));
        // The last key sits at 0.25 s although the state runs 0.5 s, which leaves the second half
        // to show that a track holds its final value.
        show.tracks.push_back(Track("", AnimatedProperty::Alpha, {{0.0f, glm::vec4(0.0f)}, {0.25f, glm::vec4(1.0f)}}));
        show.events.push_back({0.0f, "ShowStarted"});
        show.events.push_back({0.4f, "PlaySound"});

        AnimatorState idle;
        idle.name = "Idle";
        idle.durationSeconds = 1.0f;
        idle.loop = true;
        idle.tracks.push_back(Track("Badge", AnimatedProperty::Scale,
                                    {{0.0f, glm::vec4(1.0f)}, {0.5f, glm::vec4(2.0f)}, {1.0f, glm::vec4(1.0f)}}));
        // Used as a switch: the glow is on at 0.25 s into the cycle and off at 0.75 s, either side
        // of the key at 0.6 s.
        idle.tracks.push_back(Track("Glow", AnimatedProperty::Active,
                                    {{0.0f, glm::vec4(1.0f)}, {0.6f, glm::vec4(0.0f)}}));
        idle.events.push_back({0.5f, "Peak"});
        animator->states = {show, idle};

        // The lambda copies the name pointer, not the loop variable. That pointer refers to a
        // string literal, so it stays valid when the callback runs long after the loop.
        for (const char* name : {"ShowStarted", "PlaySound", "Peak"})
            animator->SetEventCallback(name, [this, name] { events.push_back(name); });
    }

    UiImage* panel = nullptr;
    RectTransform* badge = nullptr;
    UiImage* glow = nullptr;
    Animator* animator = nullptr;
    // Event names in the order they fired, so tests can check both count and order.
    std::vector<std::string> events;
};

TEST_F(AnimatorTest, PlayShowsTheFirstPoseAndAdvancingInterpolates) {
    ASSERT_TRUE(animator->Play("Show"));
    EXPECT_EQ(animator->currentStateName(), "Show");
    // No time has passed yet: Play itself applies the keys at time zero.
    EXPECT_EQ(panel->rectTransform()->anchoredPosition, glm::vec2(0.0f, -100.0f));
    EXPECT_EQ(panel->alpha(), 0.0f);

    // 0.125 s is a quarter of Show, so y is -100 + 0.25 * 100 = -75. The alpha track ends at 0.25
    // s, so the same moment is halfway through it and gives 0.5.
    animator->Advance(0.125f);
    EXPECT_NEAR(panel->rectTransform()->anchoredPosition.y, -75.0f, 1e-4f);
    EXPECT_NEAR(panel->alpha(), 0.5f, 1e-4f);
    EXPECT_NEAR(animator->normalizedTime(), 0.25f, 1e-5f);
    animator->Advance(0.125f);
    EXPECT_NEAR(panel->alpha(), 1.0f, 1e-4f); // held after the last key
    EXPECT_EQ(events, std::vector<std::string>{"ShowStarted"});
}

TEST_F(AnimatorTest, TimedEventsFireOnceAsPlaybackPassesThem) {
    animator->Play("Show");
    animator->Advance(0.3f);
    EXPECT_EQ(events, std::vector<std::string>{"ShowStarted"});
    // The clock goes from 0.3 to 0.45 s and crosses the event at 0.4 s. ShowStarted, at zero, must
    // not appear a second time.
    animator->Advance(0.15f);
    EXPECT_EQ(events, (std::vector<std::string>{"ShowStarted", "PlaySound"}));
    // The end of Show moves on to Idle, which starts at its beginning.
    animator->Advance(0.1f);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_EQ(panel->rectTransform()->anchoredPosition, glm::vec2(0.0f)); // Show's last pose stays
    // The step ended at 0.55 s, 0.05 s past the end of Show. That remainder is dropped and not
    // carried into Idle.
    EXPECT_NEAR(animator->normalizedTime(), 0.0f, 1e-6f);
}

TEST_F(AnimatorTest, LoopingStateWrapsAndFiresItsEventEveryCycle) {
    animator->Play("Idle");
    animator->Advance(0.25f);
    // Halfway between the keys 1 at 0 s and 2 at 0.5 s. At 0.75 s the scale is 1.5 again, this
    // time on the way down.
    EXPECT_NEAR(badge->transform()->localScale().x, 1.5f, 1e-4f);
    EXPECT_TRUE(glow->gameObject()->activeSelf());
    animator->Advance(0.5f); // 0.75: past the peak, glow off
    EXPECT_NEAR(badge->transform()->localScale().x, 1.5f, 1e-4f);
    EXPECT_FALSE(glow->gameObject()->activeSelf());
    animator->Advance(0.5f); // 1.25: wrapped, glow back on
    EXPECT_TRUE(glow->gameObject()->activeSelf());
    // Normalized time keeps counting across loops: 1.25 means one whole cycle plus a quarter.
    EXPECT_NEAR(animator->normalizedTime(), 1.25f, 1e-4f);
    // The clock runs from 1.25 to 3.25 s and passes the peaks at 1.5 and 2.5 s. With the one at
    // 0.5 s that makes three, so a long step must not merge cycles.
    animator->Advance(2.0f); // two more whole cycles in one step
    EXPECT_EQ(events, (std::vector<std::string>{"Peak", "Peak", "Peak"}));
}

TEST_F(AnimatorTest, DefaultStatePlaysWhenEnabledAndUpdateUsesFrameTime) {
    auto* object = GameObject::Create("Blinker");
    // The object is inactive while the component is set up, so the states and default state are in
    // place before activation starts playback.
    object->SetActive(false);
    auto* blinker = object->AddComponent<Animator>();
    blinker->states = animator->states;
    blinker->defaultState = "Idle";
    object->SetActive(true);
    EXPECT_EQ(blinker->currentStateName(), "Idle");
    EngineTest::StepFrame(0.1);
    EXPECT_NEAR(blinker->normalizedTime(), 0.1f, 1e-4f);
}

TEST_F(AnimatorTest, AnEventCallbackMayPlayAnotherState) {
    animator->SetEventCallback("PlaySound", [this] { animator->Play("Idle"); });
    animator->Play("Show");
    // The step passes the event at 0.4 s, whose callback switches state in the middle of Advance.
    // The remaining 0.05 s must not move Idle, nor may Show carry on.
    animator->Advance(0.45f);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_NEAR(animator->normalizedTime(), 0.0f, 1e-6f);
}

TEST_F(AnimatorTest, UnknownStatesAndCallbacksAreReported) {
    // Must exist before the calls below so that it captures what they log.
    ScopedLogCapture log;
    EXPECT_FALSE(animator->Play("Hide"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Hide"));
    // The state still contains the event at time zero, but nothing handles it now, which is a
    // warning and not an error.
    animator->RemoveEventCallback("ShowStarted");
    animator->Play("Show");
    animator->Advance(0.1f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "ShowStarted"));
}

} // namespace
