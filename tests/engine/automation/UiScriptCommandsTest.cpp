#include "engine/automation/UiScriptCommands.h"
#include "engine/automation/EngineTypes.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/GraphicHitFilter.h"
#include "tests/engine/ui/UiTestSupport.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace UiTest;

namespace {

// A panel holding its confirm button in a field, as game screens do.
class ConfirmPanel : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "ConfirmPanel";
    Ref<Button> checkBtn;
    // The script finds the field by this string, so it has to match the name used in "button
    // ConfirmPanel.checkBtn".
    static void Reflect(TypeBuilder<ConfirmPanel>& type) { type.Field("checkBtn", &ConfirmPanel::checkBtn); }
};

// Takes taps without being a button, as a calendar entry does.
class TapCounter : public Component, public PointerHandler {
public:
    int clicks = 0;
    void OnPointerClick(const PointerEvent&) override { ++clicks; }
};

// A mask's hit filter: the image beside it takes every pointer outside the hole (screen pixels).
class Hole : public Component, public GraphicHitFilter {
public:
    glm::vec2 min{0.0f}, max{0.0f};
    bool IsHitValid(glm::vec2 pixel) const override {
        return !(pixel.x >= min.x && pixel.x <= max.x && pixel.y >= min.y && pixel.y <= max.y);
    }
};

// A 200 x 100 button at the middle of a 1080 x 1920 canvas, pressed by scripts frame by frame.
class UiScriptCommandsTest : public UiFixture {
protected:
    ScriptRunner runner;
    Canvas* canvas = nullptr;
    Button* button = nullptr;
    int clicks = 0;

    // Types are registered once for the suite; the button command needs them to turn the name in a
    // script line into a component type.
    static void SetUpTestSuite() {
        RegisterEngineTypes();
        TypeRegistry::Register<ConfirmPanel>();
    }

    void SetUp() override {
        UiFixture::SetUp();
        RegisterUiScriptCommands(runner);
        clicks = 0;
        canvas = MakeCanvas();
        button = MakeButton("Check", canvas->gameObject(), {0.0f, 0.0f}, {200.0f, 100.0f});
        button->onClick.AddListener([this] { ++clicks; });
        GameObject::Create("Panel")->AddComponent<ConfirmPanel>()->checkBtn = button;
    }
    // Runs the script a frame at a time, as the game does: input, then the UI's turn.
    std::string Run(const std::string& script) {
        runner.LoadText(script);
        for (int frame = 0; frame < 100; ++frame) {
            Input::BeginFrame();
            if (!runner.BeforeFrame()) break;
            UiEventSystem::Process();
        }
        return runner.Failure();
    }
    // A full-screen image over everything drawn so far.
    UiImage* Cover(const std::string& name) {
        UiImage* cover = MakeImage(name, canvas->gameObject(), {0.0f, 0.0f}, {1080.0f, 1920.0f});
        cover->color = glm::vec4(0.0f, 0.0f, 0.0f, 0.5f);
        return cover;
    }
    // A full-screen mask whose hole is a 300 x 300 square centred at offset from the middle.
    void Mask(glm::vec2 offset) {
        Hole* hole = Cover("Mask")->gameObject()->AddComponent<Hole>();
        hole->min = ScreenCenter() + offset - glm::vec2(150.0f);
        hole->max = ScreenCenter() + offset + glm::vec2(150.0f);
    }
};

TEST_F(UiScriptCommandsTest, TapsTheMiddleOfAnythingThatTakesTaps) {
    EXPECT_EQ(Run("click Canvas/Check"), "");
    EXPECT_EQ(Run("button ConfirmPanel.checkBtn"), "");
    EXPECT_EQ(clicks, 2);
    // An element with a pointer handler that is no button.
    auto* entry = MakeImage("Entry", canvas->gameObject(), {0.0f, 300.0f}, {200.0f, 100.0f})->gameObject()->AddComponent<TapCounter>();
    EXPECT_EQ(Run("click Canvas/Entry"), "");
    EXPECT_EQ(entry->clicks, 1);
    // Through a mask's hole, as the finger would; the mask takes the entry's tap.
    Mask({0.0f, 0.0f});
    EXPECT_EQ(Run("click Canvas/Check\nbutton ConfirmPanel.checkBtn"), "");
    EXPECT_EQ(clicks, 4);
    EXPECT_EQ(Run("click Canvas/Entry"), "script line 1: Canvas/Entry is covered by Canvas/Mask at (540, 660)");
    EXPECT_EQ(entry->clicks, 1);
}

TEST_F(UiScriptCommandsTest, RefusesWhatAPlayerCouldNotPress) {
    struct Case {
        const char* line;
        std::function<void()> arrange;
        const char* failure;
    };
    const Case cases[] = {
        {"click Canvas/Missing", [] {}, "script line 1: no active object at \"Canvas/Missing\""},
        {"click Panel", [] {}, "script line 1: Panel takes no taps"},
        {"click Canvas/Check", [this] { button->SetInteractable(false); }, "script line 1: Canvas/Check is not interactable"},
        {"button ConfirmPanel.checkBtn", [this] { button->gameObject()->SetActive(false); },
         "script line 1: ConfirmPanel.checkBtn is not active"},
        {"button ConfirmPanel.checkBtn", [this] { Cover("Modal"); }, "script line 1: ConfirmPanel.checkBtn is covered by Canvas/Modal"},
        {"click Canvas/Check", [this] { Mask({0.0f, 400.0f}); }, "script line 1: Canvas/Check is covered by Canvas/Mask"},
        {"click Canvas/Check", [this] { button->gameObject()->GetComponent<RectTransform>()->anchoredPosition = {700.0f, 0.0f}; },
         "script line 1: Canvas/Check is off screen, at (1240, 960)"},
        {"click Canvas/Check", [this] { button->gameObject()->GetComponent<UiImage>()->raycastTarget = false; },
         "script line 1: Canvas/Check does not take a tap at its middle"},
        {"button ConfirmPanel.nope", [] {}, "script line 1: ConfirmPanel has no field \"nope\""},
        {"button Nope.checkBtn", [] {}, "script line 1: no component type \"Nope\""},
    };
    for (const Case& c : cases) {
        SetUp();
        c.arrange();
        EXPECT_EQ(Run(c.line).rfind(c.failure, 0), 0u) << c.line << " gave: " << runner.Failure();
        EXPECT_EQ(clicks, 0) << c.line;
        TearDown();
    }
}

TEST_F(UiScriptCommandsTest, StopsWhenSomethingCoversTheControlBeforeTheFingerLifts) {
    runner.LoadText("\nclick Canvas/Check\n");
    Input::BeginFrame();
    ASSERT_TRUE(runner.BeforeFrame()); // the finger goes down
    UiEventSystem::Process();
    Cover("Popup"); // something the frame opened
    Input::BeginFrame();
    EXPECT_FALSE(runner.BeforeFrame());
    EXPECT_EQ(runner.Failure(), "script line 2: Canvas/Check is covered by Canvas/Popup at (540, 960) when the finger came up");
    UiEventSystem::Process();
    EXPECT_EQ(clicks, 0);
}

} // namespace
