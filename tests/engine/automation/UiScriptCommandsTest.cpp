/*
 * Drives UI buttons from script lines and checks that a click reaches the listener only when the
 * button can be pressed. A button is named either by its object's path in the hierarchy or by a
 * component type and a reflected field holding it. The fixture offers the same button both ways,
 * counts its clicks, and Run gives back the failure text, which is empty on success.
 */
#include "engine/automation/UiScriptCommands.h"
#include "engine/automation/EngineTypes.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/core/CoreTestSupport.h"

#include <gtest/gtest.h>

using namespace Engine;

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

class UiScriptCommandsTest : public EngineTest::WorldTest {
protected:
    ScriptRunner runner;
    Button* button = nullptr;
    int clicks = 0;

    // Types are registered once for the suite; the button command needs them to turn the name in a
    // script line into a component type.
    static void SetUpTestSuite() {
        RegisterEngineTypes();
        TypeRegistry::Register<ConfirmPanel>();
    }

    void SetUp() override {
        WorldTest::SetUp();
        RegisterUiScriptCommands(runner);
        GameObject* canvas = GameObject::Create("Canvas");
        GameObject* object = GameObject::Create("Check", canvas->transform());
        button = object->AddComponent<Button>();
        button->onClick.AddListener([this] { ++clicks; });
        GameObject::Create("Panel")->AddComponent<ConfirmPanel>()->checkBtn = button;
    }
    std::string Run(const std::string& line) {
        runner.LoadText(line);
        // No frame is run between steps, so the commands used here have to do their work within
        // BeforeFrame itself.
        while (runner.BeforeFrame()) {
        }
        return runner.Failure();
    }
};

TEST_F(UiScriptCommandsTest, ClicksByPathAndByField) {
    EXPECT_EQ(Run("click Canvas/Check"), "");
    EXPECT_EQ(Run("button ConfirmPanel.checkBtn"), "");
    // One click came by path and one by field, both on the same button.
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiScriptCommandsTest, RefusesButtonsAPlayerCouldNotPress) {
    struct Case {
        const char* line;
        // Each row changes the button just before its line runs, not when the table is built, so
        // rows do not disturb one another.
        std::function<void()> arrange;
        const char* failure;
    };
    // An inactive object cannot be found by path, but a field still leads to its button, so that
    // command reports the button as not active.
    const Case cases[] = {
        {"click Canvas/Missing", [] {}, "script line 1: no active object at \"Canvas/Missing\""},
        {"click Panel", [] {}, "script line 1: Panel has no button"},
        {"click Canvas/Check", [this] { button->SetInteractable(false); }, "script line 1: the button Canvas/Check is not interactable"},
        {"button ConfirmPanel.checkBtn", [this] { button->gameObject()->SetActive(false); }, "script line 1: the button ConfirmPanel.checkBtn is not active"},
        {"button ConfirmPanel.nope", [] {}, "script line 1: ConfirmPanel has no field \"nope\""},
        {"button Nope.checkBtn", [] {}, "script line 1: no component type \"Nope\""},
    };
    for (const Case& c : cases) {
        // Undoes what the row before did; otherwise a disabled button would give later rows the
        // wrong failure.
        button->SetInteractable(true);
        button->gameObject()->SetActive(true);
        c.arrange();
        EXPECT_EQ(Run(c.line).rfind(c.failure, 0), 0u) << c.line << " gave: " << runner.Failure();
    }
    // A refusal has to come before the click, so the listener must not have run for any row.
    EXPECT_EQ(clicks, 0);
}

} // namespace
