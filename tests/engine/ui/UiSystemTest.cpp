/*
 * Runs UiSystem inside whole frames of the FrameLoop, to check when clicks reach their listeners
 * and that focus on an input field switches the platform's text input. Frame stands in for the
 * platform's event pump: it begins an input frame, feeds one event and runs the loop. The loop is
 * global state, so the fixture resets it before installing UiSystem and again after removing it.
 */
#include "UiTestSupport.h"

#include "engine/platform/Platform.h"
#include "engine/run/FrameLoop.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiSystem.h"

#include <vector>

using namespace Engine;
using namespace UiTest;

namespace {

// A platform with nothing behind it but the text input switch.
class FakePlatform final : public Platform {
public:
    bool IsHeadless() const override { return true; }
    bool HasGraphics() const override { return false; }
    void PumpEvents() override {}
    void SwapBuffers() override {}
    glm::ivec2 DrawableSizePixels() const override { return Screen::sizePixels(); }
    bool OpenWebAddress(const std::string&) override { return true; }
};

// Records, from its Update, how many clicks had arrived by then.
class ClickWatcher : public Behaviour {
public:
    // Must be set before the first frame runs, since Update dereferences it.
    int* clicks = nullptr;
    std::vector<int> seenInUpdate;
    void Update() override { seenInUpdate.push_back(*clicks); }
};

class UiSystemTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        FrameLoop::Reset();
        UiSystem::Install(&platform);
    }
    void TearDown() override {
        UiSystem::Uninstall();
        FrameLoop::Reset();
        UiFixture::TearDown();
    }
    // feed is a plain function pointer, so it takes only lambdas without captures. BeginFrame
    // comes first, so that the event fed belongs to this frame.
    static void Frame(void (*feed)()) {
        Input::BeginFrame();
        feed();
        FrameLoop::RunFrame(0.02);
    }
    FakePlatform platform;
};

TEST_F(UiSystemTest, ClicksArriveAtTheStartOfTheFrameBeforeUpdate) {
    Button* button = MakeButton("Play", MakeCanvas()->gameObject(), {0.0f, 0.0f}, {200.0f, 100.0f});
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    auto* watcher = GameObject::Create("Watcher")->AddComponent<ClickWatcher>();
    watcher->clicks = &clicks;

    Frame([] { Input::FeedPointerDown(0, ScreenCenter()); });
    Frame([] { Input::FeedPointerUp(0, ScreenCenter()); });
    // The press alone is no click, so the first Update sees 0. The release completes it before the
    // second Update, which sees 1; a click delivered after Update would give 0, 0.
    EXPECT_EQ(watcher->seenInUpdate, (std::vector<int>{0, 1}));

    // TearDown uninstalls once more, so a second call has to do no harm.
    UiSystem::Uninstall();
    Frame([] { Input::FeedPointerDown(0, ScreenCenter()); });
    Frame([] { Input::FeedPointerUp(0, ScreenCenter()); });
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(Input::IsPointerOverUi());
}

TEST_F(UiSystemTest, FocusedFieldTurnsThePlatformsTextInputOnAndOff) {
    UiImage* box = MakeImage("Name", MakeCanvas()->gameObject(), {0.0f, 0.0f}, {400.0f, 100.0f});
    auto* field = box->gameObject()->AddComponent<InputField>();
    Frame([] { Input::FeedPointerDown(0, ScreenCenter()); });
    EXPECT_TRUE(field->isFocused());
    EXPECT_TRUE(platform.IsTextInputActive());
    Frame([] { Input::FeedKeyDown(Key::Enter); });
    EXPECT_FALSE(platform.IsTextInputActive());
}

} // namespace
